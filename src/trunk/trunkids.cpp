/*
 * Turns trunk IDs as typed into the form each trunk type's ID format allows, builds captions and
 * tag texts, and edits the rows of ID banks. IdWorkingCopy copies the 100 rows of each of ten
 * banks out of the memory image and back again. The row operations work on that copy, and
 * KeepExtras keeps each row's fifth field tied to its position while they run. idCopyItems and
 * applyIdCopy share one numbering of items, so an index picked from the list maps through slotOf
 * to the bank and entry that is changed.
 */
#include "trunkids.h"

#include "core/values.h"

#include <algorithm>

namespace korvel {

namespace {

bool startsWithI(const QString &t)
{
    return t.startsWith(QLatin1Char('i')) || t.startsWith(QLatin1Char('I'));
}

QString padLeft(const QString &t, int width)
{
    // With truncation off, longer text stays whole: padLeft("1234567", 6) keeps all seven
    // characters.
    return t.rightJustified(width, QLatin1Char('0'), false);
}

// "i"/"7" + the characters after the first, padded to five digits; above limit "00000".
QString individualCall(const QString &lead, const QString &t, int limit)
{
    // Only the characters after the lead are kept, so "i42" gives "00042" and then the caller's
    // lead is added, for example "700042".
    QString digits = padLeft(t.mid(1), 5);
    // A value above the limit, such as "i70000" with limit 65535, becomes the lead followed by
    // "00000".
    if (parseNumber(digits) > limit)
        digits = QStringLiteral("00000");
    return lead + digits;
}

QString motorola2(const QString &id)
{
    const double v = parseNumber(id);
    // Values from 65536 to 699999, or above 765535, become "0"; 700000 to 765535 is the span of
    // 7-led individual calls.
    if ((v > 65535 && v < 700000) || v > 765535)
        return QStringLiteral("0");
    const QString t = id.trimmed().left(6);
    // A "7" followed by up to three characters counts as a talk group, so "7123" is padded to
    // "007123" below.
    const bool talkGroup7 = t.startsWith(QLatin1Char('7')) && t.size() >= 1 && t.size() <= 4;
    // Individual calls start with "i", or with "7" when they are five or six characters long.
    if (startsWithI(t) || (!talkGroup7 && t.startsWith(QLatin1Char('7')))) {
        // For example, "71234" gives "701234" and "i5" gives "700005".
        if (t.size() >= 2 && t.size() <= 5)
            return individualCall(QStringLiteral("7"), t, 65535);
        // Six characters led by "i" change the lead to "7", so "i12345" becomes "712345"; six led
        // by "7", and a lone "i", come back unchanged.
        if (t.size() == 6 && startsWithI(t))
            return QLatin1Char('7') + t.mid(1);
        return t;
    }
    // All other IDs are zero-padded to six characters, so "123" becomes "000123".
    return padLeft(t, 6);
}

QString motorola1(const QString &id)
{
    if (parseNumber(id) > 65536)
        return QStringLiteral("0");
    // "i" plus one to four characters is padded to "i" and five digits, so "i7" becomes "i00007";
    // plain IDs pass through unchanged.
    if (startsWithI(id) && id.size() >= 2 && id.size() <= 5)
        return individualCall(QStringLiteral("i"), id, 65536);
    return id;
}

QString edacs(const QString &id)
{
    if (startsWithI(id)) {
        // EDACS individual calls use the limit 16383.
        if (id.size() >= 2 && id.size() <= 5)
            return individualCall(QStringLiteral("i"), id, 16383);
        return id;
    }
    const int dash = id.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        const double v = parseNumber(id);
        // A plain decimal ID that reads as 0 or above 2047 becomes "0".
        return v == 0 || v > 2047 ? QStringLiteral("0") : id;
    }
    // Agency-fleet-subfleet: AA-FFS.
    const int p = dash + 1;
    QString t = id;
    // p is the dash's index plus one, which is the length of the agency with its dash; more than
    // three agency characters gives an empty result.
    if (p > 4)
        return QString();
    // The agency is brought to two digits: three digits lose the first, one digit gains a leading
    // "0" and none gains "00", so afterwards the dash sits at index 2.
    if (p == 4)
        t = t.mid(1);
    else if (p == 2)
        t.prepend(QLatin1Char('0'));
    else if (p == 1)
        t.prepend(QStringLiteral("00"));
    // An agency above 15 is clamped, so "20-031" becomes "15-031".
    if (parseInt(t.left(2)) > 15)
        t.replace(0, 2, QStringLiteral("15"));
    t = t.left(6);
    // A single fleet digit gains a leading zero, so "03-1" becomes "03-01".
    if (t.size() == 4)
        t.insert(3, QLatin1Char('0'));
    // Fleet values above 15 and subfleet values above 7 are clamped; "3-175" becomes "03-175" and
    // then "03-155".
    if (t.size() >= 5 && parseInt(t.mid(3, 2)) > 15)
        t.replace(3, 2, QStringLiteral("15"));
    if (t.size() >= 6 && parseInt(t.mid(5, 1)) > 7)
        t.replace(5, 1, QStringLiteral("7"));
    if (t == QLatin1String("00----"))
        return QString();
    return t;
}

QString ltr(const QString &id)
{
    // An ID that reads as zero becomes "0".
    if (parseNumber(id) == 0)
        return QStringLiteral("0");
    QString t = id.left(6);
    // Short IDs get a prefix that brings them to six characters: "5" becomes "001005" and "123"
    // becomes "001123".
    static const char *const pads[6] = {"", "00100", "0010", "001", "00", "0"};
    if (t.size() < 6)
        t.prepend(QLatin1String(pads[t.size()]));
    // Each field is clamped in turn: area to 0–1, home repeater to 01–20 and user to at most 254,
    // so "930300" becomes "120254".
    if (parseInt(t.mid(0, 1)) > 1)
        t.replace(0, 1, QStringLiteral("1"));
    if (parseInt(t.mid(1, 1)) > 2)
        t.replace(1, 1, QStringLiteral("2"));
    const int home = parseInt(t.mid(1, 2));
    if (home < 1)
        t.replace(1, 2, QStringLiteral("01"));
    else if (home > 20)
        t.replace(1, 2, QStringLiteral("20"));
    if (parseInt(t.mid(3, 3)) > 254)
        t.replace(3, 3, QStringLiteral("254"));
    return t;
}

} // namespace

