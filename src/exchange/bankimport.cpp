/*
 * Reads MEM and ICF files into MemBankSource and IcfSource copies, then copies single banks from
 * those copies into the MemoryImage. readMemBankSource walks the quoted-list items in file order
 * and stores only what the chosen kind needs. It records banksRead so callers know which banks are
 * complete, and applyMemBank copies one bank of that source. readIcfSource checks every dump line
 * before decoding channels with decodeIcfLine, and it assigns its result only after all checks
 * pass. applyIcfBank copies one decoded bank, and the question helpers give the text shown before
 * a bank that importBankHasData reports as filled is overwritten.
 */
#include "bankimport.h"

#include "core/quotedlist.h"
#include "core/textfile.h"
#include "core/values.h"
#include "link/transfer/transferjob.h"

#include <QFileInfo>

namespace korvel {

namespace {

ImportReadResult invalid()
{
    return {ImportReadResult::Invalid, QStringLiteral("Not a valid file!")};
}

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

int hexValue(QChar c)
{
    // A character that is not a hex digit gives 0, because toInt returns 0 when parsing fails.
    return QString(c).toInt(nullptr, 16);
}

// A hex dump line of 16 bytes: 4 address digits, the length "10", 32 data digits.
bool isDumpLine(const QString &line, int *address)
{
    // The size check comes first, so indexing up to 37 stays inside the line. For example "0010" +
    // "10" + 32 hex digits is accepted with address 0x0010.
    if (line.size() < 38 || line.mid(4, 2) != QLatin1String("10"))
        return false;
    for (int i = 0; i < 38; ++i)
        if (i != 4 && i != 5 && !isHex(line[i]))
            return false;
    *address = line.left(4).toInt(nullptr, 16);
    return true;
}

bool isDecimal(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

// ---------------------------------------------------------------- MEM files

ImportReadResult readMemBankSource(const QString &path, MemImportKind kind, MemBankSource &source)
{
    QByteArray bytes;
    if (!QFileInfo(path).isFile() || !readFileBytes(path, bytes))
        return invalid();
    StrictListReader in(bytes);
    // It is reset before parsing, so an early end reports only the banks finished in this read.
    source.banksRead = 0;
    try {
        const QString header = in.item();
        if (!header.contains(QLatin1String("KORVEL MEM V1.00")) && !header.contains(QLatin1String("KORVEL MEM V1.01")) &&
            !header.contains(QLatin1String("KORVEL MEM V1.02")))
            return {ImportReadResult::Incompatible, QStringLiteral("File is not compatible.")};
        for (int b = 0; b < ScannerBanks; ++b) {
            for (int c = 1; c <= ChannelsPerBank; ++c) {
                // Every field item is consumed to keep the reader in step. Only fields from
                // Frequency onward are stored, and only for the channel import; the trunk import
                // still reads through all channel items.
                for (int f = 0; f < FieldCount; ++f) {
                    const QString v = in.item();
                    if (kind == MemImportKind::Channels && f >= Frequency)
                        source.channels[f][c][b] = v;
                }
                in.item(); // comment
            }
            // It is set after each whole bank, so if the file ends inside bank 4, banksRead stays
            // 3.
            if (kind == MemImportKind::Channels)
                source.banksRead = b + 1;
        }
        in.item(); // the single-space line
        // Of the 12 lines after the single-space item, only the first 10 can give a bank tag, and
        // only when they contain "#$BT" and are longer than 5 characters. The tag is taken from
        // the seventh character on.
        for (int n = 0; n < 12; ++n) {
            const QString l = in.line();
            if (n < 10 && l.contains(QLatin1String("#$BT")) && l.size() > 5)
                source.bankTags[n] = l.mid(6);
        }
        // The trunk layout skips 10 range lines. Each bank then has 100 entries, and each entry is
        // one skipped item followed by the five kept fields.
        if (kind == MemImportKind::TrunkIds) {
            for (int n = 0; n < 10; ++n)
                in.line(); // search ranges
            for (int b = 0; b < ScannerBanks; ++b) {
                for (int e = 0; e < 100; ++e) {
                    in.item();
                    for (int k = 0; k < 5; ++k)
                        source.idEntries[b][e][k] = in.item();
                }
                source.banksRead = b + 1;
            }
            for (int b = 0; b < ScannerBanks; ++b)
                for (int k = 0; k < 11; ++k)
                    in.item(); // list tags are not taken
        }
    } catch (const QuotedListPastEnd &) {
        // Running past the end gives Invalid, but everything stored so far, banksRead included,
        // stays in source.
        return invalid();
    }
    return {};
}

QString memOverrideQuestion()
{
    return QStringLiteral("Bank is not empty!\nDo you want to override the data in this bank?");
}

bool importBankHasData(const MemoryImage &image, int bank)
{
    // Only a result of 1 counts as holding data.
    return TransferJob::bankHasData(image, bank) == 1;
}

void applyMemBank(MemoryImage &image, const MemBankSource &source, MemImportKind kind, int sourceBank,
                  int destinationBank)
{
    // Out-of-range banks leave the image unchanged. Channels accept destinations up to DummyBank,
    // and ID lists accept only 0..ScannerBanks-1.
    if (sourceBank < 0 || sourceBank >= ScannerBanks || destinationBank < 0)
        return;
    if (kind == MemImportKind::Channels) {
        if (destinationBank > DummyBank)
            return;
        for (int c = 1; c <= ChannelsPerBank; ++c)
            for (int f = Frequency; f < FieldCount; ++f)
                image.channels[f][c][destinationBank] = source.channels[f][c][sourceBank];
    } else {
        if (destinationBank >= ScannerBanks)
            return;
        for (int e = 0; e < 100; ++e)
            for (int k = 0; k < 5; ++k)
                image.idEntries[destinationBank][e][k] = source.idEntries[sourceBank][e][k];
    }
}

// ---------------------------------------------------------------- ICF files

QString icfFrequencyText(const QString &digits)
{
    // The caller must pass at least 8 digits. Trace for "01465187": "0146" + "." + "5187", then
    // digit '7' appends "50", giving "0146.518750", which the loop trims to "0146.51875". Any
    // other raster digit appends nothing.
    QString text = digits.left(4) + QLatin1Char('.') + digits.mid(4, 4);
    switch (digits.at(7).unicode()) {
    case '0': text += QLatin1String("00"); break;
    case '1': case '6': text += QLatin1String("25"); break;
    case '2': case '7': text += QLatin1String("50"); break;
    case '3': case '8': text += QLatin1String("75"); break;
    default: break;
    }
    // Only the raster's own non-zero decimals go beyond the fourth.
    while (text.size() > 9 && text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

QString icfStepCode(const QString &digit)
{
    // An empty digit or any character outside the listed ones gives "", and applyIcfBank then
    // keeps the channel's step.
    switch (digit.isEmpty() ? 0 : digit.at(0).toUpper().unicode()) {
    case '0': case '1': case '4': return QStringLiteral("0");
    case '2': case '5': case '7': return QStringLiteral("2");
    case '3': return QStringLiteral("3");
    case '6': return QStringLiteral("4");
    case '8': return QStringLiteral("5");
    case '9': return QStringLiteral("6");
    default: return {};
    }
}

IcfChannel decodeIcfLine(const QString &line)
{
    IcfChannel ch;
    const QString d = line.mid(6); // character 7 onwards
    // A line with fewer than 32 data digits gives a channel with all fields empty.
    if (d.size() < 32)
        return ch;
    if (d.left(3).toUpper() != QLatin1String("FFF")) {
        // Only the low two bits of the first digit are kept, so 'A' (10) becomes 2, and seven more
        // digits make the eight that icfFrequencyText needs.
        const QString digits = QString::number(hexValue(d[0]) & 3) + d.mid(1, 7);
        ch.frequency = icfFrequencyText(digits);
    }
    const int mode = hexValue(d[16]); // character 23
    // Digit 0..3 gives mode "0", 4..7 gives "1" and 8..11 gives "2". Digits 12..15 leave the mode
    // empty.
    if (mode <= 3)
        ch.mode = QStringLiteral("0");
    else if (mode <= 7)
        ch.mode = QStringLiteral("1");
    else if (mode <= 11)
        ch.mode = QStringLiteral("2");
    ch.stepDigit = d.mid(19, 1); // character 26
    // The six byte pairs at data offsets 20..31 form the tag. A pair that is not hex parses as 0
    // and so becomes a blank.
    for (int i = 0; i < 6; ++i) {
        const QString pair = d.mid(20 + 2 * i, 2);
        const int code = pair.toInt(nullptr, 16);
        // "FF" is a blank; so is a control code, which a tag cannot show.
        ch.name += (pair.toUpper() == QLatin1String("FF") || code < 32) ? QLatin1Char(' ') : QChar(code);
    }
    return ch;
}

ImportReadResult readIcfSource(const QString &path, IcfSource &source)
{
    // The source is cleared first, so every refusal below leaves it empty.
    source = IcfSource{};
    QByteArray bytes;
    if (!QFileInfo(path).isFile() || !readFileBytes(path, bytes))
        return invalid();
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList all = text.split(QLatin1Char('\n'));
    // The file must hold the two header lines plus 401 data lines; anything after them is ignored.
    if (all.size() < 2 + IcfDataLines)
        return invalid();

    // Only the 400-channel layout is read: two header lines, then 401 consecutive 16-byte
    // dump lines whose channels hold BCD frequencies. What follows them (the rest of the
    // radio's memory: scan edges, settings, the format footer) is not ours to read. Clone
    // files of other radios (other header counts, binary frequencies) are refused as a whole.
    QStringList lines;
    // The first line may have any address, and each following line must be exactly 16 higher.
    int expected = -1;
    for (int i = 0; i < IcfDataLines; ++i) {
        const QString l = all[2 + i].trimmed();
        int address = 0;
        if (!isDumpLine(l, &address) || (expected >= 0 && address != expected))
            return invalid();
        expected = address + 16;
        lines << l;
    }
    IcfSource read;
    // Only the first 400 lines (8 banks × 50) are decoded. In a non-empty channel, line characters
    // 7..13, which are data digits 1..7, must be decimal. Data digit 0 is not checked because it
    // is masked when decoded.
    for (int n = 0; n < IcfBanks * IcfChannelsPerBank; ++n) {
        const QString &l = lines[n];
        if (l.mid(6, 3).toUpper() != QLatin1String("FFF"))
            for (int k = 7; k < 14; ++k)
                if (!isDecimal(l[k]))
                    return invalid();
        read.channels[n] = decodeIcfLine(l);
    }
    read.lines = lines;
    source = read;
    return {};
}

QString icfOverrideQuestion(int destinationBank)
{
    // Bank 0 gives "A" and bank 1 gives "B".
    return QStringLiteral("Bank ") + QChar(QLatin1Char('A').unicode() + destinationBank) +
           QStringLiteral(" is not empty!\nDo you want to override the data in this bank?");
}

void applyIcfBank(MemoryImage &image, const IcfSource &source, int sourceBank, int destinationBank)
{
    if (sourceBank < 0 || sourceBank >= IcfBanks || destinationBank < 0 || destinationBank > DummyBank)
        return;
    for (int c = 0; c < IcfChannelsPerBank; ++c) {
        const IcfChannel &ch = source.at(sourceBank, c);
        auto &&at = [&](Field f) -> QString & { return image.channels[f][c + 1][destinationBank]; };
        // Frequency and tag are always overwritten, with "" for an empty channel. Mode and step
        // are written only when they decoded to a value.
        at(Frequency) = ch.frequency;
        at(Tag) = ch.name;
        if (!ch.mode.isEmpty())
            at(Mode) = ch.mode;
        const QString step = icfStepCode(ch.stepDigit);
        if (!step.isEmpty())
            at(Step) = step;
    }
}

} // namespace korvel
