#pragma once
// The opening's two polls of the ten banks: the bank names ("TA B") and the trunk types
// ("TB"). The first requests go one whole-second pause apart, then, once the scanner answers
// (a scanner silent for 3 s gives the options back), one request per communication delay
// ("A" .. "J", then "K") until the replies of bank A and bank J have both arrived, for at
// most eleven rounds.
//
//   BankPolls polls(link);
//   if (polls.readBankNames())            // data.scanner.names, namesReadOk
//       polls.readTrunkTypes(true);       // data.scanner.trunkType, copied into the image

#include "transferlink.h"

namespace korvel {

class BankPolls
{
public:
    explicit BankPolls(TransferLink &link);

    // Bank names: one restart, then "Reading banknames failed.". False when they were not
    // read (or STOP was pressed).
    bool readBankNames();
    // Trunk types; intoImage also sets the image's trunk types (read mode). False when they
    // were not read (or STOP was pressed).
    bool readTrunkTypes(bool intoImage);

private:
    struct Poll
    {
        QString (*query)(int bank);
        int firstRequests;  // requests sent before the scanner's first answer is awaited
        QString replyState; // shown in the diagnostic box while polling
        const char *firstMarker;
        const char *lastMarker;
        QString progress; // status text with %1 for the round
    };
    enum class Result { Complete, Exhausted, Abandoned };
    Result run(const Poll &poll, QByteArray &buffer);

    TransferLink &m_link;
};

} // namespace korvel
