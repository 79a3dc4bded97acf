/*
 * Cleans raw file bytes into lines, filters those lines, splits them into cells and lays them into
 * MapperGrid, a row-major text grid whose column 0 holds row numbers and whose row 0 holds
 * captions. open is the entry point: it resets the grid, places each passing line from row 1,
 * shrinks the grid to fit, renumbers it, and guesses captions from heading texts or from
 * frequency-like values. The editing tools all go through cell and setCell, which ignore positions
 * outside the grid, so a selection that runs past the edges is clipped instead of failing. The
 * tools that move rows leave column 0 alone.
 */
#include "csvmapper.h"

#include "core/values.h"

#include <QRegularExpression>
#include <algorithm>

namespace korvel {

// headingCaption and guessFrequencyByValues choose captions by their index in this list, so
// reordering the list changes what they return.
const QStringList &mapperCaptions()
{
    static const QStringList c{
        QStringLiteral("Unknown"),         QStringLiteral("Frequency (MHz)"),   QStringLiteral("Trunk ID"),
        QStringLiteral("Tag/Name"),        QStringLiteral("Trunk On/Off"),      QStringLiteral("Trunk Frequency"),
        QStringLiteral("LockOut"),         QStringLiteral("Delay On/Off"),      QStringLiteral("Delay Time (Sec.)"),
        QStringLiteral("Mode"),            QStringLiteral("Step"),              QStringLiteral("CTCSS"),
        QStringLiteral("DCS"),             QStringLiteral("Attenuator On/Off"), QStringLiteral("Beep On/Off"),
        QStringLiteral("Priority"),        QStringLiteral("Record On/Off"),     QStringLiteral("Subtone"),
    };
    return c;
}

QStringList mapperLinesFromBytes(const QByteArray &bytes, bool *tooLarge)
{
    QStringList lines;
    QString current;
    // pendingLine is set only once a kept character has been added, so CR LF pairs and blank lines
    // yield no empty entries: "a\r\n\r\nb" gives "a" and "b", and a line of dropped characters
    // only gives nothing.
    bool pendingLine = false;
    if (tooLarge)
        *tooLarge = false;
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if (c == '\r' || c == '\n') {
            if (pendingLine) {
                lines << current;
                current.clear();
                pendingLine = false;
                // The limit is checked after the line is appended, so a tooLarge result holds
                // MapperMaxLines + 1 lines and the remaining bytes are never read.
                if (lines.size() > MapperMaxLines) {
                    if (tooLarge)
                        *tooLarge = true;
                    return lines;
                }
            }
            continue;
        }
        // Control characters go, and so do the C1 codes; Latin-1 letters (the export writes
        // Latin-1) stay.
        if (c < 10 || (c >= 14 && c <= 29) || (c >= 128 && c < 160))
            continue;
        // QLatin1Char maps each byte to the code point of the same value, which keeps Latin-1
        // letters intact.
        current += QLatin1Char(char(c));
        pendingLine = true;
    }
    if (pendingLine)
        lines << current;
    return lines;
}

