#pragma once
// The CSV Mapper's logic: the line store and open filters, the data grid with its caption
// row, caption guessing, and the grid tools (paste, fill down, line removal, replace, case,
// sort, save). The window only shows the grid and calls these.

#include <QString>
#include <QStringList>
#include <QVector>

namespace korvel {

constexpr int MapperLineStoreSize = 15001;  // line store indices 0..15000
constexpr int MapperMaxLines = 14500;       // "File too large, quiting import." past this
constexpr int MapperCaptionSlots = 21;      // the first 21 data columns can carry a caption

// The 18 column captions, "Unknown" first.
const QStringList &mapperCaptions();

struct MapperFilters
{
    bool comma = true;          // "Line must have at least one comma"
    bool frequency = false;     // "Line must include a frequency"
    bool digits = false;        // "Line must include a number of at least" N "digits."
    int digitCount = 2;
    bool dash = false;          // "Line must include a dash"
    bool text = false;          // "Line must include following string:"
    QString textValue;
};

// Splits raw file bytes into the line store: characters below 10, 14..29 and above 127 are
// dropped (TAB included); any run of CR and LF ends one line; a last line without a line end
// counts. More than MapperMaxLines stored lines stops the reading (tooLarge).
QStringList mapperLinesFromBytes(const QByteArray &bytes, bool *tooLarge = nullptr);

bool mapperLinePasses(const QString &line, const MapperFilters &filters);
// The cells a passing line gives: the case fixes for modes and On/Off, split at ",", quotes
// and control characters removed.
QStringList mapperLineCells(const QString &line);

// A rectangular grid of texts: column 0 the row numbers, row 0 the captions.
class MapperGrid
{
public:
    MapperGrid() { reset(5, 5); }

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    void reset(int columns, int rows);   // every cell empty
    void resize(int columns, int rows);  // keeps what fits
    void addColumn() { resize(m_columns + 1, m_rows); }

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);

    void renumber();                     // column 0: row numbers 1..last
    void clearCaptions();                // row 0 of the data columns

    // Opens the stored lines: the grid becomes 10 columns x 100 rows, every passing line
    // fills the next row from row 1 (no blank row precedes the first), then rows = lines
    // placed + 10 and columns = widest line + 1; column 0 is renumbered and the captions are
    // guessed anew. Returns the number of lines placed.
    int open(const QStringList &lines, const MapperFilters &filters);

    // Row-0 captions guessed from rows 1..20 of every data column: top down, the first cell
    // holding one of the texts of a caption decides (guessCaption); a cell that is a usual
    // heading of frequency lists (any case) names its caption where those texts find nothing
    // in it: Name, Tag, Alpha Tag or Display Name "Tag/Name", CTCSS "CTCSS", DCS "DCS",
    // Lockout or Skip "LockOut", Delay "Delay Time (Sec.)", Step "Step", Modulation "Mode"
    // (headingCaption). A heading of free text (Comment, Description, Notes, Remarks) leaves
    // its column without a caption. A column still without caption whose filled cells are
    // mostly numbers with a point between 25 and 1300, not all of them CTCSS tones, is
    // captioned "Frequency (MHz)".
    void guessCaptions();
    static QString guessCaption(const QStringList &cellsTopDown);
    static bool isNameHeading(const QString &cell);
    static bool isFreeTextHeading(const QString &cell);
    static QString headingCaption(const QString &cell);
    static QString guessFrequencyByValues(const QStringList &cellsTopDown);

    // Selection-based tools. Rows and columns are inclusive ranges.
    QString copyText(int top, int left, int bottom, int right) const; // TAB between cells, CR LF between rows
    void clearCells(int top, int left, int bottom, int right);
    void fillDown(int top, int left, int bottom, int right);
    void removeRows(int top, int bottom);        // rows below move up, the last rows empty
    void removeEmptyLines();
    void replaceText(int top, int left, int bottom, int right, const QString &from, const QString &to);
    void changeCase(int top, int left, int bottom, int right, bool upper);
    // Sorts the rows top..bottom by the column (the whole data row moves), then renumbers.
    void sortRows(int top, int bottom, int column, bool ascending);
    // Lays clipboard text into the grid from (row, column): TAB to the next cell, CR (or a
    // lone LF, as Linux programs write) to the next row; cut at the last row. Returns the
    // bottom-right cell written.
    void paste(int row, int column, const QString &text, int *lastRow = nullptr, int *lastColumn = nullptr);

    // The saved file's lines: the banner, then rows 1..last, every cell of column 0..last
    // followed by ",".
    QStringList saveLines() const;

private:
    int m_rows = 0;
    int m_columns = 0;
    QVector<QString> m_cells;
};

// Save dialog name rule: a name without any "." gets ".csv".
QString mapperSaveFileName(const QString &chosen);

} // namespace korvel