IdFormat idFormatOf(const QString &trunkType)
{
    // Types 1, 3, 4 and 5 share the Motorola 2 format; any number not listed, including 9, has no
    // format, and its IDs pass through unchanged.
    switch (parseInt(trunkType)) {
    case 1:
    case 3:
    case 4:
    case 5:
        return IdFormat::Motorola2;
    case 2:
        return IdFormat::Motorola1;
    case 6:
    case 7:
        return IdFormat::Edacs;
    case 8:
        return IdFormat::Ltr;
    default:
        return IdFormat::None;
    }
}

QString normaliseTrunkId(const QString &id, const QString &trunkType)
{
    // Empty IDs stay empty whatever the type.
    if (id.isEmpty())
        return id;
    switch (idFormatOf(trunkType)) {
    case IdFormat::Motorola2:
        return motorola2(id);
    case IdFormat::Motorola1:
        return motorola1(id);
    case IdFormat::Edacs:
        return edacs(id);
    case IdFormat::Ltr:
        return ltr(id);
    case IdFormat::None:
        break;
    }
    return id;
}

QString normaliseTrunkIdForGrid(const QString &id, const QString &trunkType)
{
    // Characters at or above 128 become spaces before normalising, and an ID that is empty after
    // trimming stays empty.
    QString t = id.trimmed();
    for (QChar &c : t)
        if (c.unicode() >= 128)
            c = QLatin1Char(' ');
    if (t.isEmpty())
        return t;
    return normaliseTrunkId(t, trunkType);
}

