#pragma once
// The memory table's grid: a QTableView over MemoryTableModel that turns keys, double clicks
// and selection changes into TableEditor calls.

#include "tableeditor.h"

#include <QTableView>

namespace korvel {

class MemoryGrid : public QTableView
{
    Q_OBJECT
public:
    MemoryGrid(TableEditor &editor, QWidget *parent = nullptr);

    GridSelection gridSelection() const;
    void setGridSelection(const GridSelection &selection);
    // Cursor to row 1 column 1, scrolled to the top-left.
    void home();
    void moveToRow(int row); // 1-based, keeps the column

Q_SIGNALS:
    // Ctrl+D (down = true) and Ctrl+U on the grid.
    void shiftChannelRequested(bool down);
    // The current cell or the selection changed (after the editor knows it).
    void cellChanged();
    // A key or double click changed cells.
    void edited();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void syncSelection();
    bool handleKey(QKeyEvent *e);

    TableEditor &m_editor;
    bool m_syncing = false;
};

} // namespace korvel