bool mapperLinePasses(const QString &line, const MapperFilters &filters)
{
    // The substring filters run first, and each one can reject the line; a text filter whose value
    // is empty accepts every line.
    if (filters.comma && !line.contains(QLatin1Char(',')))
        return false;
    if (filters.dash && !line.contains(QLatin1Char('-')))
        return false;
    if (filters.text && !filters.textValue.isEmpty() && !line.contains(filters.textValue))
        return false;
    if (!filters.digits && !filters.frequency)
        return true;

    // The digit and frequency tests work on a copy in which every character except ASCII digits,
    // commas and points has become a space.
    QString reduced = line;
    for (QChar &c : reduced)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(',') && c != QLatin1Char('.'))
            c = QLatin1Char(' ');
    if (filters.digits) {
        // Finds the longest run of consecutive digits: "12.5,460" has runs of 2, 1 and 3, so best
        // is 3, which passes a digitCount of 3 but not 4.
        int run = 0, best = 0;
        for (QChar c : reduced) {
            run = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? run + 1 : 0;
            best = std::max(best, run);
        }
        if (best < filters.digitCount)
            return false;
    }
    if (filters.frequency) {
        bool found = false;
        // Only comma-separated fields that contain a point are candidates, and the bounds are
        // exclusive: "460.125" passes, while "460" and "25.0" do not.
        for (const QString &field : reduced.split(QLatin1Char(','))) {
            if (!field.contains(QLatin1Char('.')))
                continue;
            const double v = parseNumber(field);
            if (v > 25 && v < 1300) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

QStringList mapperLineCells(const QString &line)
{
    // The case fix-ups apply to whole fields after the first: a mode between two commas, a
    // switch anywhere after the first comma. Words that merely start with them (ONEIDA,
    // OFFICE, fmx) stay as they are.
    QStringList cells = line.split(QLatin1Char(','));
    for (int i = 1; i < cells.size(); ++i) {
        QString &cell = cells[i];
        // middle is false for the last cell: "x,fm,OFF" becomes x, FM, Off, while "x,OFF,fm"
        // becomes x, Off, fm.
        const bool middle = i + 1 < cells.size();
        if (middle && cell == QLatin1String("fm"))
            cell = QStringLiteral("FM");
        else if (middle && cell == QLatin1String("am"))
            cell = QStringLiteral("AM");
        else if (middle && cell == QLatin1String("wfm"))
            cell = QStringLiteral("WFM");
        else if (cell == QLatin1String("OFF"))
            cell = QStringLiteral("Off");
        else if (cell == QLatin1String("ON"))
            cell = QStringLiteral("On");
    }
    // Quotes are removed rather than parsed, so a quoted field that contains a comma has already
    // been split at it.
    for (QString &cell : cells) {
        QString clean;
        for (QChar c : cell)
            if (c != QLatin1Char('"') && c.unicode() >= 32)
                clean += c;
        cell = clean;
    }
    return cells;
}

void MapperGrid::reset(int columns, int rows)
{
    // Both sizes are clamped to at least 1, and every cell starts as an empty string.
    m_columns = std::max(1, columns);
    m_rows = std::max(1, rows);
    m_cells = QVector<QString>(m_columns * m_rows);
}

void MapperGrid::resize(int columns, int rows)
{
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    // Builds a fresh row-major vector and copies in the overlapping top-left block; the row stride
    // changes with the column count, so cells cannot stay where they are.
    QVector<QString> cells(columns * rows);
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(columns, m_columns); ++c)
            cells[r * columns + c] = m_cells[r * m_columns + c];
    m_cells = cells;
    m_columns = columns;
    m_rows = rows;
}

QString MapperGrid::cell(int row, int column) const
{
    // A read outside the grid returns empty text, which copyText, fillDown and the row tools rely
    // on when a range overruns the grid.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return {};
    return m_cells[row * m_columns + column];
}

void MapperGrid::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    m_cells[row * m_columns + column] = text;
}

void MapperGrid::renumber()
{
    // Row 0 is skipped, so column 0 of the caption row keeps its text.
    for (int r = 1; r < m_rows; ++r)
        setCell(r, 0, QString::number(r));
}

void MapperGrid::clearCaptions()
{
    for (int c = 1; c < m_columns; ++c)
        setCell(0, c, QString());
}

int MapperGrid::open(const QStringList &lines, const MapperFilters &filters)
{
    reset(10, 100);
    int placed = 0;
    int widest = 0;
    for (const QString &line : lines) {
        if (!mapperLinePasses(line, filters))
            continue;
        const QStringList cells = mapperLineCells(line);
        const int row = placed + 1;
        // The grid grows ten rows at a time and widens to the line's width plus the number column,
        // so setCell never drops a cell: a line of 12 cells widens the grid to 13 columns.
        if (row >= m_rows || int(cells.size()) + 1 > m_columns)
            resize(std::max(m_columns, int(cells.size()) + 1), std::max(m_rows, row + 10));
        for (int i = 0; i < cells.size(); ++i)
            setCell(row, i + 1, cells[i]);
        widest = std::max(widest, int(cells.size()));
        ++placed;
    }
    // For example, 3 placed lines of at most 4 cells give 5 columns and 13 rows, and no placed
    // lines give 2 columns and 10 rows; the grid only shrinks as far as the placed data allows.
    resize(std::max(widest + 1, 2), placed + 10);
    renumber();
    clearCaptions();
    guessCaptions();
    return placed;
}