QString trunkCaption(const QString &trunkType)
{
    switch (parseInt(trunkType)) {
    case 1:
    case 3:
    case 4:
    case 5:
        return QStringLiteral("Motorola Type 2");
    case 2:
        return QStringLiteral("Motorola Type 1");
    case 6:
    case 7:
    // Type 9 shares the Edacs caption with types 6 and 7.
    case 9:
        return QStringLiteral("Edacs");
    case 8:
        return QStringLiteral("LT");
    default:
        return QString();
    }
}

QString idFormatCaption(const QString &trunkType)
{
    switch (parseInt(trunkType)) {
    case 1:
    case 3:
    case 4:
    case 5:
        return QStringLiteral("ID: 00000-65535     ICALL = 7----- OR i-----");
    case 2:
        return QStringLiteral("ID: NNN-XX      ICALL = i-----");
    case 6:
    case 7:
    case 9:
        return QStringLiteral("AFS: AA-FFS where  AA= Agency (00-15)  FF= Fleet (00-15)  S= Subfleet (0-7) or "
                              "decimal (0-2047)  ICALL= i-----");
    case 8:
        return QStringLiteral(
            "AHHUUU where  A= Area Code (0-1)  HH= Home Repeater (01-20)  UUU = User ID (000-254)");
    default:
        return QString();
    }
}

QString rowLabel(int row)
{
    // Rows are one-based: row 1 gives "1-1", row 10 gives "1-10" and row 11 gives "2-1".
    return QStringLiteral("%1-%2").arg((row - 1) / 10 + 1).arg((row - 1) % 10 + 1);
}

QString centreTag(const QString &tag)
{
    // Tags of 16 characters fill the width and, like empty tags, come back without padding.
    // Shorter ones get (16 − n) / 2 leading spaces, so a four-character tag gets six.
    const QString t = tag.trimmed().left(16);
    if (t.isEmpty() || t.size() > 15)
        return t;
    return QString((16 - t.size()) / 2, QLatin1Char(' ')) + t;
}

QString alignTagLeft(const QString &tag)
{
    // Cutting to 16 characters before trimming also drops the leading spaces that centreTag added.
    return tag.left(16).trimmed();
}

QString defaultListTag(int bank, int list)
{
    return QStringLiteral("Bank %1 List %2").arg(bank).arg(list);
}

void IdWorkingCopy::load(const MemoryImage &image)
{
    for (int b = 0; b < 10; ++b)
        for (int row = 1; row <= 100; ++row) {
            // entryOfRow maps each one-based grid row to its entry index; store uses the same
            // mapping, so every row goes back to the entry it came from.
            const auto &e = image.idEntries[b][entryOfRow(row)];
            m_banks[b][row - 1] = IdRow{e[0], e[1], e[2], e[3], e[4]};
        }
}

void IdWorkingCopy::store(MemoryImage &image) const
{
    for (int b = 0; b < 10; ++b)
        for (int row = 1; row <= 100; ++row) {
            const IdRow &r = m_banks[b][row - 1];
            auto &e = image.idEntries[b][entryOfRow(row)];
            e[0] = r.id;
            e[1] = r.tag;
            e[2] = r.record;
            e[3] = r.beep;
            e[4] = r.extra;
        }
}

namespace {

// Row operations move the four columns the grid shows; the fifth field stays with its row.
struct KeepExtras
{
    // Saves the fifth field of all 100 rows by position; the destructor writes them back when the
    // calling function returns, after the rows have moved.
    explicit KeepExtras(IdBankRows &rows) : rows(rows)
    {
        for (int r = 0; r < 100; ++r)
            extras[r] = rows[r].extra;
    }
    ~KeepExtras()
    {
        for (int r = 0; r < 100; ++r)
            rows[r].extra = extras[r];
    }
    IdBankRows &rows;
    std::array<QString, 100> extras;
};

} // namespace

