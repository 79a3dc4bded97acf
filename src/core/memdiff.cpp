/*
 * Compares two memory images field by field, using rules under which equivalent texts count as
 * equal, and lists each differing value as an ImageDifference. diffImages first walks the channel
 * fields of the banks in scope. It then walks the bank-level, trunk, ID and search tables of
 * scanner banks only, each group as the DiffScope flags select. differenceValue, diffLine and
 * applyDifference reach a difference's storage through valueRef, so a difference found between two
 * images can be read from either one or copied between them.
 */
#include "memdiff.h"

#include "quotedlist.h"
#include "values.h"

#include <QRegularExpression>

namespace korvel {

namespace {

// Indexed by field number, so the order must follow the field constants; fieldName reads it
// directly with a ChannelField's index.
const char *const ChannelFieldNames[FieldCount] = {"lineNumber", "frequency", "tag",      "trunk",    "record",
                                                   "delayTime",  "auxFlag",   "beep",     "plDpl",    "lockout",
                                                   "attenuator", "mode",      "step"};

bool isEmptyFrequency(const QString &f)
{
    // A frequency that parses to zero or less counts as an empty channel.
    return parseNumber(f) <= 0;
}

QString withoutTrailingBlanks(QString s)
{
    // Only trailing spaces go; leading blanks and tabs stay significant.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

bool flagOn(const QString &v)
{
    // Only "1" after trimming is on, so "2" and "on" both compare as off.
    return v.trimmed() == QLatin1String("1");
}

int code(const QString &v)
{
    return parseInt(v.trimmed());
}

int delayMeaning(const QString &v, int family)
{
    const int c = code(v);
    // For family 0, codes 1 and 3 both become 2 and compare equal. Other families compare the
    // codes as they are.
    return family == 0 && c > 0 ? 2 : c; // the BC250D family knows off and on only
}

// Texts of the trunk, ID and search tables: equal without trailing blanks, or as numbers
// when both are whole numbers ("000" and "0").
bool textEqual(const QString &a, const QString &b)
{
    static const QRegularExpression number(QStringLiteral("^\\s*-?\\d+\\s*$"));
    if (withoutTrailingBlanks(a) == withoutTrailingBlanks(b))
        return true;
    // Both must be whole numbers: "-5" equals "-05", but "1.0" and "1" differ because "1.0" is not
    // a whole number.
    return number.match(a).hasMatch() && number.match(b).hasMatch() && a.trimmed().toLongLong() == b.trimmed().toLongLong();
}

} // namespace

QString ImageDifference::fieldName() const
{
    switch (kind) {
    case ChannelField:
        return QLatin1String(ChannelFieldNames[index]);
    case BankTag:
        return QStringLiteral("bankTags");
    case PriorityChannel:
        return QStringLiteral("priorityChannels");
    case ScanBankActive:
        return QStringLiteral("scanBankActive");
    case SearchBankActive:
        return QStringLiteral("searchBankActive");
    case TrunkType:
        return QStringLiteral("trunkType");
    case TrunkSystem:
        return QStringLiteral("trunkSystemSettings[%1]").arg(index);
    case TrunkBank:
        return QStringLiteral("trunkBankSettings[%1][%2]").arg(index).arg(sub);
    case IdEntry:
        return QStringLiteral("idEntries[%1][%2]").arg(index).arg(sub);
    case IdListTag:
        return QStringLiteral("idListTags[%1]").arg(index);
    case SearchData:
        return QStringLiteral("searchData[%1]").arg(index);
    }
    // Reached only for a kind value outside the enum.
    return QString();
}

QString scannerTag(QString tag)
{
    // CR and LF become spaces before the cut to 16 characters, so each still counts as one
    // character. Quotes become spaces after the cut. For example, "Fire\"Dept  " compares as "Fire
    // Dept".
    tag.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    tag = tag.left(16);
    tag.replace(QLatin1Char('"'), QLatin1Char(' '));
    return withoutTrailingBlanks(tag);
}

bool fieldEqual(int field, const QString &a, const QString &b, int family, FieldReading reading)
{
    // In read-back, b is taken as the text the scanner replied with; otherwise both sides are
    // image texts.
    const bool readBack = reading == FieldReading::ScannerReadBack;
    switch (field) {
    case Frequency:
        if (readBack)
            return a == b;
        // Outside read-back, any two empty frequencies are equal, and two non-empty ones are
        // compared after four-decimal formatting, so "155.1" equals "155.1000".
        if (isEmptyFrequency(a) || isEmptyFrequency(b))
            return isEmptyFrequency(a) == isEmptyFrequency(b);
        return formatFrequency44(a) == formatFrequency44(b);
    case Tag:
        if (readBack)
            return scannerTag(a) == scannerTag(b);
        return withoutTrailingBlanks(a) == withoutTrailingBlanks(b);
    case Trunk:
    case Record:
    case AuxFlag:
    case Beep:
    case Lockout:
    case Attenuator:
        if (readBack)
            return (a == QLatin1String("1")) == (b == QLatin1String("1"));
        return flagOn(a) == flagOn(b);
    case DelayTime:
        // a is always mapped by family. b is mapped only outside read-back, since a read-back
        // delay is compared as its raw code.
        return delayMeaning(a, family) == (readBack ? code(b) : delayMeaning(b, family));
    case PlDpl:
        // PL/DPL codes are normalised, then compared as integers, so different spellings of one
        // code are equal.
        return parseInt(normalisePlDplCode(a.trimmed())) == parseInt(normalisePlDplCode(b.trimmed()));
    case Mode:
    case Step:
        return code(a) == code(b);
    }
    // Fields not listed above are compared as exact text.
    return a == b;
}

bool channelsEqual(const MemoryImage &a, const MemoryImage &b, int bank, int channel, int family)
{
    const bool emptyA = isEmptyFrequency(a.at(bank, channel, Frequency));
    const bool emptyB = isEmptyFrequency(b.at(bank, channel, Frequency));
    // Two empty channels are equal whatever their other fields hold, so leftovers in cleared
    // channels produce no differences.
    if (emptyA && emptyB)
        return true;
    // Fields numbered below Frequency are never compared.
    for (int f = Frequency; f < FieldCount; ++f)
        if (!fieldEqual(f, a.at(bank, channel, f), b.at(bank, channel, f), family))
            return false;
    return true;
}

std::vector<ImageDifference> diffImages(const MemoryImage &a, const MemoryImage &b, int family,
                                        const DiffScope &scope)
{
    std::vector<ImageDifference> out;
    auto add = [&](ImageDifference::Kind kind, int bank, int channel, int index, int sub = 0) {
        ImageDifference d;
        d.kind = kind;
        d.bank = bank;
        d.channel = channel;
        d.index = index;
        d.sub = sub;
        out.push_back(d);
    };
    // Banks are clamped to 0..DummyBank; a first bank past the last gives no channel differences.
    const int first = qBound(0, scope.firstBank, DummyBank);
    const int last = qBound(0, scope.lastBank, DummyBank);
    for (int bank = first; bank <= last; ++bank)
        for (int ch = 1; ch <= ChannelsPerBank; ++ch) {
            if (channelsEqual(a, b, bank, ch, family))
                continue;
            // Each unequal field gives its own entry, with the field number as index.
            for (int f = Frequency; f < FieldCount; ++f)
                if (!fieldEqual(f, a.at(bank, ch, f), b.at(bank, ch, f), family))
                    add(ImageDifference::ChannelField, bank, ch, f);
        }

    // The non-channel tables are compared only for scanner banks, so the range is cut at
    // ScannerBanks - 1.
    const int lastScanner = qMin(last, ScannerBanks - 1);
    for (int bank = first; bank <= lastScanner; ++bank) {
        if (scope.bankLevel) {
            if (withoutTrailingBlanks(a.bankTags[bank]) != withoutTrailingBlanks(b.bankTags[bank]))
                add(ImageDifference::BankTag, bank, 0, 0);
            if (a.priorityChannels[bank] != b.priorityChannels[bank])
                add(ImageDifference::PriorityChannel, bank, 0, 0);
            // Only the value 1 counts as active, so 0 and 2 compare equal.
            if ((a.scanBankActive[bank] == 1) != (b.scanBankActive[bank] == 1))
                add(ImageDifference::ScanBankActive, bank, 0, 0);
            if ((a.searchBankActive[bank] == 1) != (b.searchBankActive[bank] == 1))
                add(ImageDifference::SearchBankActive, bank, 0, 0);
        }
        if (scope.trunk) {
            // Trunk types are compared as integer codes, so "0" equals "00".
            if (code(a.trunkType[bank]) != code(b.trunkType[bank]))
                add(ImageDifference::TrunkType, bank, 0, 0);
            for (int k = 0; k < 10; ++k)
                if (!textEqual(a.trunkSystemSettings[bank][k], b.trunkSystemSettings[bank][k]))
                    add(ImageDifference::TrunkSystem, bank, 0, k);
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 8; ++k)
                    if (!textEqual(a.trunkBankSettings[bank][r][k], b.trunkBankSettings[bank][r][k]))
                        add(ImageDifference::TrunkBank, bank, 0, r, k);
        }
        if (scope.ids) {
            for (int e = 0; e < 100; ++e)
                for (int k = 0; k < 5; ++k) {
                    const QString &x = a.idEntries[bank][e][k];
                    const QString &y = b.idEntries[bank][e][k];
                    // Columns 2 and 3 of an ID entry are compared as flags, and the other columns
                    // as text.
                    const bool same = (k == 2 || k == 3) ? flagOn(x) == flagOn(y) : textEqual(x, y);
                    if (!same)
                        add(ImageDifference::IdEntry, bank, 0, e, k);
                }
            for (int l = 0; l < 10; ++l)
                if (withoutTrailingBlanks(a.idListTags[bank][l]) != withoutTrailingBlanks(b.idListTags[bank][l]))
                    add(ImageDifference::IdListTag, bank, 0, l);
        }
        if (scope.search)
            for (int k = 0; k < 10; ++k)
                if (!textEqual(a.searchData[bank][k], b.searchData[bank][k]))
                    add(ImageDifference::SearchData, bank, 0, k);
    }
    return out;
}

namespace {

// The template gives a const reference for a const image and a writable one otherwise, from a
// single switch. Every branch must name the same string type for auto& to deduce. The three
// integer kinds must be handled before this, because they would fall to the searchData default.
template <typename Image> auto &valueRef(Image &image, const ImageDifference &d)
{
    switch (d.kind) {
    case ImageDifference::ChannelField:
        return image.channels[d.index][d.channel][d.bank];
    case ImageDifference::BankTag:
        return image.bankTags[d.bank];
    case ImageDifference::TrunkType:
        return image.trunkType[d.bank];
    case ImageDifference::TrunkSystem:
        return image.trunkSystemSettings[d.bank][d.index];
    case ImageDifference::TrunkBank:
        return image.trunkBankSettings[d.bank][d.index][d.sub];
    case ImageDifference::IdEntry:
        return image.idEntries[d.bank][d.index][d.sub];
    case ImageDifference::IdListTag:
        return image.idListTags[d.bank][d.index];
    default:
        return image.searchData[d.bank][d.index];
    }
}

} // namespace

QString differenceValue(const MemoryImage &image, const ImageDifference &d)
{
    switch (d.kind) {
    case ImageDifference::PriorityChannel:
        // The integer kinds are printed as decimal text; every other kind returns the stored text.
        return QString::number(image.priorityChannels[d.bank]);
    case ImageDifference::ScanBankActive:
        return QString::number(image.scanBankActive[d.bank]);
    case ImageDifference::SearchBankActive:
        return QString::number(image.searchBankActive[d.bank]);
    default:
        return valueRef(image, d);
    }
}

QString diffLine(const ImageDifference &d, const MemoryImage &a, const MemoryImage &b)
{
    // Tabs inside values become spaces, so the line always keeps five tab-separated columns.
    auto quoted = [](QString v) { return quotedItem(v.replace(QLatin1Char('\t'), QLatin1Char(' '))); };
    const QChar tab(QLatin1Char('\t'));
    // The bank is printed 1-based. The channel column shows absolute() for channel differences and
    // "-" for anything else.
    return QString::number(d.bank + 1) + tab +
           (d.isChannel() ? QString::number(d.absolute()) : QStringLiteral("-")) + tab + d.fieldName() + tab +
           quoted(differenceValue(a, d)) + tab + quoted(differenceValue(b, d));
}

void applyDifference(MemoryImage &target, const MemoryImage &source, const ImageDifference &d)
{
    // Copies only the one value the difference names from source to target; everything else in
    // target is left as it was.
    switch (d.kind) {
    case ImageDifference::PriorityChannel:
        target.priorityChannels[d.bank] = source.priorityChannels[d.bank];
        return;
    case ImageDifference::ScanBankActive:
        target.scanBankActive[d.bank] = source.scanBankActive[d.bank];
        return;
    case ImageDifference::SearchBankActive:
        target.searchBankActive[d.bank] = source.searchBankActive[d.bank];
        return;
    default:
        valueRef(target, d) = valueRef(source, d);
    }
}

} // namespace korvel