QString MapperGrid::guessCaption(const QStringList &cellsTopDown)
{
    struct Rule
    {
        QStringList texts;
        const char *caption;
    };
    static const QList<Rule> rules{
        {{QStringLiteral("FREQ"), QStringLiteral("Frequency"), QStringLiteral("(MHz)")}, "Frequency (MHz)"},
        {{QStringLiteral("tgid"), QStringLiteral("ID")}, "Trunk ID"},
        {{QStringLiteral("DPL"), QStringLiteral("PL"), QStringLiteral("CSQ"), QStringLiteral("TSQL"),
          QStringLiteral("TONE")},
         "Subtone"},
        {{QStringLiteral("AM"), QStringLiteral("FM"), QStringLiteral("NFM"), QStringLiteral("WFM"),
          QStringLiteral("Mode")},
         "Mode"},
        {{QStringLiteral("ATT")}, "Attenuator On/Off"},
        {{QStringLiteral("TS")}, "Step"},
        {{QStringLiteral("SKIP")}, "LockOut"},
    };
    // Rules are tried in order for each cell, with case-sensitive substring matching, so a short
    // text can match inside a longer word: "SIDE" contains "ID" and gets "Trunk ID".
    for (const QString &cell : cellsTopDown)
        for (const Rule &rule : rules)
            for (const QString &t : rule.texts)
                if (cell.contains(t))
                    return QString::fromLatin1(rule.caption);
    return {};
}

bool MapperGrid::isNameHeading(const QString &cell)
{
    static const QStringList names{QStringLiteral("name"), QStringLiteral("tag"), QStringLiteral("alpha tag"),
                                   QStringLiteral("display name")};
    // A heading matches only as a whole cell, after trimming and lower-casing.
    return names.contains(cell.trimmed().toLower());
}

bool MapperGrid::isFreeTextHeading(const QString &cell)
{
    static const QStringList texts{QStringLiteral("comment"),     QStringLiteral("comments"),
                                   QStringLiteral("description"), QStringLiteral("notes"),
                                   QStringLiteral("note"),        QStringLiteral("remarks")};
    return texts.contains(cell.trimmed().toLower());
}

QString MapperGrid::headingCaption(const QString &cell)
{
    if (isNameHeading(cell))
        return mapperCaptions().at(3);
    struct Heading
    {
        const char *text;
        int caption;
    };
    // Each int is an index into mapperCaptions, so "Tuning Step " maps to index 10, "Step", and
    // "modulation" maps to index 9, "Mode".
    static const Heading headings[] = {
        {"ctcss", 11},       {"ctcss tone", 11},      {"tone freq", 11},   {"dcs", 12},
        {"dcs code", 12},    {"lockout", 6},          {"lock out", 6},     {"skip", 6},
        {"delay", 8},        {"delay (sec)", 8},      {"delay (s)", 8},    {"delay time", 8},
        {"step", 10},        {"tuning step", 10},     {"modulation", 9},
    };
    const QString t = cell.trimmed().toLower();
    for (const Heading &h : headings)
        if (t == QLatin1String(h.text))
            return mapperCaptions().at(h.caption);
    return QString();
}

QString MapperGrid::guessFrequencyByValues(const QStringList &cellsTopDown)
{
    int filled = 0, frequencies = 0, tones = 0;
    for (const QString &cell : cellsTopDown) {
        const QString t = cell.trimmed();
        if (t.isEmpty())
            continue;
        ++filled;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (ok && t.contains(QLatin1Char('.')) && v > 25 && v < 1300) {
            ++frequencies;
            for (const QString &tone : ctcssTones())
                if (qAbs(tone.toDouble() - v) < 0.001) {
                    ++tones;
                    break;
                }
        }
    }
    // A column whose every such value is a CTCSS tone (88.5, 103.5) holds tones, not channels.
    if (tones == frequencies)
        return QString();
    // Needs at least half of the filled cells to be frequencies: for "460.125", "851.0125" and
    // "x", if neither value matches a tone, 2 * 2 >= 3 gives "Frequency (MHz)". A column with no
    // frequency cells has both counts at 0 and gets nothing from the tone check above.
    return filled > 0 && frequencies * 2 >= filled ? mapperCaptions().at(1) : QString();
}