void sortIdRows(IdBankRows &rows, IdSort how)
{
    KeepExtras keep(rows);
    // Puts non-empty IDs before empty ones and treats two of the same kind as equal, so the stable
    // second pass keeps the first pass's order within each kind.
    auto emptyLast = [](const IdRow &a, const IdRow &b) {
        return !a.id.trimmed().isEmpty() && b.id.trimmed().isEmpty();
    };
    switch (how) {
    case IdSort::IdAscending:
        std::stable_sort(rows.begin(), rows.end(),
                         [](const IdRow &a, const IdRow &b) { return parseNumber(a.id) < parseNumber(b.id); });
        std::stable_sort(rows.begin(), rows.end(), emptyLast);
        break;
    case IdSort::IdDescending:
        std::stable_sort(rows.begin(), rows.end(),
                         [](const IdRow &a, const IdRow &b) { return parseNumber(a.id) > parseNumber(b.id); });
        // Descending sorts skip the empty-last pass.
        break;
    case IdSort::TagAscending:
        // Tags are compared as QString values, by code unit, so case matters.
        std::stable_sort(rows.begin(), rows.end(), [](const IdRow &a, const IdRow &b) { return a.tag < b.tag; });
        std::stable_sort(rows.begin(), rows.end(), emptyLast);
        break;
    case IdSort::TagDescending:
        std::stable_sort(rows.begin(), rows.end(), [](const IdRow &a, const IdRow &b) { return a.tag > b.tag; });
        break;
    }
}

void insertIdRow(IdBankRows &rows, int i)
{
    // An index outside 0 to 99 leaves the rows unchanged.
    if (i < 0 || i > 99)
        return;
    KeepExtras keep(rows);
    // Rows i to 98 move down by one; row 99 is lost and row i becomes empty.
    for (int r = 99; r > i; --r)
        rows[r] = rows[r - 1];
    rows[i] = IdRow{};
}

void removeIdRow(IdBankRows &rows, int i)
{
    if (i < 0 || i > 99)
        return;
    KeepExtras keep(rows);
    // Rows after i move up by one, and row 99 becomes empty.
    for (int r = i; r < 99; ++r)
        rows[r] = rows[r + 1];
    rows[99] = IdRow{};
}

void swapIdRows(IdBankRows &rows, int a, int b)
{
    if (a < 0 || a > 99 || b < 0 || b > 99)
        return;
    // The fifth fields stay in place, so only the four grid columns change places.
    KeepExtras keep(rows);
    std::swap(rows[a], rows[b]);
}

void replaceInTags(IdBankRows &rows, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return;
    for (IdRow &r : rows) {
        // Only the first case-sensitive match in each tag is replaced, and the result is cut to 16
        // characters.
        const int at = r.tag.indexOf(find, 0, Qt::CaseSensitive);
        if (at >= 0)
            r.tag = r.tag.replace(at, find.size(), replacement).left(16);
    }
}

// ---------------------------------------------------------------- the ID copy dialog

namespace {

QString idItemText(const MemoryImage &image, int bank, int entry)
{
    const auto &e = image.idEntries[bank][entry];
    // Entry 23 reads "3 - 3 : " followed by the entry's ID, " - " and its tag.
    return QStringLiteral("%1 - %2 : %3 - %4").arg(entry / 10 + 1).arg(entry % 10).arg(e[0], e[1]);
}

struct Slot
{
    int bank;
    int index; // entry (IDs) or list (lists)
};

Slot slotOf(int bank, IdCopyUnit unit, IdCopyScope scope, int item)
{
    // In the active bank, the item index is the entry or list index itself. Across all banks it
    // combines bank and position, so ID item 257 is bank 2, entry 57, and list item 34 is bank 3,
    // list 4.
    if (scope == IdCopyScope::ActiveBank)
        return {bank, item};
    return unit == IdCopyUnit::Ids ? Slot{item / 100, item % 100} : Slot{item / 10, item % 10};
}

void copyEntry(MemoryImage &image, Slot from, Slot to)
{
    // Only the first two fields, ID and tag, are copied; the other fields stay with the target
    // entry.
    for (int f = 0; f < 2; ++f)
        image.idEntries[to.bank][to.index][f] = image.idEntries[from.bank][from.index][f];
}

void clearEntry(MemoryImage &image, Slot s)
{
    for (int f = 0; f < 2; ++f)
        image.idEntries[s.bank][s.index][f].clear();
}

} // namespace

