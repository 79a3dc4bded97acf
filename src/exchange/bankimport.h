#pragma once
// Bank-by-bank imports from other files: channel banks and trunk ID lists from MEM files, and
// the banks A..H of an Icom clone file (*.icf). Each reads its source into a copy of its own;
// the memory image changes only when a bank is applied.

#include "core/memoryimage.h"

#include <QString>
#include <QStringList>
#include <array>

namespace korvel {

// ---------------------------------------------------------------- MEM files

enum class MemImportKind { Channels, TrunkIds };

struct MemBankSource
{
    // channels[field 1..12][channel 1..100][bank 0..9]
    Table<QString, FieldCount, ChannelsPerBank + 1, ScannerBanks> channels;
    // idEntries[bank 0..9][entry 0..99][field 0..4]
    Table<QString, ScannerBanks, 100, 5> idEntries;
    std::array<QString, 10> bankTags;
    // Banks 0..banksRead-1 were read whole (channels, or ID entries for the trunk import);
    // a file that ends early leaves the rest unread.
    int banksRead = 0;
};

struct ImportReadResult
{
    enum Status { Ok, Incompatible, Invalid };
    Status status = Ok;
    QString message; // "File is not compatible." or "Not a valid file!" when not Ok
    bool ok() const { return status == Ok; }
};

// Reads the banks of a MEM file (V1.00 .. V1.02). The channel import keeps channel fields
// 1..12 and the bank tags; the trunk import skips the channels and keeps the ID entries and
// the bank tags. What was read before an error stays in the source.
ImportReadResult readMemBankSource(const QString &path, MemImportKind kind, MemBankSource &source);

// "Bank is not empty!" LF "Do you want to override the data in this bank?"
QString memOverrideQuestion();
// A destination bank (0..10) that holds a channel.
bool importBankHasData(const MemoryImage &image, int bank);
// Copies source bank (0..9) onto the destination bank (0..10 for channels, 0..9 for IDs):
// channel fields 1..12 of channels 1..100 (line numbers and comments stay), or the five
// fields of ID entries 0..99.
void applyMemBank(MemoryImage &image, const MemBankSource &source, MemImportKind kind, int sourceBank,
                  int destinationBank);

// ---------------------------------------------------------------- ICF files

constexpr int IcfBanks = 8;           // A..H
constexpr int IcfChannelsPerBank = 50;
constexpr int IcfDataLines = 401;     // lines 0..400 after the two header lines

struct IcfChannel
{
    QString frequency; // "" for an empty channel
    QString mode;      // mode code "0".."2", "" when the digit names none
    QString stepDigit; // the raw step digit
    QString name;      // six characters
};

struct IcfSource
{
    QStringList lines; // the 401 data lines
    std::array<IcfChannel, IcfBanks * IcfChannelsPerBank> channels;
    const IcfChannel &at(int bank, int channel) const { return channels[bank * IcfChannelsPerBank + channel]; }
};

// Decodes one data line (data digits from character 7).
IcfChannel decodeIcfLine(const QString &line);
// The frequency of the BCD digits with the raster digits: four integer digits, a point, and
// four decimals, followed by the further decimals the raster adds when they are not zero, so
// that the value stays exact ("0146.5187" -> "0146.51875").
QString icfFrequencyText(const QString &bcdDigits);
// Step code for a step digit, "" when the digit leaves the step unchanged.
QString icfStepCode(const QString &digit);

// Reads a clone file of the 400-channel layout; any other layout gives "Not a valid file!"
// and an empty source.
ImportReadResult readIcfSource(const QString &path, IcfSource &source);

// "Bank " + letter of the destination + " is not empty!" LF "Do you want to override ...".
QString icfOverrideQuestion(int destinationBank);
// Channel c (0..49) of source bank s goes to channel c + 1 of the destination: frequency,
// tag, mode (when the digit names one) and step (when the digit maps to one).
void applyIcfBank(MemoryImage &image, const IcfSource &source, int sourceBank, int destinationBank);

} // namespace korvel