void MapperGrid::guessCaptions()
{
    // Only columns 1..MapperCaptionSlots are guessed, and each one samples rows 1..20, or fewer
    // when the grid is shorter.
    for (int c = 1; c < m_columns && c <= MapperCaptionSlots; ++c) {
        QStringList cells;
        for (int r = 1; r <= 20 && r < m_rows; ++r)
            cells << cell(r, c);
        // Top down, the first cell that names a caption decides; a heading such as "Name"
        // counts as naming its caption where the caption texts find nothing in that cell. A
        // heading of free text ("Comment") ends the search: what its cells say ("VTS", "AM
        // net") names nothing.
        QString caption;
        bool freeText = false;
        for (const QString &one : cells) {
            if (isFreeTextHeading(one)) {
                freeText = true;
                break;
            }
            caption = guessCaption({one});
            if (caption.isEmpty())
                caption = headingCaption(one);
            if (!caption.isEmpty())
                break;
        }
        // A column without any heading whose cells are mostly frequencies.
        if (caption.isEmpty() && !freeText)
            caption = guessFrequencyByValues(cells);
        // The caption is written even when it is empty, so a second run clears earlier guesses in
        // these columns.
        setCell(0, c, caption);
    }
}

QString MapperGrid::copyText(int top, int left, int bottom, int right) const
{
    QStringList rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells << cell(r, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    // CR LF between rows: the memory table splits at CR and drops LF, other programs on
    // this platform split at LF.
    return rows.join(QLatin1String("\r\n"));
}

void MapperGrid::clearCells(int top, int left, int bottom, int right)
{
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            setCell(r, c, QString());
}

void MapperGrid::fillDown(int top, int left, int bottom, int right)
{
    for (int c = left; c <= right; ++c) {
        // The top row of the range is the source for each column, and every row below it in the
        // range is overwritten, filled or not.
        const QString v = cell(top, c);
        for (int r = top + 1; r <= bottom; ++r)
            setCell(r, c, v);
    }
}

void MapperGrid::removeRows(int top, int bottom)
{
    // The range is clamped so that row 0 is never removed: in a 13-row grid, removing rows 2..3 (n
    // = 2) moves row 4 to row 2 and row 12 to row 10, and rows 11 and 12 become empty. Column 0
    // keeps its numbers.
    top = std::max(top, 1);
    bottom = std::min(bottom, m_rows - 1);
    const int n = bottom - top + 1;
    if (n <= 0)
        return;
    for (int r = top; r < m_rows; ++r)
        for (int c = 1; c < m_columns; ++c)
            setCell(r, c, r + n < m_rows ? cell(r + n, c) : QString());
}

void MapperGrid::removeEmptyLines()
{
    // Collects the data rows that have any filled cell, in order, rewrites them from row 1 and
    // blanks the rest; the grid size does not change.
    QList<QStringList> kept;
    for (int r = 1; r < m_rows; ++r) {
        QStringList row;
        bool any = false;
        for (int c = 1; c < m_columns; ++c) {
            row << cell(r, c);
            any = any || !row.last().isEmpty();
        }
        if (any)
            kept << row;
    }
    for (int r = 1; r < m_rows; ++r)
        for (int c = 1; c < m_columns; ++c)
            setCell(r, c, r - 1 < kept.size() ? kept[r - 1][c - 1] : QString());
    renumber();
}

void MapperGrid::replaceText(int top, int left, int bottom, int right, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            QString v = cell(r, c);
            // Every occurrence in each cell is replaced, and QString::replace matches
            // case-sensitively by default.
            setCell(r, c, v.replace(from, to));
        }
}

void MapperGrid::changeCase(int top, int left, int bottom, int right, bool upper)
{
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            setCell(r, c, upper ? cell(r, c).toUpper() : cell(r, c).toLower());
}

