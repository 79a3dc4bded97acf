/*
 * Turns keyboard, double-click and selection events on the memory table into TableEditor calls,
 * and keeps one column stretched to fill the viewport. Selection flows one way: every change of
 * Qt's current index or selection ends in syncSelection, which hands the editor a 1-based
 * GridSelection and then emits cellChanged. setGridSelection goes the other way and mutes that
 * echo with m_syncing until both the cursor and the range are set. Keys reach handleKey through
 * keyPressEvent after event() has claimed typing keys from menu shortcuts, and anything handleKey
 * returns false for falls back to QTableView.
 */
#include "memorygrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace korvel {

MemoryGrid::MemoryGrid(TableEditor &editor, MemoryTableModel &model, QWidget *parent)
    : QTableView(parent), m_editor(editor)
{
    setModel(&model);
    setObjectName(QStringLiteral("memtabel"));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells are never edited in place; typing and double clicks reach the TableEditor through
    // keyPressEvent and mouseDoubleClickEvent instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true); // Tab reaches keyPressEvent, which wraps within the row
    setWordWrap(false);
    horizontalHeader()->setMinimumHeight(33); // 500 twips
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setMinimumWidth(17); // 250 twips
    // Rows are sized once from the font and locked, so every channel row has the same height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed cells keep their light blue on every style.
    const QString headerStyle = QStringLiteral(
        "QHeaderView::section { background-color: rgb(206,228,255); border: 1px solid rgb(160,180,210); "
        "padding: 1px 3px; }");
    horizontalHeader()->setStyleSheet(headerStyle);
    verticalHeader()->setStyleSheet(headerStyle);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &MemoryGrid::columnResized);
    // A change in the column count changes the widths to subtract, so the stretch column is
    // refitted.
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { fitStretchColumn(); });
}

void MemoryGrid::setStretchColumn(int column)
{
    m_stretchColumn = column;
    // The stretch column's width at this moment becomes its minimum; -1 switches stretching off
    // and clears that minimum.
    m_stretchUserWidth = column >= 0 ? columnWidth(column) : 0;
    fitStretchColumn();
}

void MemoryGrid::setUserColumnWidth(int column, int width)
{
    // The stretch column is not sized directly: its stored minimum changes and fitStretchColumn
    // decides the shown width, which may be wider.
    if (column == m_stretchColumn) {
        m_stretchUserWidth = width;
        fitStretchColumn();
        return;
    }
    setColumnWidth(column, width);
}

int MemoryGrid::userColumnWidth(int column) const
{
    return column == m_stretchColumn ? m_stretchUserWidth : columnWidth(column);
}

void MemoryGrid::columnResized(int column, int, int newWidth)
{
    // fitStretchColumn's own setColumnWidth also fires sectionResized; without this check the
    // width lent by the window would be stored as the user's width and the column could never
    // shrink back.
    if (m_fitting)
        return;
    // A drag of the stretch column (or a width set from outside) is the user's width.
    if (column == m_stretchColumn)
        m_stretchUserWidth = newWidth;
    // A change to any other column alters the space left over, so the stretch column is refitted
    // in every case.
    fitStretchColumn();
}

void MemoryGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    fitStretchColumn();
}

void MemoryGrid::fitStretchColumn()
{
    // Does nothing when no stretch column is set or when it lies beyond the current columns, for
    // example right after a column reset.
    if (m_fitting || m_stretchColumn < 0 || !model() || m_stretchColumn >= model()->columnCount())
        return;
    int others = 0;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (c != m_stretchColumn && !isColumnHidden(c))
            others += columnWidth(c);
    // Example: viewport 800, visible other columns 600, user width 120 gives max(120, 200) = 200.
    // With a 600 viewport the leftover 50 is below 120, so the column stays at 120 and the
    // horizontal scroll bar reaches the overflow.
    const int floor = qMax(m_stretchUserWidth, horizontalHeader()->minimumSectionSize());
    const int width = qMax(floor, viewport()->width() - others);
    if (width == columnWidth(m_stretchColumn))
        return;
    // The flag spans the call because setColumnWidth emits sectionResized synchronously into
    // columnResized.
    m_fitting = true;
    setColumnWidth(m_stretchColumn, width);
    m_fitting = false;
}

