/*
 * Sets up and resets a MemoryImage. The constructor fills only the bank-level tables, through
 * resetBankTables. clearBank and clearAllChannels blank channel records in two different ways.
 * Whether a channel is empty is decided by its frequency text alone.
 */
#include "memoryimage.h"

#include "values.h"

namespace korvel {

MemoryImage::MemoryImage()
{
    resetBankTables();
}

bool MemoryImage::isEmptyChannel(int bank, int channel) const
{
    // Only the frequency text is read. Every other field may hold anything and the channel still
    // counts as empty.
    return parseNumber(channels[Frequency][channel][bank]) == 0.0;
}

void MemoryImage::clearBank(int bank)
{
    // Runs over all 112 slots, including channel 0 and 101..111, not just 1..100. The comments
    // table is left untouched.
    for (int c = 0; c < ChannelSlots; ++c) {
        for (int f = 0; f < FieldCount; ++f)
            channels[f][c][bank] = f == Frequency ? QStringLiteral("0") : QString();
    }
}

void MemoryImage::clearAllChannels()
{
    for (auto &field : channels)
        for (auto &channel : field)
            for (QString &cell : channel)
                cell.clear();
}

void MemoryImage::resetDefaultBankTags()
{
    // Tags count from 1 for display, so bank 0 gets "Bank: 1" and bank 9 "Bank: 10".
    for (int b = 0; b < 10; ++b)
        bankTags[b] = QStringLiteral("Bank: %1").arg(b + 1);
    bankTags[10] = QStringLiteral("Dummy");
    bankTags[11] = QStringLiteral("Search");
}

void MemoryImage::resetIdListTags()
{
    // Slot 10, the scratch list's tag, is included, so bank 0 list slot 10 becomes "Bank 1 List
    // 11".
    for (int b = 0; b < 10; ++b)
        for (int l = 0; l < IdListSlots; ++l)
            idListTags[b][l] = QStringLiteral("Bank %1 List %2").arg(b + 1).arg(l + 1);
}

void MemoryImage::resetPriorityChannels()
{
    // Each bank's first channel as an absolute number, so bank 2 gets 201.
    for (int b = 0; b < 10; ++b)
        priorityChannels[b] = b * 100 + 1;
}

void MemoryImage::resetBankTables()
{
    resetDefaultBankTags();
    resetIdListTags();
    resetPriorityChannels();
    scanBankActive.fill(0);
    searchBankActive.fill(0);
    for (QString &s : fipsCodes)
        s.clear();
    for (QString &s : trunkType)
        s.clear();
    for (auto &b : trunkSystemSettings)
        for (QString &s : b)
            s.clear();
    for (auto &b : trunkBankSettings)
        for (auto &r : b)
            for (QString &s : r)
                s.clear();
    for (auto &b : idEntries)
        for (auto &e : b)
            for (QString &s : e)
                s.clear();
    for (auto &n : searchData)
        for (QString &s : n)
            s.clear();
}

} // namespace korvel
