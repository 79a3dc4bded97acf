/*
 * Carries out the memory table's bank edits on the session's memory image: line clear, insert and
 * remove, cell delete, fills, channel shifting, sorting, duplicate search, tag justification and
 * data checks. Most edits first check the bank and derive the affected rows from the grid
 * selection through rowRange. Destructive ones ask confirm. Each calls changing() before its first
 * write. changing fires hooks.beforeChange only once per TableOps object, because m_changed is set
 * and never cleared here. Progress goes through the optional progress hook, and -1 ends the
 * display. Rows are channels 1..ChannelsPerBank, and cells are read as
 * channels[field][channel][bank].
 */
#include "tableops.h"

#include "core/columns.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/tablecheck.h"
#include "core/values.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace korvel {

namespace {

// Line break used in the prompter texts and in the lines written to dupl.txt.
const QString crlf = QStringLiteral("\r\n");

using ChannelRecord = std::array<QString, FieldCount>;

// A record holds every field from index 0 to FieldCount - 1, so sorting and packing move whole
// channels.
ChannelRecord takeRecord(const MemoryImage &image, int bank, int channel)
{
    ChannelRecord r;
    for (int f = 0; f < FieldCount; ++f)
        r[f] = image.channels[f][channel][bank];
    return r;
}

void putRecord(MemoryImage &image, int bank, int channel, const ChannelRecord &r)
{
    for (int f = 0; f < FieldCount; ++f)
        image.channels[f][channel][bank] = r[f];
}

// Copies all fields of one row onto another row within the same bank.
void copyChannel(MemoryImage &image, int bank, int from, int to)
{
    for (int f = 0; f < FieldCount; ++f)
        image.channels[f][to][bank] = image.channels[f][from][bank];
}

// The state a removed or inserted line leaves behind: "Empty" frequency, the rest blank.
void blankChannel(MemoryImage &image, int bank, int channel, const QString &filler)
{
    for (int f = 0; f < FieldCount; ++f)
        image.channels[f][channel][bank] = filler;
    image.channels[Frequency][channel][bank] = QStringLiteral("Empty");
}

bool validBank(int bank)
{
    // The dummy bank counts as valid here, unlike the trunk checks, which stop at ScannerBanks.
    return bank >= 0 && bank <= DummyBank;
}

} // namespace

TableOps::TableOps(Session &session, Hooks hooks)
    : m_session(session)
    , m_hooks(std::move(hooks))
{
}

// Grid columns are 1-based: column 1 is tableColumns()[0]. Column 0 or anything past the list
// gives -1, and callers skip it.
int TableOps::fieldForColumn(int column, int family)
{
    const QList<Field> cols = tableColumns(family);
    if (column < 1 || column > cols.size())
        return -1;
    return cols[column - 1];
}

int TableOps::centerPadding(int length)
{
    // (16 - length) / 2 with halves rounded to the even neighbour.
    return int(std::nearbyint((16 - length) / 2.0));
}

bool TableOps::confirm()
{
    // With expert mode set to 1, no question is asked.
    if (m_session.settings.expert == 1)
        return true;
    return m_session.prompter->ask(QStringLiteral(" "), QStringLiteral("Are you sure?"),
                                   Prompter::Yes | Prompter::No, Prompter::Icon::Question)
           == Prompter::Yes;
}

void TableOps::changing()
{
    // The hook fires only on the first change, so one snapshot covers every later edit made
    // through this object.
    if (m_changed)
        return;
    m_changed = true;
    if (m_hooks.beforeChange)
        m_hooks.beforeChange();
}

void TableOps::progress(int percent)
{
    if (m_hooks.progress)
        m_hooks.progress(percent);
}

// With wholeBankWhenSingle, a one-row selection stands for the whole bank. Otherwise the top and
// bottom rows are clamped into 1..ChannelsPerBank.
void TableOps::rowRange(const GridSelection &sel, int *first, int *last, bool wholeBankWhenSingle)
{
    // The selection may have been dragged upwards; work from its top row down.
    if (wholeBankWhenSingle && sel.rowCount() == 1) {
        *first = 1;
        *last = ChannelsPerBank;
        return;
    }
    *first = std::clamp(sel.topRow(), 1, ChannelsPerBank);
    *last = std::clamp(sel.bottomRow(), 1, ChannelsPerBank);
}

