#pragma once
// Verify after sending: reads the channels just sent back from the scanner, one communication
// delay apart, and names in the report every field that does not hold what was sent. The
// fields are compared as core/memdiff compares a read-back (FieldReading::ScannerReadBack):
// what the scanner does with every value (a tag cut to 16 characters, quotes kept as blanks,
// the BC250D family's delay on) is no difference. A channel that already failed is not read
// back; a channel with a difference no longer counts as gone through.
//
//   TransferLink link(transport, data, ui);
//   ChannelVerifier verifier(link);
//   Exchange e = verifier.verify(sentChannels, [](int left, int n) {
//       return QStringLiteral("%1 channels not verified, from channel %2").arg(left).arg(n); });
//   data.report.verified();   // how many read back as they were sent

#include "transferlink.h"

#include <functional>
#include <vector>

namespace korvel {

class MemoryImage;

class ChannelVerifier
{
public:
    // One field that reads back other than it was sent.
    struct Difference
    {
        QString what; // "frequency", "trunk", ... "tag", "PL/DPL"
        QString sent;
        QString reads;
        bool operator==(const Difference &o) const = default;
    };
    // The differences of channel n between what was sent and what was read back, in the
    // order the report names them; after a frequency that differs nothing else is compared,
    // and of an empty channel only the frequency.
    static std::vector<Difference> differences(const MemoryImage &sent, const MemoryImage &back, int n,
                                               int family);

    explicit ChannelVerifier(TransferLink &link);

    // What was not verified when the read-back ended early: left channels, from channel n on.
    using NotVerified = std::function<QString(int left, int n)>;
    // Reads back the channels, in the order they were sent. When the read-back ends early, the
    // report names why and what was not verified.
    Exchange verify(const std::vector<int> &channels, const NotVerified &notVerified);

private:
    TransferLink &m_link;
};

} // namespace korvel
