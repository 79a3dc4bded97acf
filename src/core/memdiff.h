#pragma once
// Differences between two memory images, compared as the program means the values: a
// frequency by its four-and-four form (every empty form alike), the on/off fields by on or
// off, codes by their number ("000" and "0" are equal), delay times as the model family
// knows them, PL/DPL with the "nL" notation resolved, tags without trailing blanks. Two
// empty channels are equal whatever their other fields hold. Comments, the custom band plan
// and the undo history are the program's own and are not compared.
//
// The same field comparison serves verify after sending, which compares what was sent with
// what the scanner reads back (FieldReading::ScannerReadBack): tags as the scanner keeps them.
//
//   auto diffs = diffImages(fileImage, scannerImage, settings.family());
//   for (const ImageDifference &d : diffs) puts(diffLine(d, fileImage, scannerImage));
//   applyDifference(fileImage, scannerImage, diffs[0]);   // take B's value for that row
//   fieldEqual(Tag, sentTag, readTag, family, FieldReading::ScannerReadBack);

#include "memoryimage.h"

#include <QString>
#include <vector>

namespace korvel {

struct ImageDifference
{
    enum Kind {
        ChannelField,      // channels[index][channel][bank]
        BankTag,           // bankTags[bank]
        PriorityChannel,   // priorityChannels[bank]
        ScanBankActive,    // scanBankActive[bank]
        SearchBankActive,  // searchBankActive[bank]
        TrunkType,         // trunkType[bank]
        TrunkSystem,       // trunkSystemSettings[bank][index]
        TrunkBank,         // trunkBankSettings[bank][index][sub]
        IdEntry,           // idEntries[bank][index][sub]
        IdListTag,         // idListTags[bank][index]
        SearchData         // searchData[bank][index]
    };
    Kind kind = ChannelField;
    int bank = 0;      // 0..9 (10 the dummy bank for channel fields)
    int channel = 0;   // 1..100 within the bank; 0 for bank-level values
    int index = 0;     // field of a channel, or the first index of a bank-level table
    int sub = 0;       // the second index of a bank-level table

    bool isChannel() const { return kind == ChannelField; }
    // The absolute channel number as MEM files number it (1..1000, 1001..1100).
    int absolute() const { return absoluteChannel(bank, channel); }
    // "frequency", "tag", ... for channel fields; "bankTags", "priorityChannels",
    // "trunkSystemSettings[3]", "idEntries[12][0]" ... for bank-level values.
    QString fieldName() const;
};

// What to compare. The defaults compare everything a MEM file holds, plus the dummy bank.
struct DiffScope
{
    int firstBank = 0;  // channel banks compared, 0..10
    int lastBank = 10;
    bool bankLevel = true;   // bank tags, priority channels, active banks of firstBank..lastBank
    bool trunk = true;       // trunk types, system and bank settings
    bool ids = true;         // ID entries 0..99 and list tags 0..9
    bool search = true;      // search data
};

std::vector<ImageDifference> diffImages(const MemoryImage &a, const MemoryImage &b, int family,
                                        const DiffScope &scope = DiffScope());

// True when the two channels hold the same twelve fields as the program means them.
bool channelsEqual(const MemoryImage &a, const MemoryImage &b, int bank, int channel, int family);

// How the two texts of a channel field are read.
enum class FieldReading {
    // Both are the program's own texts (documents, MEM files, the record of a transfer): equal
    // when the program means the same value, as above.
    Program,
    // a is what was sent to the scanner, b what the scanner reports when the channel is read
    // back: equal when the scanner holds what it was sent, in the scanner's own terms. Tags
    // as the scanner keeps them (scannerTag). A flag is on only when its text is exactly "1",
    // as the commands that send it read it. The BC250D family's delay rule applies to a alone:
    // the scanner reports the code it holds. A frequency is given as the eight digits on the
    // line and compared as it is (a reply that gives none matches nothing, not an empty
    // channel). Codes and PL/DPL as the program means them.
    ScannerReadBack
};

// True when the two texts of a channel field (Frequency .. Step) are equal as reading says.
bool fieldEqual(int field, const QString &a, const QString &b, int family,
                FieldReading reading = FieldReading::Program);

// A tag as the scanner keeps it: on one line (a line end goes out as a blank), cut to the
// scanner's 16 characters, quotes read back as blanks, trailing blanks dropped.
QString scannerTag(QString tag);

// The stored text a difference names in one image.
QString differenceValue(const MemoryImage &image, const ImageDifference &d);

// "BANK\tCHANNEL\tFIELD\tA\tB": bank 1..11, the absolute channel or "-", the field name, the
// two values quoted as a MEM file quotes them (a tab inside a value becomes a blank).
QString diffLine(const ImageDifference &d, const MemoryImage &a, const MemoryImage &b);

// Sets the value the difference names in target to what source holds.
void applyDifference(MemoryImage &target, const MemoryImage &source, const ImageDifference &d);

} // namespace korvel
