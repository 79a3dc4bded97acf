/*
 * Builds the progress line from the channel number, the total and the elapsed time, estimating the
 * time left from the average time per channel done so far.
 */
#include "transferprogress.h"

namespace korvel {

qint64 TransferProgress::timeLeftMs(int n, int total, qint64 elapsedMs)
{
    const int done = n - 1;
    if (done <= 0 || total <= 0 || elapsedMs < 0)
        return -1;
    const int left = qMax(0, total - done);
    // Channel 101 of 1000 after 27000 ms: 100 done, 900 left, 27000*900/100 = 243000 ms, which
    // duration rounds to 243 s, "4 min 3 s".
    return elapsedMs * left / done;
}

QString TransferProgress::duration(qint64 ms)
{
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg((seconds % 3600) / 60);
}

QString TransferProgress::position(int n, int total, qint64 elapsedMs)
{
    QString text = QStringLiteral("channel %1 of %2").arg(n).arg(total);
    // A guess from one or two channels jumps about; wait until the rate means something.
    const qint64 left = n > 2 ? timeLeftMs(n, total, elapsedMs) : -1;
    if (left >= 0)
        text += QStringLiteral(", about %1 left").arg(duration(left));
    return text;
}

} // namespace korvel