GridSelection MemoryGrid::gridSelection() const
{
    GridSelection s;
    const QModelIndex cur = currentIndex();
    // Without a valid current index the cursor counts as 0-based (0, 0); every value returned is
    // 1-based.
    const int row = cur.isValid() ? cur.row() : 0;
    const int col = cur.isValid() ? cur.column() : 0;
    s.anchorRow = s.endRow = row + 1;
    s.anchorColumn = s.endColumn = col + 1;
    const QItemSelection sel = selectionModel() ? selectionModel()->selection() : QItemSelection();
    // Only the first selection range is read. The current cell is the anchor and the end is the
    // range's opposite corner: current at 0-based (4, 1) in a range of rows 1..4 and columns 1..3
    // gives anchor (5, 2) and end (2, 4). A current cell outside that range leaves the end equal
    // to the anchor.
    if (!sel.isEmpty()) {
        const QItemSelectionRange &r = sel.first();
        if (r.contains(cur)) {
            s.endRow = (row == r.top() ? r.bottom() : r.top()) + 1;
            s.endColumn = (col == r.left() ? r.right() : r.left()) + 1;
        }
    }
    return s;
}

void MemoryGrid::setGridSelection(const GridSelection &s)
{
    QAbstractItemModel *m = model();
    const int maxCol = m->columnCount() - 1;
    // The 1-based values are turned 0-based and clamped into the grid, so rows or columns past
    // either edge land on the nearest cell.
    auto clampRow = [](int r) { return qBound(0, r - 1, ChannelsPerBank - 1); };
    auto clampCol = [maxCol](int c) { return qBound(0, c - 1, maxCol); };
    const QModelIndex anchor = m->index(clampRow(s.anchorRow), clampCol(s.anchorColumn));
    const QModelIndex end = m->index(clampRow(s.endRow), clampCol(s.endColumn));
    // setCurrentIndex and select each trigger currentChanged or selectionChanged; muting them
    // keeps the editor from receiving a half-set selection, and the single syncSelection at the
    // end reports the final state.
    m_syncing = true;
    // NoUpdate moves only the cursor; the next call chooses the range.
    selectionModel()->setCurrentIndex(anchor, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(anchor, end), QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
    scrollTo(anchor);
    syncSelection();
}

void MemoryGrid::home()
{
    GridSelection s;
    // Relies on setGridSelection's clamping to keep a default GridSelection on the grid; the
    // explicit scrolls then force the view to the top-left corner.
    setGridSelection(s);
    scrollToTop();
    horizontalScrollBar()->setValue(0);
}

void MemoryGrid::moveToRow(int row)
{
    GridSelection s;
    // The row is bounded to 1..ChannelsPerBank. The column stays as it is, or becomes column 1
    // when there is no current cell.
    s.anchorRow = s.endRow = qBound(1, row, int(ChannelsPerBank));
    s.anchorColumn = s.endColumn = currentIndex().isValid() ? currentIndex().column() + 1 : 1;
    setGridSelection(s);
}

void MemoryGrid::syncSelection()
{
    if (m_syncing)
        return;
    // The editor is updated before cellChanged goes out, so receivers of that signal can read the
    // new cell from the editor.
    m_editor.setSelection(gridSelection());
    Q_EMIT cellChanged();
}

void MemoryGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    syncSelection();
}

void MemoryGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    syncSelection();
}

bool MemoryGrid::event(QEvent *e)
{
    // Keys the grid handles itself win over menu shortcuts while it has the focus (Delete
    // clears cells). Ctrl+D and Ctrl+U are the shortcuts of the shift commands themselves.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(e);
        // The keypad modifier is stripped so that keypad digits and signs count as plain keys.
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        const bool plain = mods == Qt::NoModifier || mods == Qt::ShiftModifier;
        const bool del = mods == Qt::NoModifier && k->key() == Qt::Key_Delete;
        if (del || (plain && k->key() != Qt::Key_Delete && !k->text().isEmpty())) {
            e->accept();
            return true;
        }
    }
    return QTableView::event(e);
}

