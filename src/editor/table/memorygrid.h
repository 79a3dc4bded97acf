#pragma once
// The memory table's grid: a QTableView over MemoryTableModel that turns keys, double clicks
// and selection changes into TableEditor calls.

#include "memorytablemodel.h"
#include "tableeditor.h"

#include <QTableView>

namespace korvel {

class MemoryGrid : public QTableView
{
    Q_OBJECT
public:
    // The model shows the cells the editor works on.
    MemoryGrid(TableEditor &editor, MemoryTableModel &model, QWidget *parent = nullptr);

    GridSelection gridSelection() const;
    void setGridSelection(const GridSelection &selection);
    // Cursor to row 1 column 1, scrolled to the top-left.
    void home();
    void moveToRow(int row); // 1-based, keeps the column

    // The column that takes the width the other columns leave in the viewport (the Tag
    // column), or -1. Every column keeps its interactive width: the stretch column shows
    // at least its user width and grows to fill the viewport, and when the window is too
    // narrow for all columns the horizontal scroll bar reaches the rest.
    void setStretchColumn(int column);
    int stretchColumn() const { return m_stretchColumn; }
    // The width the user gave a column (a default, a saved width, a drag). For the stretch
    // column this is the narrowest it shows, not the width the window lends it; that is the
    // width to save.
    void setUserColumnWidth(int column, int width);
    int userColumnWidth(int column) const;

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
    void resizeEvent(QResizeEvent *e) override;

private:
    void columnResized(int column, int oldWidth, int newWidth);
    void fitStretchColumn();
    void syncSelection();
    bool handleKey(QKeyEvent *e);

    TableEditor &m_editor;
    bool m_syncing = false;
    int m_stretchColumn = -1;
    int m_stretchUserWidth = 0;
    bool m_fitting = false; // the stretch column is being fitted, not resized by the user
};

} // namespace korvel
