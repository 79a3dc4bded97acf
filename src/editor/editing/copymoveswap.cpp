/*
 * Builds the list texts of the copy/move/swap dialog and performs the transfers on the memory
 * image, which is indexed as channels[field][channel][bank]. A single template, transfer, carries
 * out all three operations for any value type. Copy overwrites the target. Move does the same and
 * then resets the source to a supplied empty value. Swap exchanges the two. applyChannel runs it
 * over every field from Frequency up to FieldCount for one channel pair. applyBank runs it over
 * the bank tag and all channels, then over the trunk tables. Both return early when source and
 * target are the same.
 */
#include "copymoveswap.h"

#include "core/memoryimage.h"
#include "core/values.h"

#include <utility>

namespace korvel::CopyMoveSwap {

namespace {

QString channelEntry(const MemoryImage &image, int bank, int channel)
{
    // The number shown is the absolute channel number, not the row within the bank.
    const QString n = QString::number(absoluteChannel(bank, channel)) + QStringLiteral(" : ");
    if (image.isEmptyChannel(bank, channel))
        return n + QStringLiteral("Empty");
    // A channel with data reads "N : frequency - tag".
    return n + image.channels[Frequency][channel][bank] + QStringLiteral(" - ")
           + image.channels[Tag][channel][bank];
}

bool bankHasFrequency(const MemoryImage &image, int bank)
{
    for (int c = 1; c <= ChannelsPerBank; ++c)
        if (parseNumber(image.channels[Frequency][c][bank]) > 0)
            return true;
    return false;
}

template <typename T> void transfer(TransferOp op, T &source, T &target, const T &empty)
{
    switch (op) {
    case TransferOp::Copy:
        target = source;
        break;
    case TransferOp::Move:
        target = source;
        // The empty value depends on the caller: an empty string for text, {} for the trunk tables
        // and "0" for the trunk type.
        source = empty;
        break;
    case TransferOp::Swap:
        // Swap never uses the empty value.
        std::swap(source, target);
        break;
    }
}

} // namespace

QStringList channelEntries(const MemoryImage &image, int bank)
{
    QStringList l;
    for (int c = 1; c <= ChannelsPerBank; ++c)
        l << channelEntry(image, bank, c);
    return l;
}

QStringList allChannelEntries(const MemoryImage &image)
{
    QStringList l;
    for (int b = 0; b <= DummyBank; ++b) {
        // Banks appear 1-based ("Bank 1" for index 0); the last bank is named Dummy.
        const QString prefix = b == DummyBank ? QStringLiteral("Dummy - ")
                                              : QStringLiteral("Bank %1 - ").arg(b + 1);
        for (int c = 1; c <= ChannelsPerBank; ++c)
            l << prefix + channelEntry(image, b, c);
    }
    return l;
}

QStringList bankEntries(const MemoryImage &image)
{
    QStringList l;
    for (int b = 0; b <= DummyBank; ++b) {
        const QString head = b == DummyBank ? QStringLiteral("Dummy: ")
                                            : QString::number(b + 1) + QStringLiteral(": ");
        // A bank with a frequency gets a trailing space, otherwise "  -  EMPTY" is appended after
        // its tag.
        l << head + image.bankTags[b]
                 + (bankHasFrequency(image, b) ? QStringLiteral(" ") : QStringLiteral("  -  EMPTY"));
    }
    return l;
}

void applyChannel(MemoryImage &image, TransferOp op, int sourceBank, int sourceChannel,
                  int targetBank, int targetChannel)
{
    // Without this guard a Move onto itself would copy the channel and then blank it as the
    // source.
    if (sourceBank == targetBank && sourceChannel == targetChannel)
        return;
    // Fields below Frequency are left untouched.
    for (int f = Frequency; f < FieldCount; ++f) {
        auto &field = image.channels[f];
        transfer(op, field[sourceChannel][sourceBank], field[targetChannel][targetBank], QString());
    }
}

void applyBank(MemoryImage &image, TransferOp op, int sourceBank, int targetBank, int data,
               bool includeTag)
{
    // The same self-transfer guard as for channels; a Move onto the same bank would wipe it.
    if (sourceBank == targetBank)
        return;
    const int s = sourceBank;
    const int t = targetBank;

    // The Frequencies bit covers the bank tag (only with includeTag) and every field of every
    // channel.
    if (data & Frequencies) {
        if (includeTag)
            transfer(op, image.bankTags[s], image.bankTags[t], QString());
        for (int c = 1; c <= ChannelsPerBank; ++c)
            for (int f = Frequency; f < FieldCount; ++f)
                transfer(op, image.channels[f][c][s], image.channels[f][c][t], QString());
    }

    // Trunk tables exist for the scanner's banks only.
    if (s >= ScannerBanks || t >= ScannerBanks)
        return;

    if (data & TrunkIds) {
        // Default-constructed values act as the emptied state for the trunk tables on Move.
        transfer(op, image.idEntries[s], image.idEntries[t], {});
        transfer(op, image.idListTags[s], image.idListTags[t], {});
    }
    if (data & TrunkSettings) {
        transfer(op, image.trunkBankSettings[s], image.trunkBankSettings[t], {});
        transfer(op, image.trunkSystemSettings[s], image.trunkSystemSettings[t], {});
        // A moved-out trunk type is reset to "0" rather than to an empty text.
        transfer(op, image.trunkType[s], image.trunkType[t], QStringLiteral("0"));
    }
}

} // namespace korvel::CopyMoveSwap
