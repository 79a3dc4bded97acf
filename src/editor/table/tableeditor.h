#pragma once
// The editing rules of the memory table, without widgets: what a key, a double click, the
// editor strip or a clipboard command does to the bank's cells (BankTexts), and the
// commit/redraw between those cells and the memory image. The grid widget translates events
// into these calls; MemoryTableModel shows the cells.
//
//   BankTexts texts;
//   TableEditor editor(session, texts);
//   editor.redraw();                          // the current bank into the cells
//   editor.setSelection(selection);           // rows 1..100, data columns 1..N
//   editor.enterFromTextBox("146.52");        // as Enter in the strip's text box
//   editor.commit();                          // the cells into the image

#include "banktexts.h"

#include "core/editorservices.h"
#include "core/frequencywrite.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace korvel {

class Session;

// What kind of editor a column has.
enum class ColumnKind { Text, OnOff, Mode, List };

class TableEditor
{
public:
    TableEditor(Session &session, BankTexts &texts);

    BankTexts &texts() { return m_texts; }
    const BankTexts &texts() const { return m_texts; }
    ColumnKind kindOf(int column) const;
    Field fieldOf(int column) const { return m_texts.fieldAt(column); }

    // The selection; rows 1..100 and data columns 1..N as in GridSelection.
    void setSelection(const GridSelection &selection);
    const GridSelection &selection() const { return m_selection; }
    int currentRow() const { return m_selection.anchorRow - 1; }       // 0-based
    int currentColumn() const { return m_selection.anchorColumn - 1; } // 0-based

    // Grid <-> memory image. commit() returns false (after the message) when the bank is invalid.
    bool commit();
    void redraw();

    // The list an editor strip shows for a column (without its empty entry), and the option
    // buttons of on/off and Mode columns.
    QStringList listFor(int column) const;
    static QStringList optionsFor(ColumnKind kind);

    // Writes text into every selected cell whose column is of the current column's kind
    // (so an "On" never lands in a Frequency cell).
    void writeToSelection(const QString &text);
    // Space / Shift+Space / numeric +- : the entry delta places away, restarting at the first
    // entry past either end; in on/off and Mode columns the next option button.
    void cycle(int delta);
    // Delete: empties every selected cell.
    void clearSelectedCells();

    // Typing into the current cell (Frequency, Tag); returns false when the key is refused.
    bool typeIntoCell(QChar c);
    void backspaceInCell();
    // Enter in the current cell: frequency normalisation (956 rule), tag limit. Returns true
    // when the cursor should move to the next row.
    bool enterInCell();
    bool isTyping() const { return m_typing; }
    void stopTyping() { m_typing = false; }
    // "L" in a PL/DPL cell toggles the lock-out form of every selected cell.
    void toggleLockout();

    // The editor strip's text box: the key filter, and Enter writing into every selected cell.
    bool textBoxAccepts(int column, QChar c, const QString &current) const;
    void enterFromTextBox(const QString &text);
    void enterComment(const QString &text);

    // Tells the user what happened to a value (a frequency clamped or rounded, a key refused);
    // the main window shows it in the status bar for a few seconds.
    std::function<void(const QString &)> notify;
    void refused(int column, QChar c) const;

    // Clipboard texts.
    QString copyText() const;
    void pasteText(const QString &text);
    // Returns how many were written, skipped and left out.
    FrequencyWriteCount pasteFrequencies(const QString &text);

private:
    void enterFrequency(const QString &typed, bool fromCell, const QList<int> &rows);
    QList<int> selectedRows() const;    // 0-based
    QList<int> selectedColumns() const; // 0-based

    Session &m_session;
    BankTexts &m_texts;
    GridSelection m_selection;
    bool m_typing = false;
};

} // namespace korvel
