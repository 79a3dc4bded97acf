#pragma once
// Writing a list of harvested frequencies into consecutive channels of a bank (Advanced Data
// Import, Web Frequency Catcher, Paste Frequencies, the CSV Mapper's import): values the
// scanner cannot tune (outside 25..1300 MHz: tones, offsets, "1.0") are skipped without taking
// a channel, and what passes the bank's last channel is counted, so the user can be told.
//
//   auto n = writeFrequencies(98, {"155.1", "88.5", "460.2", "462.3"}, 100,
//                             [&](int ch, const QString &v) { ... });
//   // channels 98, 99, 100 written; n.outOfRange == 1; n.notFitting == 0
//   n.message(); // "3 frequencies written; 1 skipped (outside 25-1300 MHz)."

#include <QString>
#include <QStringList>
#include <functional>

namespace korvel {

struct FrequencyWriteCount
{
    int written = 0;
    int outOfRange = 0; // skipped: the scanner cannot hold them
    int notFitting = 0; // in range, but past channel 100 or past the limit
    // One line for the user; empty when every value was written.
    QString message() const;
};

// The scanner's whole range, 25..1300 MHz (its gaps are the entry rules' business).
bool inScannerRange(const QString &value);

// Calls write(channel, value) for the values in range, from firstChannel (1..100) on, at most
// limit of them and never past channel 100.
FrequencyWriteCount writeFrequencies(int firstChannel, const QStringList &values, int limit,
                                     const std::function<void(int channel, const QString &value)> &write);

} // namespace korvel