QStringList idCopyItems(const MemoryImage &image, int bank, IdCopyUnit unit, IdCopyScope scope)
{
    QStringList items;
    if (unit == IdCopyUnit::Ids) {
        if (scope == IdCopyScope::ActiveBank) {
            // The active bank offers 110 entries, while the all-banks list shows 100 per bank.
            for (int e = 0; e < 110; ++e)
                items << idItemText(image, bank, e);
        } else {
            for (int b = 0; b < 10; ++b)
                for (int e = 0; e < 100; ++e)
                    items << QStringLiteral("Bank %1: ").arg(b + 1) + idItemText(image, b, e);
        }
    } else if (scope == IdCopyScope::ActiveBank) {
        for (int l = 0; l < 10; ++l)
            items << QStringLiteral("%1: ").arg(l + 1) + image.idListTags[bank][l];
        // The eleventh list tag is offered as "Dummy".
        items << QStringLiteral("Dummy: ") + image.idListTags[bank][10];
    } else {
        for (int b = 0; b < 10; ++b)
            for (int l = 0; l < 10; ++l)
                items << QStringLiteral("Bank %1: ").arg(b + 1) + image.idListTags[b][l];
    }
    return items;
}

bool applyIdCopy(MemoryImage &image, int bank, IdCopyUnit unit, IdCopyScope scope, IdCopyOp op, int from, int to)
{
    // The item count is rebuilt here, so from and to are checked against the same list the dialog
    // showed.
    const int count = idCopyItems(image, bank, unit, scope).size();
    // Equal, negative or out-of-range picks change nothing and return false.
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return false;
    const Slot a = slotOf(bank, unit, scope, from);
    const Slot b = slotOf(bank, unit, scope, to);
    // Entry 110 in the first slot's bank serves as scratch space for swaps; idCopyItems never
    // lists it.
    const Slot scratch{a.bank, 110};
    auto one = [&](Slot x, Slot y) {
        switch (op) {
        case IdCopyOp::Copy:
            copyEntry(image, x, y);
            break;
        case IdCopyOp::Move:
            copyEntry(image, x, y);
            clearEntry(image, x);
            break;
        case IdCopyOp::Swap:
            // Swap order: the target goes to scratch, the source goes to the target, then scratch
            // goes to the source.
            copyEntry(image, y, scratch);
            copyEntry(image, x, y);
            copyEntry(image, scratch, x);
            break;
        }
    };
    if (unit == IdCopyUnit::Ids) {
        one(a, b);
        return true;
    }
    // A list covers ten consecutive entries, so list 3 is entries 30 to 39 and the Dummy list,
    // index 10, is entries 100 to 109.
    for (int p = 0; p < 10; ++p)
        one(Slot{a.bank, a.index * 10 + p}, Slot{b.bank, b.index * 10 + p});
    QString &tagA = image.idListTags[a.bank][a.index];
    QString &tagB = image.idListTags[b.bank][b.index];
    switch (op) {
    case IdCopyOp::Copy:
        tagB = tagA;
        break;
    case IdCopyOp::Move:
        tagB = tagA;
        // A moved list leaves its old tag as a single space.
        tagA = QStringLiteral(" ");
        break;
    case IdCopyOp::Swap:
        std::swap(tagA, tagB);
        break;
    }
    return true;
}

} // namespace korvel
