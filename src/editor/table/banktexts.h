#pragma once
// The display texts of one bank as the memory table shows them: rows 1..100, the data
// columns of the model family (each column shows one Field), and the comments of the
// channels, which the grid does not show but the editor strip edits. It is the table's own
// copy of the bank: TableEditor::commit() moves it into the memory image and
// TableEditor::redraw() fills it from there. MemoryTableModel shows it in the view and
// follows its signals.
//
//   BankTexts texts;
//   texts.setFamily(1);                       // BC785D family: 11 columns
//   texts.loadFrom(image, 0);                 // bank 1
//   texts.setTextOf(4, Tag, "Tower");         // channel 5
//   const Field f = texts.fieldAt(3);         // Record

#include "core/memoryimage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

namespace korvel {

class BankTexts : public QObject
{
    Q_OBJECT
public:
    explicit BankTexts(QObject *parent = nullptr);

    // Rebuilds the column set for a model family (10 or 11 data columns); clears the cells.
    void setFamily(int family);
    int family() const { return m_family; }
    // The field shown in a 0-based column, and the column of a field (-1 when absent).
    Field fieldAt(int column) const { return m_columns.value(column, Frequency); }
    int columnOf(Field field) const { return int(m_columns.indexOf(field)); }
    int dataColumnCount() const { return int(m_columns.size()); }

    // The bank the rows belong to (their channel numbers).
    void setBank(int bank);
    int bank() const { return m_bank; }

    // Cell texts; row is 0-based (channel = row + 1). Out-of-range cells read empty and
    // ignore writes.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    QString textOf(int row, Field field) const;
    void setTextOf(int row, Field field, const QString &text);
    QString comment(int row) const;
    void setComment(int row, const QString &text);

    // Fills the cells of the bank from the image (blank rows for empty channels).
    void loadFrom(const MemoryImage &image, int bank);
    void clearCells();

Q_SIGNALS:
    // The column set is about to change and has changed (setFamily).
    void columnsAboutToChange();
    void columnsChanged();
    // One cell's text changed.
    void cellChanged(int row, int column);
    // Every cell may have changed (loadFrom, clearCells).
    void cellsReset();
    // The rows' channel numbers changed (setBank, loadFrom).
    void bankChanged();

private:
    int m_family = 0;
    int m_bank = 0;
    QList<Field> m_columns;
    std::array<QStringList, ChannelsPerBank> m_cells;
    std::array<QString, ChannelsPerBank> m_comments;
};

} // namespace korvel