bool TableOps::clearLines(int bank, const GridSelection &sel)
{
    // The bank is checked before the question, so an invalid bank never prompts.
    if (!validBank(bank) || !confirm())
        return false;
    int first, last;
    rowRange(sel, &first, &last, false);
    changing();
    // Clearing leaves empty strings from Frequency onward, not the "Empty" marker that
    // blankChannel writes.
    for (int c = first; c <= last; ++c)
        for (int f = Frequency; f < FieldCount; ++f)
            m_session.image.channels[f][c][bank].clear();
    return true;
}

bool TableOps::insertLines(int bank, const GridSelection &sel)
{
    if (!validBank(bank))
        return false;
    int first, last;
    rowRange(sel, &first, &last, false);
    const int k = last - first + 1;
    MemoryImage &img = m_session.image;

    // Every line inserted pushes the bank's last channel out. Warn about the last one that
    // would be lost while holding a frequency (channel 100 when one line is inserted).
    for (int c = ChannelsPerBank; c >= std::max(first, ChannelsPerBank - k + 1); --c) {
        const QString &freq = img.channels[Frequency][c][bank];
        if (freq.isEmpty() || img.isEmptyChannel(bank, c))
            continue;
        const QString text = QStringLiteral("Channel ") + QString::number(absoluteChannel(bank, c))
                             + QStringLiteral(" contains data.") + crlf
                             + QStringLiteral("This data will be lost.") + crlf
                             + QStringLiteral("Continue?");
        if (m_session.prompter->ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No,
                                    Prompter::Icon::Critical)
            != Prompter::Yes)
            return false;
        // One Yes answers for every channel that would be lost.
        break;
    }

    changing();
    // Each pass shifts rows first..99 down by one, dropping row 100, and blanks row first. For
    // rows 5..7, k = 3, so old rows 5..97 end at 8..100.
    for (int n = 0; n < k; ++n) {
        for (int c = ChannelsPerBank; c > first; --c)
            copyChannel(img, bank, c - 1, c);
        // An inserted line gets " " in each field and "Empty" as its frequency.
        blankChannel(img, bank, first, QStringLiteral(" "));
    }
    return true;
}

bool TableOps::removeLines(int bank, const GridSelection &sel)
{
    if (!validBank(bank) || !confirm())
        return false;
    int first, last;
    rowRange(sel, &first, &last, false);
    const int k = last - first + 1;
    MemoryImage &img = m_session.image;
    changing();
    for (int n = 0; n < k; ++n) {
        // Each pass shifts the rows below first up by one and blanks the last row. After k passes
        // the selected lines are gone.
        for (int c = first; c < ChannelsPerBank; ++c)
            copyChannel(img, bank, c + 1, c);
        blankChannel(img, bank, ChannelsPerBank, QString());
    }
    return true;
}

bool TableOps::removeEmptyLines(int bank)
{
    if (!validBank(bank))
        return false;
    MemoryImage &img = m_session.image;
    // Channels with data move up in their order; every position after them ends up as an
    // "Empty" line. Comments stay on their rows.
    std::vector<ChannelRecord> kept;
    bool gap = false;
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        // The channel number itself serves as the progress percentage.
        progress(c);
        if (img.isEmptyChannel(bank, c))
            gap = true;
        else
            kept.push_back(takeRecord(img, bank, c));
    }
    // A bank without empty channels is left unchanged, and changing() is not called.
    if (!gap) {
        progress(-1);
        return false;
    }
    changing();
    // Channels with data are packed from row 1 in their old order, and the remaining rows are
    // blanked.
    int c = 1;
    for (const ChannelRecord &r : kept)
        putRecord(img, bank, c++, r);
    for (; c <= ChannelsPerBank; ++c)
        blankChannel(img, bank, c, QStringLiteral(" "));
    progress(-1);
    return true;
}

bool TableOps::deleteCells(int bank, const GridSelection &sel)
{
    if (!validBank(bank) || !confirm())
        return false;
    int first, last;
    rowRange(sel, &first, &last, false);
    const int family = m_session.settings.family();
    changing();
    for (int col = sel.leftColumn(); col <= sel.rightColumn(); ++col) {
        const int f = fieldForColumn(col, family);
        if (f < 0)
            continue;
        for (int c = first; c <= last; ++c)
            m_session.image.channels[f][c][bank].clear();
    }
    return true;
}

