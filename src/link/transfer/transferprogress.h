#pragma once
// Where a long channel transfer stands: "channel 12 of 100" and, once a few channels have
// gone through, the time left at the rate so far ("about 3 min 20 s left"). The transfer
// dialog and korvel-cli show the same line.
//
//   TransferProgress p;
//   p.position(1, 1000, 0);        // "channel 1 of 1000"
//   p.position(101, 1000, 27000);  // "channel 101 of 1000, about 4 min 3 s left"

#include <QString>

namespace korvel {

class TransferProgress
{
public:
    // Channel n (1-based) of total is about to go; elapsedMs since channel 1 started.
    static QString position(int n, int total, qint64 elapsedMs);
    // Milliseconds left when n - 1 of total channels took elapsedMs; -1 before the first is done.
    static qint64 timeLeftMs(int n, int total, qint64 elapsedMs);
    // "40 s", "4 min 3 s", "1 h 12 min".
    static QString duration(qint64 ms);
};

} // namespace korvel
