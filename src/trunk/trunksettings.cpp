/*
 * Translates between a bank's stored trunk settings text and the dialog's TrunkForm. loadTrunkForm
 * reads trunkType and trunkSystemSettings into list indexes and flags, and the type's frame
 * decides which fields it reads. storeTrunkForm writes them back by type code. For type 2 it
 * normalises the fleet-map blocks, and for types 4 and 5 it clamps and defaults the base
 * frequency, step and offset. The "All" setters and clearTrunkBank write the same field positions
 * across the ten banks. Small helpers convert between "1"/"0" and bool, and between stored text
 * and list index.
 */
#include "trunksettings.h"

#include "core/values.h"

#include <algorithm>

namespace korvel {

namespace {

QString bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Only the exact text "1" counts as on, so "2", " 1" or an empty field all load as off.
bool isOn(const QString &v)
{
    return v == QLatin1String("1");
}

// A stored list index, or -1 when it is not one of the list's count entries.
int listIndex(const QString &v, int count)
{
    // Example with count 5: " 3" gives 3, "5" gives -1, and text that is not a whole number gives
    // -1.
    bool ok = false;
    const int i = v.trimmed().toInt(&ok);
    return ok && i >= 0 && i < count ? i : -1;
}

// Clamps before formatting with four decimals, so 600 with the range 406..512 gives "512.0000".
QString clampText(double v, double low, double high)
{
    return QString::number(std::clamp(v, low, high), 'f', 4);
}

} // namespace

// Codes 0 and 9, and any value outside 1..9, show no settings frame.
TrunkFrame trunkFrameOf(int type)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
        return TrunkFrame::Motorola;
    case 4:
    case 5:
        return TrunkFrame::BandPlan;
    case 6:
    case 7:
        return TrunkFrame::Edacs;
    case 8:
        return TrunkFrame::Ltr;
    default:
        return TrunkFrame::None;
    }
}

const QStringList &trunkTypeCaptions()
{
    static const QStringList captions{
        QStringLiteral("Unknown"),       QStringLiteral("Motorola Type 2 - 800 MHz"),
        QStringLiteral("Motorola Type 1 "), QStringLiteral("Motorola Type 2 - 900 MHz"),
        QStringLiteral("Motorola Type 2 - UHF"), QStringLiteral("Motorola Type 2 - VHF"),
        QStringLiteral("Edacs Wide"),    QStringLiteral("Edacs Narrow"),
        QStringLiteral("LT"),            QStringLiteral("Edacs SCT")};
    return captions;
}

// Family 1 gets the eight-entry list, and every other family value gets the two-entry list.
QStringList trunkDelayCaptions(int family)
{
    if (family == 1)
        return {QStringLiteral("None"), QStringLiteral("1"),   QStringLiteral("2"),  QStringLiteral("4"),
                QStringLiteral("Inf."), QStringLiteral("-2"),  QStringLiteral("-5"), QStringLiteral("-10")};
    return {QStringLiteral("None"), QStringLiteral("2")};
}

std::array<QString, 8> fleetMapBlocks(const MemoryImage &image, int bank, int fleetMap)
{
    std::array<QString, 8> blocks;
    // Codes 1..16 take preset row fleetMap - 1, so code 3 shows preset index 2. Codes 0 and 17,
    // and -1, show row 0 of the bank settings table instead.
    for (int k = 0; k < 8; ++k)
        blocks[k] = fleetMap >= 1 && fleetMap <= 16 ? QString::number(fleetMapPresets()[fleetMap - 1][k])
                                                    : image.trunkBankSettings[bank][0][k];
    return blocks;
}

QString formatBaseFrequency(const QString &text)
{
    return formatFrequency44(text);
}

QString formatBaseStep(const QString &text)
{
    const double v = parseNumber(text);
    // Width 6 with zero padding and two decimals: 12.5 gives "012.50" and 100 gives "100.00".
    return QStringLiteral("%1").arg(v, 6, 'f', 2, QLatin1Char('0'));
}

