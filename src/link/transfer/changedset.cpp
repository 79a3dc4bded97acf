/*
 * Decides which parts of the document a changed-only send covers. changedSince compares the
 * channels one by one and everything else through diffImages. It then widens each part the record
 * does not know, and narrows the bank parts to the settings that enable them. count and
 * channelChanged answer from the result.
 */
#include "changedset.h"

#include "core/memdiff.h"

#include <algorithm>

namespace korvel {

int ChangedSet::count(bool trunk, bool ids, bool searchData) const
{
    // Example: three channels, the SB command and bank 2's tag give 5. A trunk bank adds one only
    // when trunk is true.
    int n = int(channels.size()) + (scanBanks ? 1 : 0) + (searchBanks ? 1 : 0);
    for (int b = 0; b < 10; ++b)
        n += (bankTags[b] ? 1 : 0) + (priorityChannels[b] ? 1 : 0) + (trunk && trunkBanks[b] ? 1 : 0) +
             (ids && idBanks[b] ? 1 : 0);
    return n + (searchData && search ? 1 : 0);
}

bool ChangedSet::channelChanged(int n) const
{
    // binary_search relies on channels being in ascending order.
    return std::binary_search(channels.begin(), channels.end(), n);
}

ChangedSet changedSince(const MemoryImage &document, const MemoryImage &record, const RecordKnowledge &known,
                        const Settings &settings)
{
    ChangedSet set;
    const int family = settings.family();
    for (int b = 0; b < ScannerBanks; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c)
            if (!known.channels || !channelsEqual(document, record, b, c, family))
                set.channels.push_back(absoluteChannel(b, c));

    DiffScope scope;
    scope.firstBank = 0;
    scope.lastBank = ScannerBanks - 1;
    const std::vector<ImageDifference> diffs = diffImages(document, record, family, scope);
    for (const ImageDifference &d : diffs) {
        switch (d.kind) {
        case ImageDifference::ChannelField:
            // The channels were already compared above with channelsEqual, so field differences
            // add nothing here.
            break;
        case ImageDifference::BankTag:
            set.bankTags[d.bank] = true;
            break;
        case ImageDifference::PriorityChannel:
            set.priorityChannels[d.bank] = true;
            break;
        case ImageDifference::ScanBankActive:
            set.scanBanks = true;
            break;
        case ImageDifference::SearchBankActive:
            set.searchBanks = true;
            break;
        case ImageDifference::TrunkType:
        case ImageDifference::TrunkSystem:
        case ImageDifference::TrunkBank:
            set.trunkBanks[d.bank] = true;
            break;
        case ImageDifference::IdEntry:
        case ImageDifference::IdListTag:
            set.idBanks[d.bank] = true;
            break;
        case ImageDifference::SearchData:
            set.search = true;
            break;
        }
    }
    for (int b = 0; b < 10; ++b) {
        // Bank tags and priority channels are dropped entirely unless synctagst is 1. When it is
        // 1, an unknown part marks all ten banks.
        set.bankTags[b] = settings.synctagst == 1 && (set.bankTags[b] || !known.bankTags);
        set.priorityChannels[b] = settings.synctagst == 1 && (set.priorityChannels[b] || !known.priorityChannels);
        set.trunkBanks[b] = set.trunkBanks[b] || !known.trunk;
        set.idBanks[b] = set.idBanks[b] || !known.ids;
    }
    // The full send sends "SB"/"CB" only with letters to send and only with the setting.
    bool anyScan = false, anySearch = false;
    for (int b = 0; b < 10; ++b) {
        anyScan = anyScan || document.scanBankActive[b] == 1;
        anySearch = anySearch || document.searchBankActive[b] == 1;
    }
    // The active-bank commands need linkbank 1 and at least one bank flagged active in the
    // document, even when the record's active banks are unknown.
    set.scanBanks = settings.linkbank == 1 && anyScan && (set.scanBanks || !known.activeBanks);
    set.searchBanks = settings.linkbank == 1 && anySearch && (set.searchBanks || !known.activeBanks);
    set.search = set.search || !known.search;
    return set;
}

} // namespace korvel