bool TableOps::clearLockedOut(int bank)
{
    if (!validBank(bank))
        return false;
    MemoryImage &img = m_session.image;
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        // Only the frequency of a locked-out channel is replaced with "Empty"; its other fields
        // stay.
        if (img.channels[Lockout][c][bank] == QLatin1String("1")) {
            changing();
            img.channels[Frequency][c][bank] = QStringLiteral("Empty");
        }
    }
    // Returns the object's change flag, which stays true after any earlier change made through it.
    return m_changed;
}

bool TableOps::fillDown(int bank, const GridSelection &sel)
{
    if (!validBank(bank))
        return false;
    int first, last;
    rowRange(sel, &first, &last, false);
    // Fewer than two rows leave nothing to fill.
    if (last <= first)
        return false;
    const int family = m_session.settings.family();
    changing();
    for (int col = sel.leftColumn(); col <= sel.rightColumn(); ++col) {
        const int f = fieldForColumn(col, family);
        if (f < 0)
            continue;
        auto &field = m_session.image.channels[f];
        // Each selected column copies the first row's value into the rows below it.
        for (int c = first + 1; c <= last; ++c)
            field[c][bank] = field[first][bank];
    }
    return true;
}

bool TableOps::fillSeries(int bank, const GridSelection &sel)
{
    // Only a selection of exactly column 2 is accepted, and the tag field is what gets written.
    if (!validBank(bank) || sel.leftColumn() != 2 || sel.rightColumn() != 2)
        return false;
    int first, last;
    rowRange(sel, &first, &last, false);
    if (last <= first)
        return false;
    QString text = m_session.image.channels[Tag][first][bank];
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    int digits = 0;
    // Up to six trailing ASCII digits count. For example, "UNIT 09" splits into "UNIT " and 9, so
    // the next rows read "UNIT 10" and "UNIT 11", and the leading zero is lost.
    while (digits < 6 && digits < text.size() && text[text.size() - 1 - digits].isDigit()
           && text[text.size() - 1 - digits].unicode() < 128)
        ++digits;
    // A tag without trailing digits cannot start a series.
    if (digits == 0)
        return false;
    const QString head = text.left(text.size() - digits);
    const qlonglong number = text.right(digits).toLongLong();
    changing();
    for (int c = first + 1; c <= last; ++c)
        m_session.image.channels[Tag][c][bank] = head + QString::number(number + (c - first));
    return true;
}

int TableOps::shiftChannel(int bank, const GridSelection &sel, bool up)
{
    if (!validBank(bank) || sel.rowCount() != 1)
        return 0;
    const int row = sel.anchorRow;
    // With up set, the anchor row swaps with the row after it; otherwise it swaps with the row
    // before it.
    const int other = up ? row + 1 : row - 1;
    if (other < 1 || other > ChannelsPerBank) {
        // Past either end the call beeps, changes nothing and returns 0. On success it returns the
        // row the channel moved to.
        m_session.prompter->beep();
        return 0;
    }
    changing();
    // The whole channel record travels; the comment stays on its row like everywhere else.
    MemoryImage &img = m_session.image;
    for (int f = Frequency; f < FieldCount; ++f)
        std::swap(img.channels[f][row][bank], img.channels[f][other][bank]);
    return other;
}

bool TableOps::edacsWarning(int bank)
{
    // Banks without a trunk type, such as the dummy bank, never warn.
    if (bank < 0 || bank >= ScannerBanks)
        return true;
    const QString type = m_session.image.trunkType[bank].trimmed();
    // Type 6 counts as EDACS always, and type 7 only while option6 is 0.
    const bool edacs = type == QLatin1String("6")
                       || (type == QLatin1String("7") && m_session.settings.option6 == 0);
    if (!edacs)
        return true;
    bool trunked = false;
    for (int c = 1; c <= ChannelsPerBank && !trunked; ++c)
        trunked = m_session.image.channels[Trunk][c][bank] == QLatin1String("1");
    // The warning needs at least one channel with Trunk set to "1".
    if (!trunked)
        return true;
    const QString text = QStringLiteral("WARNING:") + crlf
                         + QStringLiteral("This bank contains an EDACS trunk system!") + crlf
                         + QStringLiteral("Sorting this bank can cause problems.") + crlf
                         + QStringLiteral("Do you want to sort this bank anyway?");
    return m_session.prompter->ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No,
                                   Prompter::Icon::Critical)
           == Prompter::Yes;
}