// The image is not const because the family-0 delay rewrite below changes the stored field before
// the form reads it.
TrunkForm loadTrunkForm(MemoryImage &image, int bank, int family)
{
    TrunkForm f;
    // Clamped into 0..9 so the frame switch and the type tests always see a code in range; for
    // example, 12 loads as 9.
    f.type = std::clamp(parseInt(image.trunkType[bank]), 0, 9);
    auto &s = image.trunkSystemSettings[bank];
    // The BC250D family knows one delay: on a Motorola 800/900 MHz or Type 1 bank (types 1..3)
    // every stored delay above 0 is that one (index 1); other types keep what they hold.
    if (family == 0 && f.type >= 1 && f.type <= 3 && parseNumber(s[5]) > 0)
        s[5] = QStringLiteral("1");
    // The delay index is checked against the family's own list. On family 0, a stored "5" lies
    // beyond the two entries and loads as -1.
    const int delays = int(trunkDelayCaptions(family).size());
    f.delay = listIndex(s[5], delays);
    f.record = isOn(s[6]);
    f.activityId = isOn(s[8]);
    f.iCall = listIndex(s[4], 3);
    switch (trunkFrameOf(f.type)) {
    case TrunkFrame::Motorola:
        f.statusBit = isOn(s[1]);
        f.endCode = listIndex(s[2], 2);
        // Type 3 reads field 0 as a flag, where "1" or "5" both mean control channel only, and
        // leaves plan at -1. Types 1 and 2 read field 0 as a plan index.
        if (f.type == 3)
            f.controlOnly = isOn(s[0]) || s[0] == QLatin1String("5");
        else
            f.plan = listIndex(s[0], 5);
        if (f.type == 2) {
            f.fleetMap = listIndex(s[7], 18);
            f.blocks = fleetMapBlocks(image, bank, f.fleetMap);
        }
        break;
    case TrunkFrame::BandPlan:
        f.statusBit = isOn(s[1]);
        f.endCode = listIndex(s[2], 2);
        // Base rows are copied as stored; their clamps and defaults apply only in storeTrunkForm.
        for (int j = 0; j < 3; ++j)
            f.bases[j] = BaseConfig{image.trunkBankSettings[bank][j][0], image.trunkBankSettings[bank][j][1],
                                    image.trunkBankSettings[bank][j][2]};
        break;
    case TrunkFrame::Edacs:
        f.idFormat = listIndex(s[1], 2);
        f.emergency = isOn(s[9]);
        break;
    case TrunkFrame::Ltr:
    case TrunkFrame::None:
        break;
    }
    return f;
}