bool MemoryGrid::handleKey(QKeyEvent *e)
{
    const int column = m_editor.currentColumn();
    const ColumnKind kind = m_editor.kindOf(column);
    const Field field = m_editor.fieldOf(column);
    const auto mods = e->modifiers();
    const bool keypad = mods & Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = e->key();

    // Ctrl and Alt combinations go to the base class and to shortcuts such as Ctrl+D and Ctrl+U.
    if (ctrl || (mods & Qt::AltModifier))
        return false;

    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const int n = model()->columnCount();
        // Tab and Backtab wrap within the row: with 10 columns, Tab from 0-based column 9 goes to
        // 0 and Shift+Tab from 0 goes to 9, while the row stays put.
        const int next = key == Qt::Key_Tab && !shift ? (column + 1) % n : (column + n - 1) % n;
        GridSelection s;
        s.anchorRow = s.endRow = m_editor.currentRow() + 1;
        s.anchorColumn = s.endColumn = next + 1;
        setGridSelection(s);
        return true;
    }
    case Qt::Key_Delete:
        // Shift+Delete falls through to QTableView.
        if (shift)
            return false;
        m_editor.clearSelectedCells();
        Q_EMIT edited();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // currentRow is 0-based, so +2 is the next row in moveToRow's 1-based count: from index 4
        // (row 5) the cursor goes to row 6. edited is emitted whether or not enterInCell asked to
        // move on.
        if (m_editor.enterInCell())
            moveToRow(m_editor.currentRow() + 2);
        Q_EMIT edited();
        return true;
    case Qt::Key_Backspace:
        if (field == Frequency || field == Tag) {
            m_editor.backspaceInCell();
            Q_EMIT edited();
            return true;
        }
        return false;
    case Qt::Key_Space:
        // Space cycles list columns forward and Shift+Space backward; on on/off and mode columns
        // Shift+Space is swallowed without a change.
        if (kind == ColumnKind::List) {
            m_editor.cycle(shift ? -1 : 1);
            Q_EMIT edited();
            return true;
        }
        if (kind == ColumnKind::OnOff || kind == ColumnKind::Mode) {
            if (!shift)
                m_editor.cycle(1);
            Q_EMIT edited();
            return true;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // Keypad + and - step the PlDpl value by ten; elsewhere they fall through to the character
        // handling below.
        if (keypad && field == PlDpl) {
            m_editor.cycle(key == Qt::Key_Plus ? 10 : -10);
            Q_EMIT edited();
            return true;
        }
        break;
    default:
        break;
    }

    const QString text = e->text();
    // Keys that do not carry exactly one character, such as arrows and page keys, go back to
    // QTableView for navigation.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    const QChar up = c.toUpper();
    // On/off columns: O, N or 1 write On, and F or 0 write Off; any other character is swallowed.
    if (kind == ColumnKind::OnOff) {
        if (up == QLatin1Char('O') || up == QLatin1Char('N') || c == QLatin1Char('1'))
            m_editor.writeToSelection(QStringLiteral("On"));
        else if (up == QLatin1Char('F') || c == QLatin1Char('0'))
            m_editor.writeToSelection(QStringLiteral("Off"));
        else
            return true;
        Q_EMIT edited();
        return true;
    }
    if (kind == ColumnKind::Mode) {
        QString mode;
        // Mode letters: F or M give FM, W gives WFM, A gives AM and N gives NFM; other letters are
        // consumed without a change.
        if (up == QLatin1Char('F') || up == QLatin1Char('M'))
            mode = QStringLiteral("FM");
        else if (up == QLatin1Char('W'))
            mode = QStringLiteral("WFM");
        else if (up == QLatin1Char('A'))
            mode = QStringLiteral("AM");
        else if (up == QLatin1Char('N'))
            mode = QStringLiteral("NFM");
        if (!mode.isEmpty()) {
            m_editor.writeToSelection(mode);
            Q_EMIT edited();
        }
        return true;
    }
    if (field == PlDpl) {
        // In the PlDpl column only L acts, toggling lockout.
        if (up == QLatin1Char('L')) {
            m_editor.toggleLockout();
            Q_EMIT edited();
        }
        return true;
    }
    if (field == Frequency || field == Tag) {
        // typeIntoCell reports whether the cell changed, so edited goes out only then.
        if (m_editor.typeIntoCell(c))
            Q_EMIT edited();
        return true;
    }
    // Other characters do nothing here; the view's own keyboard search would move the cursor.
    return true;
}

void MemoryGrid::keyPressEvent(QKeyEvent *e)
{
    if (handleKey(e)) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void MemoryGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (!i.isValid())
        return;
    const ColumnKind kind = m_editor.kindOf(i.column());
    // Non-text columns cycle forward once. cycle acts on the editor's current cell, not on i. Text
    // columns ignore the double click, and the base class is never called.
    if (kind != ColumnKind::Text) {
        m_editor.cycle(1);
        Q_EMIT edited();
    }
    e->accept();
}

} // namespace korvel
