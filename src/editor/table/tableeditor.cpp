/*
 * Holds the editing rules for one bank's grid: the selection, typed keys, option cycling,
 * clipboard text and the transfer between the BankTexts cells and the session's memory image.
 * redraw() loads the current bank into the cells. The edit methods change only the cells and mark
 * the session modified, and commit() writes every cell of the shown bank back into the image as
 * codes. m_typing is the shared state that decides whether a key appends to the current cell or
 * replaces it; moving the anchor, Enter, redraw and text-box entry clear it. The grid selection is
 * 1-based, and selectedRows/selectedColumns turn it into 0-based cell indexes, dropping header and
 * out-of-range positions.
 */
#include "tableeditor.h"

#include "clipboardtext.h"
#include "editor/editing/defaultdata.h"
#include "frequencyentry.h"
#include "textfilter.h"

#include "core/columns.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/values.h"

#include <cmath>

namespace korvel {

namespace {
// Enter in a Tag cell, leaving a typed Tag cell, the text box and paste all cut tags to this
// length.
constexpr int TagLimit = 16;
// Comments from the strip are cut to this many characters; the text box's key filter uses it for
// every column other than Tag and Frequency.
constexpr int CommentLimit = 40;
// Typing refuses further keys once the Frequency text is longer than this, so a cell reaches at
// most 10 characters.
constexpr int CellFrequencyLimit = 9;
} // namespace

TableEditor::TableEditor(Session &session, BankTexts &texts) : m_session(session), m_texts(texts) {}

// Maps a 0-based data column, through its field, to its editor kind; any field not listed gets a
// plain text editor.
ColumnKind TableEditor::kindOf(int column) const
{
    switch (m_texts.fieldAt(column)) {
    case Trunk:
    case Record:
    case Beep:
    case Lockout:
    case Attenuator:
        return ColumnKind::OnOff;
    case Mode:
        return ColumnKind::Mode;
    case Step:
    case PlDpl:
    case DelayTime:
        return ColumnKind::List;
    default:
        return ColumnKind::Text;
    }
}

// Only a change of the anchor ends typing; extending the selection from the same anchor keeps
// m_typing, so further keys still append to the same cell.
void TableEditor::setSelection(const GridSelection &selection)
{
    if (selection.anchorRow != m_selection.anchorRow || selection.anchorColumn != m_selection.anchorColumn) {
        // Leaving a tag typed without Enter still keeps it within the scanner's 16 characters.
        if (m_typing && m_texts.fieldAt(currentColumn()) == Tag) {
            // currentRow() and currentColumn() still name the old anchor here, because m_selection
            // is replaced only at the end.
            const QString typed = m_texts.text(currentRow(), currentColumn());
            if (typed.size() > TagLimit)
                m_texts.setText(currentRow(), currentColumn(), typed.left(TagLimit));
        }
        m_typing = false;
    }
    m_selection = selection;
}

// Example: grid rows 0 to 3 give 0, 1, 2, because header row 0 is dropped and each grid row is
// shifted down by one.
QList<int> TableEditor::selectedRows() const
{
    QList<int> rows;
    for (int r = m_selection.topRow(); r <= m_selection.bottomRow(); ++r)
        if (r >= 1 && r <= ChannelsPerBank)
            rows << r - 1;
    return rows;
}

// Same conversion as selectedRows, bounded by the number of data columns in the cells.
QList<int> TableEditor::selectedColumns() const
{
    QList<int> cols;
    for (int c = m_selection.leftColumn(); c <= m_selection.rightColumn(); ++c)
        if (c >= 1 && c <= m_texts.dataColumnCount())
            cols << c - 1;
    return cols;
}

// Writes all ChannelsPerBank rows and every data column, not only edited cells, so the image's
// bank ends up equal to the grid.
bool TableEditor::commit()
{
    const int bank = m_session.currentBank;
    // A current bank outside 0..DummyBank refuses the whole commit; without a prompter it fails
    // without beep or message.
    if (bank < 0 || bank > DummyBank) {
        if (m_session.prompter) {
            m_session.prompter->beep();
            m_session.prompter->message(QStringLiteral("Create error, click tabs and try again."));
        }
        return false;
    }
    // The grid's texts belong to the bank it shows, whatever else has moved meanwhile.
    const int shown = m_texts.bank();
    MemoryImage &image = m_session.image;
    const int family = m_texts.family();
    // zero == 1 is the setting for showing frequencies without leading zeros, passed on to the
    // formatting.
    const bool hideZeros = m_session.settings.zero == 1;
    for (int r = 0; r < ChannelsPerBank; ++r) {
        const int channel = r + 1;
        for (int c = 0; c < m_texts.dataColumnCount(); ++c) {
            const Field f = m_texts.fieldAt(c);
            const QString text = m_texts.text(r, c);
            QString code;
            // Blank or zero stores "0", and an integer part above 1300 stores "1300": "1301.2"
            // becomes "1300", but "1300.5" has floor 1300 and is formatted normally.
            if (f == Frequency) {
                const double v = parseNumber(text);
                if (text.trimmed().isEmpty() || v == 0)
                    code = QStringLiteral("0");
                else if (std::floor(v) > 1300) // as on entry: the integer part decides
                    code = QStringLiteral("1300");
                else
                    code = formatFrequency(text.trimmed(), hideZeros);
            } else {
                // Every other field goes from its display text to its stored code for the bank's
                // family.
                code = codeFromDisplay(f, text, family);
            }
            image.at(shown, channel, f) = code;
        }
        // Comments are indexed channel first and bank second, the reverse of image.at(bank,
        // channel, field).
        image.comments[channel][shown] = m_texts.comment(r);
    }
    // With option9 set to 1, the easy tag list is rebuilt from the image just committed.
    if (m_session.settings.option9 == 1)
        m_session.rebuildEasyTags();
    return true;
}

// Replaces all cells from the image, so an edit that was not committed is lost.
void TableEditor::redraw()
{
    m_typing = false;
    // An out-of-range bank is clamped into 0..DummyBank here, whereas commit refuses it.
    const int bank = qBound(0, m_session.currentBank, int(DummyBank));
    m_texts.loadFrom(m_session.image, bank);
    // The image may hold the four-and-four form (after the table check): the grid keeps
    // showing frequencies without leading zeros when the option asks for it.
    if (m_session.settings.zero == 1) {
        for (int r = 0; r < ChannelsPerBank; ++r) {
            const QString f = m_texts.textOf(r, Frequency);
            // Only nonblank values that begin with '0' are reformatted; all other frequencies are
            // shown as loaded.
            if (!f.trimmed().isEmpty() && f.startsWith(QLatin1Char('0')))
                m_texts.setTextOf(r, Frequency, formatFrequency(f, true));
        }
    }
}

// An empty list makes cycle() do nothing for that column.
QStringList TableEditor::listFor(int column) const
{
    switch (m_texts.fieldAt(column)) {
    case Step:
        return stepListForModel(m_session.settings.scannerModel());
    case PlDpl:
        return plDplList();
    case DelayTime:
        return delayListForFamily(m_texts.family());
    default:
        return {};
    }
}

// cycle() steps through these in this order: On/Off toggles, and Mode goes AM, FM, WFM, NFM, then
// back to AM.
QStringList TableEditor::optionsFor(ColumnKind kind)
{
    if (kind == ColumnKind::OnOff)
        return {QStringLiteral("Off"), QStringLiteral("On")};
    if (kind == ColumnKind::Mode)
        return {QStringLiteral("AM"), QStringLiteral("FM"), QStringLiteral("WFM"), QStringLiteral("NFM")};
    return {};
}

// Target columns must match the current column's kind, and List and Text columns must also have
// the same field, so a Step value never lands in a DelayTime column; the session is marked
// modified even when no cell matched.
void TableEditor::writeToSelection(const QString &text)
{
    const ColumnKind kind = kindOf(currentColumn());
    const Field field = m_texts.fieldAt(currentColumn());
    for (int c : selectedColumns()) {
        if (kindOf(c) != kind || (kind == ColumnKind::List && m_texts.fieldAt(c) != field) ||
            (kind == ColumnKind::Text && m_texts.fieldAt(c) != field))
            continue;
        for (int r : selectedRows())
            m_texts.setText(r, c, text);
    }
    m_session.markModified();
}

void TableEditor::cycle(int delta)
{
    const int column = currentColumn();
    const ColumnKind kind = kindOf(column);
    const QString current = m_texts.text(currentRow(), column);
    QStringList list;
    if (kind == ColumnKind::List) {
        list = listFor(column);
    } else if (kind == ColumnKind::OnOff || kind == ColumnKind::Mode) {
        list = optionsFor(kind);
        delta = 1; // the option buttons only step forward
    } else {
        return;
    }
    if (list.isEmpty())
        return;
    // For List columns: with 3 entries, an unknown value gives i = -1 and delta +1 gives entry 0;
    // delta -1 gives -2, which restarts at 0; at index 2, +1 also restarts at 0. In Mode, NFM (3)
    // wraps to (4+4)%4 = 0, AM.
    int i = list.indexOf(current);
    if (kind != ColumnKind::List && i < 0)
        i = kind == ColumnKind::OnOff ? 0 : -1; // a blank on/off cell toggles to On
    int next = i + delta;
    if (next < 0 || next >= list.size()) {
        next = kind == ColumnKind::List ? 0 : (next + int(list.size())) % int(list.size());
    }
    // The chosen value goes to every matching selected cell, not only the current one.
    writeToSelection(list[next]);
}

// Clears every selected cell whatever its kind, including on/off and list cells.
void TableEditor::clearSelectedCells()
{
    for (int c : selectedColumns())
        for (int r : selectedRows())
            m_texts.setText(r, c, QString());
    m_session.markModified();
}

// The first key after the anchor moves starts from an empty text and so replaces the cell; later
// keys append. Only Frequency and Tag cells take keys, and only a refused Frequency key is
// reported.
bool TableEditor::typeIntoCell(QChar c)
{
    const int row = currentRow();
    const int column = currentColumn();
    const Field field = m_texts.fieldAt(column);
    QString text = m_typing ? m_texts.text(row, column) : QString();
    const ushort u = c.unicode();
    if (field == Frequency) {
        if (u == ',')
            c = QLatin1Char('.'); // the decimal comma of many locales
        else if (u < '-' || u > '9' || u == '/') {
            refused(column, c);
            return false;
        }
        // The length is checked before the key is added.
        if (text.size() > CellFrequencyLimit)
            return false;
    } else if (field == Tag) {
        if (u < 32 || u > 126 || u == '"')
            return false;
        if (text.size() > TagLimit)
            return false;
    } else {
        return false;
    }
    m_typing = true;
    m_texts.setText(row, column, text + c);
    m_session.markModified();
    return true;
}

// Works on the stored text even when nothing was typed, then sets m_typing so that following keys
// append rather than replace.
void TableEditor::backspaceInCell()
{
    const int row = currentRow();
    const int column = currentColumn();
    const Field field = m_texts.fieldAt(column);
    if (field != Frequency && field != Tag)
        return;
    QString text = m_texts.text(row, column);
    // The "Empty" text is cleared entirely, and chop on an empty string leaves it blank.
    if (text == QLatin1String("Empty"))
        text.clear();
    text.chop(1);
    m_typing = true;
    m_texts.setText(row, column, text);
    m_session.markModified();
}

// Returns true for Frequency and Tag cells even when nothing was typed, so Enter then only moves
// the cursor; normalising and tag cutting happen only after typing.
bool TableEditor::enterInCell()
{
    const int row = currentRow();
    const int column = currentColumn();
    const Field field = m_texts.fieldAt(column);
    const bool typed = m_typing;
    m_typing = false;
    if (field == Frequency) {
        if (typed)
            enterFrequency(m_texts.text(row, column), true, {row});
        return true;
    }
    if (field == Tag) {
        if (typed) {
            const QString tag = m_texts.text(row, column).left(TagLimit);
            m_texts.setText(row, column, tag);
            // The easy tag list receives the already-cut tag.
            m_session.addEasyTag(tag);
            m_session.markModified();
        }
        // As in the Frequency column: the next tag goes into the next channel.
        return true;
    }
    return false;
}

// Acts only when the current column is PL/DPL. It skips empty cells, "None" and texts of two
// characters or fewer, and otherwise adds or removes one leading '-'.
void TableEditor::toggleLockout()
{
    const int column = currentColumn();
    if (m_texts.fieldAt(column) != PlDpl)
        return;
    for (int c : selectedColumns()) {
        if (m_texts.fieldAt(c) != PlDpl)
            continue;
        for (int r : selectedRows()) {
            QString t = m_texts.text(r, c);
            if (t.isEmpty() || t == QLatin1String("None") || t.size() <= 2)
                continue;
            t = t.startsWith(QLatin1Char('-')) ? t.mid(1) : QLatin1Char('-') + t;
            m_texts.setText(r, c, t);
        }
    }
    m_session.markModified();
}

// Silent unless notify is set, the column is Frequency and a character was given.
void TableEditor::refused(int column, QChar c) const
{
    if (notify && m_texts.fieldAt(column) == Frequency && !c.isNull())
        notify(QStringLiteral("\"%1\" cannot be typed in the Frequency column: use digits and a decimal point.")
                   .arg(c));
}

// Frequency keys have no length limit, and codes up to 10 pass as control keys. For other columns
// the size is checked before the key is added, so a text already at the limit still takes one
// more.
bool TableEditor::textBoxAccepts(int column, QChar c, const QString &current) const
{
    const ushort u = c.unicode();
    if (u == 8)
        return true; // Backspace
    const Field field = m_texts.fieldAt(column);
    if (field == Frequency)
        return (u >= '0' && u <= '9') || u == '.' || u == ',' || u == '-' || u <= 10;
    const int limit = field == Tag ? TagLimit : CommentLimit;
    if (u < 32 || u > 126 || u == '"')
        return false;
    return current.size() <= limit;
}

// Only leading spaces are stripped. A blank entry clears the Frequency of the given rows and
// leaves their other fields untouched.
void TableEditor::enterFrequency(const QString &typed, bool fromCell, const QList<int> &rows)
{
    QString text = typed;
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    if (text.isEmpty()) {
        for (int r : rows)
            m_texts.setTextOf(r, Frequency, QString());
        m_session.markModified();
        return;
    }
    const int bank = m_session.currentBank;
    // The band plan is used only for a valid current bank; otherwise a default BandPlan is used.
    const BandPlan plan = bank >= 0 && bank <= DummyBank
                              ? entryBandPlan(m_session.settings.bandplan, m_session.image)
                              : BandPlan();
    text.replace(QLatin1Char(','), QLatin1Char('.')); // a decimal comma counts as the point
    const FrequencyEntry e = normaliseFrequency(text, m_session.settings, plan,
                                                fromCell ? EntrySource::Cell : EntrySource::TextBox);
    if (notify) {
        const double typedValue = parseNumber(text);
        const double storedValue = parseNumber(e.frequency);
        // The user is told only when the stored value differs by more than 0.00005 MHz. The
        // integer part picks the reason: 600.0 falls in 513..805 and is reported as out of range,
        // while a value in 806..960 is reported as moved to the raster.
        if (std::abs(typedValue - storedValue) > 0.00005) {
            const double whole = std::floor(typedValue);
            const bool range = whole < 25 || whole > 1300 || (whole >= 513 && whole <= 805) ||
                               (whole >= 961 && whole <= 1239);
            notify(QStringLiteral("%1 MHz was stored as %2 MHz (%3).")
                       .arg(typed.trimmed(), e.frequency.trimmed(),
                            range ? QStringLiteral("outside the scanner's frequency range")
                                  : QStringLiteral("moved to the channel raster")));
        }
    }
    for (int r : rows) {
        m_texts.setTextOf(r, Frequency, e.frequency);
        if (!e.modeText.isEmpty())
            m_texts.setTextOf(r, Mode, e.modeText);
        if (!e.stepText.isEmpty())
            m_texts.setTextOf(r, Step, e.stepText);
        // After Mode and Step, the default data fills the other fields of each row through the
        // callback.
        applyDefaultData(m_texts.family(), m_session.settings,
                         [this, r](Field f, const QString &t) { m_texts.setTextOf(r, f, t); });
    }
    m_session.markModified();
}

void TableEditor::enterFromTextBox(const QString &text)
{
    const Field field = m_texts.fieldAt(currentColumn());
    m_typing = false;
    if (field == Frequency) {
        // A Frequency from the text box goes to every selected row, not only the current one.
        enterFrequency(text, false, selectedRows());
    } else if (field == Tag) {
        // A paste into the text box bypasses its key filter: the same filter applies here.
        const QString tag = typableText(text).left(TagLimit);
        // Every selected row gets the same filtered tag, even when the filter leaves it empty; any
        // other field is ignored without marking the session modified.
        for (int r : selectedRows())
            m_texts.setTextOf(r, Tag, tag);
        m_session.addEasyTag(tag);
        m_session.markModified();
    }
}

void TableEditor::enterComment(const QString &text)
{
    // Goes to every selected row whatever the current column is.
    const QString comment = typableText(text).left(CommentLimit);
    for (int r : selectedRows())
        m_texts.setComment(r, comment);
    m_session.markModified();
}

// Copies the selection as a rectangle, clipped to valid rows and columns.
QString TableEditor::copyText() const
{
    QList<QStringList> rows;
    for (int r : selectedRows()) {
        QStringList cells;
        for (int c : selectedColumns())
            cells << m_texts.text(r, c);
        rows << cells;
    }
    return joinClipText(rows);
}

void TableEditor::pasteText(const QString &text)
{
    // Pasting starts at the anchor cell. Rows past the bank and cells past the last data column
    // are dropped, and cells are not checked against their column's kind.
    const QList<QStringList> rows = splitClipText(text);
    int r = currentRow();
    for (const QStringList &cells : rows) {
        if (r >= ChannelsPerBank)
            break;
        int c = currentColumn();
        for (const QString &cell : cells) {
            if (c >= m_texts.dataColumnCount())
                break;
            // The MEM format has no escape for the double quote: it never enters a cell.
            m_texts.setText(r, c, QString(cell).remove(QLatin1Char('"')));
            // A Tag cell is written a second time, with the cell's original text filtered and cut,
            // which replaces the first write.
            if (m_texts.fieldAt(c) == Tag)
                m_texts.setText(r, c, typableText(cell).left(TagLimit));
            ++c;
        }
        ++r;
    }
    m_session.markModified();
}

// The start channel is the 1-based anchor row and ChannelsPerBank is the last one; the callback
// turns each channel back into a 0-based row.
FrequencyWriteCount TableEditor::pasteFrequencies(const QString &text)
{
    // Each value goes in as if typed into its Frequency cell; what the scanner cannot hold
    // takes no channel.
    const FrequencyWriteCount n = writeFrequencies(
        currentRow() + 1, harvestFrequencies(text), ChannelsPerBank,
        [this](int channel, const QString &value) { enterFrequency(value, true, {channel - 1}); });
    m_session.markModified();
    return n;
}

} // namespace korvel