void storeTrunkForm(MemoryImage &image, int bank, const TrunkForm &f)
{
    auto &s = image.trunkSystemSettings[bank];
    auto &rows = image.trunkBankSettings[bank];
    // The type is written for every code, so types 0 and 9 end here with their other fields
    // untouched.
    const QString type = QString::number(f.type);
    image.trunkType[bank] = type;
    auto common = [&] {
        s[5] = QString::number(f.delay);
        s[6] = bit(f.record);
        s[8] = bit(f.activityId);
    };
    switch (f.type) {
    case 1:
    case 2:
    case 3: {
        common();
        s[4] = QString::number(f.iCall);
        s[1] = bit(f.statusBit);
        s[2] = QString::number(f.endCode);
        // Type 3 keeps only the flag in field 0, so any plan index in the form is not stored.
        s[0] = f.type == 3 ? bit(f.controlOnly) : QString::number(f.plan);
        if (f.type != 2)
            break; // the fleet map and its blocks belong to Type 1 only
        s[7] = QString::number(f.fleetMap);
        // The blocks are normalised on a copy, in a fixed order, and code() reads that copy, so
        // each rule sees the changes of the rules before it. A 14 in block 0 makes all eight 14. A
        // 12 in an even block makes its odd partner 12. A 13 in block 0 or 4 fills the three
        // blocks after it. Finally, any code above 14 becomes 14. Example: 13, 5, 5, 5, 12, 0, 20,
        // 1 becomes 13, 13, 13, 13, 12, 12, 14, 1.
        std::array<QString, 8> b = f.blocks;
        auto code = [&](int k) { return parseInt(b[k]); };
        if (code(0) == 14)
            b.fill(QStringLiteral("14"));
        for (int k = 0; k < 8; k += 2)
            if (code(k) == 12)
                b[k + 1] = QStringLiteral("12");
        if (code(0) == 13)
            for (int k = 1; k <= 3; ++k)
                b[k] = QStringLiteral("13");
        if (code(4) == 13)
            for (int k = 5; k <= 7; ++k)
                b[k] = QStringLiteral("13");
        for (int k = 0; k < 8; ++k) {
            if (code(k) > 14)
                b[k] = QStringLiteral("14");
            rows[0][k] = b[k];
        }
        break;
    }
    case 4:
    case 5: {
        common();
        s[4] = QString::number(f.iCall);
        s[1] = bit(f.statusBit);
        s[2] = QString::number(f.endCode);
        std::array<BaseConfig, 3> bases = f.bases;
        // An unset second base also clears the third base's frequency, so the third then loses its
        // step and offset below.
        if (parseNumber(bases[1].frequency) == 0)
            bases[2].frequency.clear();
        // Type 5 clamps the base to 136..174 MHz; type 4 clamps it to 406..512 MHz.
        const double low = f.type == 5 ? 136 : 406;
        const double high = f.type == 5 ? 174 : 512;
        for (int j = 0; j < 3; ++j) {
            BaseConfig &c = bases[j];
            const double freq = parseNumber(c.frequency);
            if (freq > 0) {
                c.frequency = formatBaseFrequency(clampText(freq, low, high));
            } else {
                // Without a base frequency, the step and offset are cleared, so neither default
                // below applies.
                c.step.clear();
                c.offset.clear();
            }
            double step = parseNumber(c.step);
            // A base without a step gets 12.5 kHz, and steps above 100 are capped at 100 before
            // the NNN.NN formatting.
            if (freq > 0 && step == 0) {
                c.step = QStringLiteral("12.5");
                step = 12.5;
            }
            if (step > 100) {
                c.step = QStringLiteral("100");
                step = 100;
            }
            if (step > 0)
                c.step = formatBaseStep(c.step);
            // A configured base with a zero offset gets 380. Any positive offset is clamped to
            // 380..758, so 900 becomes 758 and 100 becomes 380. Negative offset text is left as it
            // is.
            const int offset = parseInt(c.offset);
            if (freq > 0 && step > 0 && offset == 0)
                c.offset = QStringLiteral("380");
            else if (offset > 0)
                c.offset = QString::number(std::clamp(offset, 380, 758));
            rows[j][0] = c.frequency;
            rows[j][1] = c.step;
            rows[j][2] = c.offset;
        }
        break;
    }
    case 6:
    case 7:
        common();
        s[4] = QString::number(f.iCall);
        // An index of -1 (nothing selected) leaves the stored ID format as it was.
        if (f.idFormat >= 0)
            s[1] = QString::number(f.idFormat);
        s[9] = bit(f.emergency);
        break;
    // Type 8 stores only the delay, record and activity ID fields.
    case 8:
        common();
        break;
    default:
        break;
    }
}

void setDelayForAllBanks(MemoryImage &image, int delayIndex)
{
    for (int b = 0; b < 10; ++b)
        image.trunkSystemSettings[b][5] = QString::number(delayIndex);
}

void setICallForAllBanks(MemoryImage &image, int iCallIndex)
{
    for (int b = 0; b < 10; ++b)
        image.trunkSystemSettings[b][4] = QString::number(iCallIndex);
}

void setEndCodeForAllBanks(MemoryImage &image, int endCodeIndex)
{
    for (int b = 0; b < 10; ++b)
        image.trunkSystemSettings[b][2] = QString::number(endCodeIndex);
}

void setEdacsFormatForAllBanks(MemoryImage &image, int formatIndex)
{
    for (int b = 0; b < 10; ++b) {
        const int t = parseInt(image.trunkType[b]);
        // Only banks of type 6 or 7 are changed; on every other bank, field 1 keeps its value.
        if (t == 6 || t == 7)
            image.trunkSystemSettings[b][1] = QString::number(formatIndex);
    }
}

void clearTrunkBank(MemoryImage &image, int bank)
{
    for (int f = 0; f <= 7; ++f)
        image.trunkSystemSettings[bank][f].clear();
    for (auto &row : image.trunkBankSettings[bank])
        for (QString &v : row)
            v.clear();
}

} // namespace korvel