bool TableOps::sortBank(int bank, const GridSelection &sel, bool ascending)
{
    if (!validBank(bank))
        return false;
    int first, last;
    // A one-row selection sorts the whole bank.
    rowRange(sel, &first, &last, true);
    if (!edacsWarning(bank))
        return false;

    struct Item
    {
        double value;
        ChannelRecord record;
    };
    MemoryImage &img = m_session.image;
    std::vector<Item> withData;
    std::vector<Item> empty;
    for (int c = first; c <= last; ++c) {
        // A frequency that parses to 0, including unparsable text, goes to the empty group.
        Item it{parseNumber(img.channels[Frequency][c][bank]), takeRecord(img, bank, c)};
        (it.value == 0.0 ? empty : withData).push_back(std::move(it));
    }
    progress(30);
    // Equal frequencies keep their order; channels with data fill the range from its first
    // row and the empty ones follow.
    std::stable_sort(withData.begin(), withData.end(), [ascending](const Item &a, const Item &b) {
        return ascending ? a.value < b.value : a.value > b.value;
    });
    progress(60);
    // changing() comes after the EDACS question, so answering No leaves the image and the hook
    // untouched.
    changing();
    int c = first;
    for (const Item &it : withData)
        putRecord(img, bank, c++, it.record);
    // Channels without a frequency follow the sorted ones in their original order.
    for (const Item &it : empty)
        putRecord(img, bank, c++, it.record);
    progress(100);
    progress(-1);
    return true;
}

int TableOps::findDuplicates(int bank, DuplicateScope scope,
                             const std::function<void(int bank, int channel)> &onFound)
{
    const MemoryImage &img = m_session.image;
    // dupl.txt is truncated at the start of every search. If it cannot be opened, the search still
    // runs and the writes are skipped.
    QFile file(m_session.paths.file(QStringLiteral("dupl.txt")));
    const bool fileOpen = file.open(QIODevice::WriteOnly | QIODevice::Truncate);

    // The channels compared, as (bank, channel) in absolute order.
    std::vector<std::pair<int, int>> list;
    if (scope == DuplicateScope::CurrentBank) {
        if (!validBank(bank))
            return 0;
        for (int c = 1; c <= ChannelsPerBank; ++c)
            list.emplace_back(bank, c);
    } else {
        // The other scopes compare banks 0..ScannerBanks-1 in absolute order.
        for (int b = 0; b < ScannerBanks; ++b)
            for (int c = 1; c <= ChannelsPerBank; ++c)
                list.emplace_back(b, c);
    }

    int found = 0;
    const int n = int(list.size());
    // Every pair i < j is tested once, so a frequency held by three channels gives three reports.
    for (int i = 0; i < n; ++i) {
        const auto [bi, ci] = list[i];
        if (img.isEmptyChannel(bi, ci))
            continue;
        const QString &fi = img.channels[Frequency][ci][bi];
        const QString &pi = img.channels[PlDpl][ci][bi];
        // The subtone scope skips channels whose PL/DPL parses to 0, and it needs an identical
        // PL/DPL text in the partner.
        if (scope == DuplicateScope::IncludingSubtone && parseInt(pi) == 0)
            continue;
        for (int j = i + 1; j < n; ++j) {
            const auto [bj, cj] = list[j];
            // Frequencies are compared as exact text, not as numbers.
            if (img.channels[Frequency][cj][bj] != fi)
                continue;
            if (scope == DuplicateScope::IncludingSubtone && img.channels[PlDpl][cj][bj] != pi)
                continue;
            ++found;
            const QString text = QStringLiteral("Duplicate Channel Found: ")
                                 + QString::number(absoluteChannel(bi, ci)) + QStringLiteral(" and ")
                                 + QString::number(absoluteChannel(bj, cj)) + QStringLiteral(" / ")
                                 + QStringLiteral("Frequency: ") + fi;
            if (fileOpen) {
                // Each line is flushed at once, so the file keeps every pair reported before a
                // Cancel.
                file.write((text + crlf).toLatin1());
                file.flush();
            }
            if (onFound)
                onFound(bj, cj);
            // Cancel stops the search and returns the pairs counted so far.
            if (m_session.prompter->ask(QString(), text, Prompter::Ok | Prompter::Cancel,
                                        Prompter::Icon::Information)
                == Prompter::Cancel)
                return found;
        }
    }
    if (found == 0)
        m_session.prompter->message(QStringLiteral("No duplicate channels found."), QString(),
                                    Prompter::Icon::Information);
    return found;
}

