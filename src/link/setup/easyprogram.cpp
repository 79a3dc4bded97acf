/*
 * Sends chosen channel settings straight to the scanner over a ScannerLine. boxInfo gives each box
 * its label and value list. channelCommands turns the ticked boxes into the commands for one
 * channel. Sequences::start walks a checked range, sending "MA" and then those commands, with the
 * communication delay after each; start does not call opening.
 */
#include "easyprogram.h"

#include "link/protocol/scannercommands.h"

#include "core/settings.h"

#include <algorithm>

namespace korvel::easyprogram {

const BoxInfo &boxInfo(Box box)
{
    static const QStringList offOn{QStringLiteral("Off"), QStringLiteral("On")};
    // Indexed by Box; at() throws for BoxCount or any value outside the six boxes. The eight Delay
    // positions match the eight entries of the delays table in channelCommands.
    static const std::array<BoxInfo, BoxCount> boxes{{
        {QStringLiteral("Trunk:"), offOn},
        {QStringLiteral("Delay:"),
         {QStringLiteral("None"), QStringLiteral("1 sec"), QStringLiteral("2 sec"), QStringLiteral("4 sec"),
          QStringLiteral("Inf."), QStringLiteral("-2 sec"), QStringLiteral("-5 sec"), QStringLiteral("-10 sec")}},
        {QStringLiteral("Record/Line out:"), offOn},
        {QStringLiteral("Beep AL:"), offOn},
        {QStringLiteral("Lock Out:"), offOn},
        {QStringLiteral("Attenuator:"), offOn},
    }};
    return boxes.at(box);
}

Range allBanks()
{
    return {1, 1000};
}

Range singleBank(int bankIndex)
{
    // Bank 3 gives 301..400 and bank 9 gives 901..1000. bankIndex is not checked here; start
    // rejects a result outside 1..1000 through validRange.
    const int start = bankIndex * 100 + 1;
    return {start, start + 99};
}

bool validRange(const Range &r)
{
    return r.start >= 1 && r.end >= 1 && r.start <= 1000 && r.end <= 1000 && r.start <= r.end;
}

QStringList channelCommands(int channel, const Choices &c)
{
    static const char *const delays[8] = {"DLF", "DLN +1", "DLN +2", "DLN +4", "DLN +-", "DLN -2", "DLN -5", "DLN -10"};
    QStringList out;
    // An unticked box counts as -1, so it sends nothing whatever its position; a ticked box still
    // at -1 also sends nothing.
    auto chosen = [&c](Box b) { return c.ticked[b] ? c.position[b] : -1; };
    // Only position 1 ("On") sends the trunk key; "Off" has no command of its own.
    if (chosen(Trunk) == 1)
        out << QStringLiteral("KEY13H");
    if (const int d = chosen(Delay); d >= 0 && d < 8)
        out << QLatin1String(delays[d]);
    if (const int v = chosen(Record); v == 0 || v == 1)
        out << (v ? QStringLiteral("ARN") : QStringLiteral("ARF"));
    if (const int v = chosen(Beep); v == 0 || v == 1)
        out << (v ? QStringLiteral("BAN C ") : QStringLiteral("BAF C ")) + cmd::channelDigits(channel);
    if (const int v = chosen(LockOut); v == 0 || v == 1)
        out << (v ? QStringLiteral("LON") : QStringLiteral("LOF"));
    if (const int v = chosen(Attenuator); v == 0 || v == 1)
        out << (v ? QStringLiteral("ATN") : QStringLiteral("ATF"));
    return out;
}

Sequences::Sequences(ScannerLine &line, const Settings &settings)
    : m_line(line), m_delay(std::max(25, settings.delay1) / 1000.0)
{
}

void Sequences::opening()
{
    m_line.flush();
    if (!m_line.wait(0.1))
        return;
    for (const QString &c : {QStringLiteral("KEY01"), QStringLiteral("KEY01"), QStringLiteral("IDF"),
                             QStringLiteral("CDF"), QStringLiteral("QUF")})
        if (!m_line.sendWait(c, 0.1))
            return;
    m_line.flush();
}

bool Sequences::start(const Range &range, const Choices &choices, const std::function<void(int)> &progress)
{
    if (!validRange(range))
        return false;
    for (int n = range.start; n <= range.end; ++n) {
        if (m_line.stopRequested())
            return false;
        if (progress)
            progress(n);
        if (!m_line.sendWait(cmd::selectChannel(n), m_delay))
            return false;
        for (const QString &c : channelCommands(n, choices)) {
            // KEY13H goes out without a wait, so the next command follows it at once.
            if (c == QLatin1String("KEY13H")) {
                m_line.send(c);
                continue;
            }
            if (!m_line.sendWait(c, m_delay))
                return false;
        }
    }
    return true;
}

} // namespace korvel::easyprogram