void MapperGrid::sortRows(int top, int bottom, int column, bool ascending)
{
    top = std::max(top, 1);
    bottom = std::min(bottom, m_rows - 1);
    if (bottom <= top)
        return;
    QList<QStringList> rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList row;
        for (int c = 1; c < m_columns; ++c)
            row << cell(r, c);
        rows << row;
    }
    // Numbers compare as numbers, other texts as texts; empty cells stay at the end.
    const int key = column - 1;
    // When both cells parse as numbers they compare numerically, so "9" sorts before "10"; for any
    // other pair the texts compare ignoring case.
    auto less = [key](const QStringList &a, const QStringList &b) {
        bool okA = false, okB = false;
        const double x = a[key].trimmed().toDouble(&okA);
        const double y = b[key].trimmed().toDouble(&okB);
        if (okA && okB)
            return x < y;
        return QString::compare(a[key], b[key], Qt::CaseInsensitive) < 0;
    };
    // Empty keys go last in both directions, because the empty test comes before the direction
    // swap; stable_sort keeps rows with equal keys in their previous order.
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList &a, const QStringList &b) {
        const bool ea = a[key].isEmpty(), eb = b[key].isEmpty();
        if (ea != eb)
            return eb;
        return ascending ? less(a, b) : less(b, a);
    });
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 1; c < m_columns; ++c)
            setCell(top + i, c, rows[i][c - 1]);
    renumber();
}

void MapperGrid::paste(int row, int column, const QString &textIn, int *lastRow, int *lastColumn)
{
    QString text = textIn;
    // Linux programs end rows with LF alone: those become CR LF before measuring.
    if (!text.contains(QLatin1Char('\r')))
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // rows counts the line breaks after the first line: "a\tb\r\nc\td\r\n" has 2 CRs, the trailing
    // CR LF reduces that to 1, and so two lines are laid.
    int rows = int(text.count(QLatin1Char('\r')));
    if (text.endsWith(QLatin1String("\r\n")))
        --rows;
    rows = std::max(rows, 0);
    const int tabs = int(text.count(QLatin1Char('\t')));
    // The column estimate is the rounded average number of tabs per line: 2 tabs over 2 lines
    // gives 1, meaning one column to the right of the start.
    const int columns = int(double(tabs) / double(rows + 1) + 0.5);
    text.remove(QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\r'));
    // A paste wider than the grid widens it, so that no pasted column is lost.
    int widest = column + columns;
    // Widening follows the line with the most tabs, not the average, so a ragged paste loses no
    // cells.
    for (int i = 0; i <= rows && i < lines.size(); ++i)
        widest = std::max(widest, column + int(lines[i].count(QLatin1Char('\t'))));
    if (widest > m_columns - 1)
        resize(widest + 1, m_rows);
    // Rows past the grid's end are cut off and never added; right starts at the estimate and grows
    // with each cell actually written.
    const int bottom = std::min(row + rows, m_rows - 1);
    int right = std::min(column + columns, m_columns - 1);
    for (int i = 0; row + i <= bottom && i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; column + j < m_columns && j < cells.size(); ++j) {
            setCell(row + i, column + j, cells[j]);
            right = std::max(right, column + j);
        }
    }
    if (lastRow)
        *lastRow = bottom;
    if (lastColumn)
        *lastColumn = right;
}

QStringList MapperGrid::saveLines() const
{
    // A fixed banner line comes first. Every row after it is written, trailing empty rows
    // included, with a comma after each cell, so a 5-column row reads "1,a,b,,,".
    QStringList lines{QStringLiteral("TrunkSitegrab,data,Vandrel,The Netherlands")};
    for (int r = 1; r < m_rows; ++r) {
        QString l;
        for (int c = 0; c < m_columns; ++c)
            l += cell(r, c) + QLatin1Char(',');
        lines << l;
    }
    return lines;
}

QString mapperSaveFileName(const QString &chosen)
{
    // Only the part after the last "/" is checked, so a point in a folder name does not count:
    // "dir.v2/list" becomes "dir.v2/list.csv".
    const QString name = chosen.section(QLatin1Char('/'), -1);
    return name.contains(QLatin1Char('.')) ? chosen : chosen + QStringLiteral(".csv");
}

} // namespace korvel