bool TableOps::removeDuplicates(int bank)
{
    if (!validBank(bank))
        return false;
    MemoryImage &img = m_session.image;
    // The first channel with a frequency is kept, and later channels in the bank with the same
    // text lose their frequency. No question is asked.
    for (int i = 1; i <= ChannelsPerBank; ++i) {
        if (img.isEmptyChannel(bank, i))
            continue;
        const QString fi = img.channels[Frequency][i][bank];
        for (int j = i + 1; j <= ChannelsPerBank; ++j) {
            if (img.channels[Frequency][j][bank] == fi) {
                changing();
                img.channels[Frequency][j][bank].clear();
            }
        }
    }
    return m_changed;
}

// The text is written back and changing() is called only when it differs. The result tells whether
// this call changed any tag.
bool TableOps::rewriteTags(int bank, const std::function<QString(const QString &)> &justify)
{
    if (!validBank(bank))
        return false;
    bool any = false;
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        QString &tag = m_session.image.channels[Tag][c][bank];
        const QString t = justify(tag);
        if (t != tag) {
            changing();
            tag = t;
            any = true;
        }
    }
    return any;
}

bool TableOps::centerTags(int bank)
{
    return rewriteTags(bank, [](const QString &tag) {
        // The tag is cut to 16 and trimmed. Unlike BankTables::centerTag, the padding rounds
        // halves to even: a 5-character tag gets 6 spaces here but 5 there.
        QString t = tag.left(16).trimmed();
        if (!t.isEmpty() && t.size() <= 15)
            t = QString(centerPadding(int(t.size())), QLatin1Char(' ')) + t;
        return t;
    });
}

bool TableOps::leftJustifyTags(int bank)
{
    return rewriteTags(bank, [](const QString &tag) {
        // Only a cut tag of 1..15 characters is trimmed; a full 16-character text is kept exactly
        // as it is.
        QString t = tag.left(16);
        if (!t.isEmpty() && t.size() <= 15)
            t = t.trimmed();
        return t;
    });
}

void TableOps::checkData(int bank, const GridSelection &sel)
{
    // The table is marked as changed before checkTable runs. The band plan check follows only when
    // option1 is 1.
    changing();
    checkTable(m_session.image, m_session.settings);
    if (m_session.settings.option1 == 1)
        bandplanCheckBank(bank, sel);
}

void TableOps::bandplanCheckBank(int bank, const GridSelection &sel)
{
    if (!validBank(bank))
        return;
    int first, last;
    // A one-row selection checks the whole bank.
    rowRange(sel, &first, &last, true);
    changing();
    bandplanCheck(m_session.image, m_session.settings, bank, first, last);
}

void TableOps::bandplanCheckAll()
{
    changing();
    bandplanCheckAllBanks(m_session.image, m_session.settings);
}

// Compares the display texts of the family's table columns for each channel of the banks, skipping
// channels that are empty in both images. Each differing column becomes one line, for example
// "Channel 205: Tag (empty) → POLICE".
QStringList TableOps::describeChanges(const MemoryImage &before, const MemoryImage &after, int firstBank,
                                     int lastBank, int family)
{
    QStringList lines;
    const QList<Field> columns = tableColumns(family);
    for (int b = firstBank; b <= lastBank; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            if (before.isEmptyChannel(b, c) && after.isEmptyChannel(b, c))
                continue;
            for (Field f : columns) {
                const QString was = displayText(f, before.at(b, c, f), family).trimmed();
                const QString now = displayText(f, after.at(b, c, f), family).trimmed();
                if (was == now)
                    continue;
                lines << QStringLiteral("Channel %1: %2 %3 \u2192 %4")
                             .arg(absoluteChannel(b, c))
                             .arg(columnTitle(f), was.isEmpty() ? QStringLiteral("(empty)") : was,
                                  now.isEmpty() ? QStringLiteral("(empty)") : now);
            }
        }
    return lines;
}

QString TableOps::changeReport(const QString &heading, const QStringList &lines, int maxLines)
{
    // With 25 lines and maxLines 20, the first 20 are shown, followed by "... and 5 more.".
    QStringList shown = lines.mid(0, maxLines);
    if (lines.size() > maxLines)
        shown << QStringLiteral("... and %1 more.").arg(lines.size() - maxLines);
    return heading + QStringLiteral("\r\n") + shown.join(QStringLiteral("\r\n"));
}

} // namespace korvel
