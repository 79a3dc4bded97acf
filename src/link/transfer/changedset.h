#pragma once
// What a send of "only what changed" sends: the channels whose twelve fields differ from the
// record of the scanner (compared as the program means them), and the bank values, trunk,
// ID and search data that differ, each only where the full send would send it at all
// (bank tags and priority channels with "send bank tags", the active banks with "upload
// active bank settings"). A part of the record no transfer has confirmed counts as changed.

#include "core/memoryimage.h"
#include "core/settings.h"

#include <array>
#include <vector>

namespace korvel {

// The parts of a record a transfer has confirmed.
struct RecordKnowledge
{
    bool channels = false;          // channels 1..1000
    bool bankTags = false;
    bool priorityChannels = false;
    bool activeBanks = false;       // scan and search bank flags
    bool trunk = false;             // trunk types, system and bank settings
    bool ids = false;               // ID lists and their tags
    bool search = false;            // search data
};

struct ChangedSet
{
    std::vector<int> channels; // absolute numbers 1..1000, ascending
    std::array<bool, 10> bankTags{};
    std::array<bool, 10> priorityChannels{};
    bool scanBanks = false;    // "SB": one command for all banks
    bool searchBanks = false;  // "CB"
    std::array<bool, 10> trunkBanks{};
    std::array<bool, 10> idBanks{};
    bool search = false;

    // Items to send: channels, bank tags, priority channels, the two active-bank commands,
    // and the banks of trunk settings / ID lists / the search data when those are asked for.
    int count(bool trunk = false, bool ids = false, bool searchData = false) const;
    bool channelChanged(int n) const;
};

ChangedSet changedSince(const MemoryImage &document, const MemoryImage &record, const RecordKnowledge &known,
                        const Settings &settings);

} // namespace korvel
