/*
 * A spreadsheet-like window over a MapperGrid. MapperModel shows the grid in a QTableView and
 * keeps row 0 and column 0 as fixed cells. Each menu item, button and double click reads the
 * selection's bounding rectangle, calls one grid operation and then resets the model. A reset
 * clears the view's selection, so operations that should keep it call select again, which also
 * refreshes the five status panels. Files come in through openPath using the open-filter
 * checkboxes, and leave as CSV lines or through importRows into a bank of the session's memory
 * image. Closing hides the window and stores its geometry in twips.
 */
#include "csvmapperwindow.h"

#include "importintobankdialog.h"
#include "mapperimport.h"

#include "core/dialogowner.h"
#include "core/editorservices.h"
#include "core/filechooser.h"
#include "core/prompter.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/textfile.h"
#include "core/twips.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace korvel {

// The grid as a table model: row 0 (captions) and column 0 (row numbers) are fixed cells.
class MapperModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The data itself, held by value. CsvMapperWindow::grid() returns a reference to it, so a grid
    // operation shows in the view once the model is reset.
    MapperGrid grid;

    // A full reset rather than dataChanged, since grid operations may change the row and column
    // counts. The reset also clears the view's selection and current cell.
    void refresh()
    {
        beginResetModel();
        endResetModel();
    }
    // Only the invisible root has children, so the table is flat.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : grid.rows(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : grid.columns(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Caption and row-number cells return their text like any other cell; only their
        // background and editability differ.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return grid.cell(index.row(), index.column());
        if (role == Qt::BackgroundRole && (index.row() == 0 || index.column() == 0))
            return QApplication::palette().button();
        return {};
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Row 0 and column 0 can't be edited through the view. Captions are written by setCaption
        // straight into the grid.
        if (role != Qt::EditRole || index.row() == 0 || index.column() == 0)
            return false;
        grid.setCell(index.row(), index.column(), value.toString());
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.row() > 0 && index.column() > 0)
            f |= Qt::ItemIsEditable;
        return f;
    }
};

CsvMapperWindow::CsvMapperWindow(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("csvimport"));
    setWindowTitle(QStringLiteral("CSV Mapper: Import And Modify CSV Files .104"));
    // Closing only hides the window, so the grid and the filter settings are still there the next
    // time it is shown.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_model = new MapperModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grid"));
    m_view->setModel(m_model);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    // Columns default to 1600 twips, converted to pixels.
    m_view->horizontalHeader()->setDefaultSectionSize(1600 / TwipsPerPixel);
    // Editing starts only from onDoubleClick, which calls edit() itself, so a single click or a
    // typed key never opens an editor.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Needed for entered to fire while no mouse button is held, so the status panels follow the
    // pointer.
    m_view->setMouseTracking(true);
    connect(m_view, &QTableView::doubleClicked, this, [this] { onDoubleClick(); });
    connect(m_view, &QWidget::customContextMenuRequested, this, &CsvMapperWindow::showPopup);
    connect(m_view, &QTableView::entered, this, [this] { updateStatus(); });

    // File open filters.
    auto *openTab = new QWidget(this);
    auto *openLayout = new QGridLayout(openTab);
    m_comma = new QCheckBox(QStringLiteral("Line must have at least one comma"), openTab);
    m_comma->setObjectName(QStringLiteral("filterComma"));
    m_comma->setChecked(true);
    m_frequency = new QCheckBox(QStringLiteral("Line must include a frequency"), openTab);
    m_frequency->setObjectName(QStringLiteral("filterFrequency"));
    m_digits = new QCheckBox(QStringLiteral("Line must include a number of at least"), openTab);
    m_digits->setObjectName(QStringLiteral("filterDigits"));
    m_digitCount = new QComboBox(openTab);
    m_digitCount->setObjectName(QStringLiteral("digitCount"));
    m_digitCount->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    m_dash = new QCheckBox(QStringLiteral("Line must include a dash"), openTab);
    m_dash->setObjectName(QStringLiteral("filterDash"));
    m_text = new QCheckBox(QStringLiteral("Line must include following string:"), openTab);
    m_text->setObjectName(QStringLiteral("filterText"));
    m_textValue = new QLineEdit(openTab);
    m_textValue->setObjectName(QStringLiteral("filterTextValue"));
    openLayout->addWidget(m_comma, 0, 0, 1, 3);
    openLayout->addWidget(m_frequency, 1, 0, 1, 3);
    openLayout->addWidget(m_digits, 2, 0);
    openLayout->addWidget(m_digitCount, 2, 1);
    openLayout->addWidget(new QLabel(QStringLiteral("digits."), openTab), 2, 2);
    openLayout->addWidget(m_dash, 3, 0, 1, 3);
    openLayout->addWidget(m_text, 4, 0);
    openLayout->addWidget(m_textValue, 4, 1, 1, 2);

    // Cell tools.
    auto *toolTab = new QWidget(this);
    auto *toolFrame = new QGroupBox(QStringLiteral("Filter Options (selected cells):"), toolTab);
    auto *toolLayout = new QGridLayout(toolFrame);
    m_replace = new QRadioButton(QStringLiteral("Replace String:"), toolFrame);
    m_replace->setObjectName(QStringLiteral("toolReplace"));
    m_replace->setChecked(true);
    m_replaceFrom = new QLineEdit(toolFrame);
    m_replaceFrom->setObjectName(QStringLiteral("replaceFrom"));
    m_replaceTo = new QLineEdit(toolFrame);
    m_replaceTo->setObjectName(QStringLiteral("replaceTo"));
    m_lower = new QRadioButton(QStringLiteral("Convert Selection To Lower Case"), toolFrame);
    m_lower->setObjectName(QStringLiteral("toolLower"));
    m_upper = new QRadioButton(QStringLiteral("Convert Selection To Upper Case"), toolFrame);
    m_upper->setObjectName(QStringLiteral("toolUpper"));
    auto *apply = new QPushButton(QStringLiteral("Apply"), toolFrame);
    apply->setObjectName(QStringLiteral("apply"));
    toolLayout->addWidget(m_replace, 0, 0);
    toolLayout->addWidget(m_replaceFrom, 0, 1);
    toolLayout->addWidget(new QLabel(QStringLiteral("by:"), toolFrame), 0, 2);
    toolLayout->addWidget(m_replaceTo, 0, 3);
    toolLayout->addWidget(m_lower, 1, 0, 1, 4);
    toolLayout->addWidget(m_upper, 2, 0, 1, 4);
    toolLayout->addWidget(apply, 3, 3);
    (new QVBoxLayout(toolTab))->addWidget(toolFrame);
    connect(apply, &QPushButton::clicked, this, &CsvMapperWindow::applyCellTool);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(openTab, QStringLiteral("File Open Filter Options:"));
    tabs->addTab(toolTab, QStringLiteral("Filters:"));
    // Caps the tab area at its preferred height so any extra window height goes to the grid.
    tabs->setMaximumHeight(tabs->sizeHint().height());

    auto *importButton = new QPushButton(QStringLiteral("Import Into Bank..."), this);
    importButton->setObjectName(QStringLiteral("importIntoBank"));
    connect(importButton, &QPushButton::clicked, this, &CsvMapperWindow::importIntoBank);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(m_view, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(tabs, 1);
    bottom->addWidget(importButton, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    setCentralWidget(central);

    // Five panels: selection size, current row, opposite row edge, current column and opposite
    // column edge. The first gets twice the stretch.
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("status%1").arg(i + 2));
        statusBar()->addWidget(l, i == 0 ? 2 : 1);
        m_status << l;
    }

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("New"), this, &CsvMapperWindow::newGrid)->setObjectName(QStringLiteral("actNew"));
    file->addAction(QStringLiteral("Open"), this, &CsvMapperWindow::openFile)->setObjectName(QStringLiteral("actOpen"));
    file->addAction(QStringLiteral("Save &As CSV"), this, &CsvMapperWindow::saveAsCsv)
        ->setObjectName(QStringLiteral("actSaveAsCsv"));
    file->addAction(QStringLiteral("&Import Into Bank..."), this, &CsvMapperWindow::importIntoBank)
        ->setObjectName(QStringLiteral("actImportIntoBank"));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close)->setObjectName(QStringLiteral("actExit"));
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // Adds an Edit action and sets a shortcut only when one is given; Remove Selected Line(s) has
    // none.
    auto add = [this, edit](const QString &text, const QKeySequence &key, void (CsvMapperWindow::*slot)(),
                            const char *name) {
        QAction *a = edit->addAction(text, this, slot);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    add(QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), &CsvMapperWindow::cut, "actCut");
    add(QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), &CsvMapperWindow::copy, "actCopy");
    add(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), &CsvMapperWindow::paste, "actPaste");
    add(QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A), &CsvMapperWindow::selectAll, "actSelectAll");
    add(QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), &CsvMapperWindow::deleteCells, "actDelete");
    add(QStringLiteral("Remove Selected Line(s)"), QKeySequence(), &CsvMapperWindow::removeSelectedLines,
        "actRemoveSelectedLines");
    add(QStringLiteral("Fill Down"), QKeySequence(Qt::CTRL | Qt::Key_D), &CsvMapperWindow::fillDown, "actFillDown");
    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    options->addAction(QStringLiteral("Remove Empty Lines"), this, &CsvMapperWindow::removeEmptyLines)
        ->setObjectName(QStringLiteral("actRemoveEmptyLines"));
    options->addAction(QStringLiteral("Add Column"), this, &CsvMapperWindow::addColumn)
        ->setObjectName(QStringLiteral("actAddColumn"));

    // Starts on an empty 5 x 5 grid and makes the selection-model connections, which need the
    // model set above.
    newGrid();

    // Stored geometry in twips, used when it lies on the screen.
    const AppPaths &paths = m_session.paths;
    // Any text toInt can't parse, these defaults included, reads as 0. A width or height of 1000
    // twips or less then falls back to 11640 or 8100 twips, and a left and top of 0 pass the
    // screen test below.
    const int left = readRegistryText(paths, QStringLiteral("csvleft"), QStringLiteral("100x")).toInt();
    const int top = readRegistryText(paths, QStringLiteral("csvtop"), QStringLiteral("100x")).toInt();
    const int width = readRegistryText(paths, QStringLiteral("csvwidth"), QStringLiteral("11640x")).toInt();
    const int height = readRegistryText(paths, QStringLiteral("csvheight"), QStringLiteral("8100x")).toInt();
    // With no primary screen the limit is 1 << 20 twips each way, so almost any non-negative
    // position is accepted.
    const QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->size() * TwipsPerPixel
                                                        : QSize(1 << 20, 1 << 20);
    resize(width > 1000 ? width / TwipsPerPixel : 11640 / TwipsPerPixel,
           height > 1000 ? height / TwipsPerPixel : 8100 / TwipsPerPixel);
    // The stored position is used only if the window's corner lies at least 1000 twips inside the
    // screen's right and bottom edges; otherwise move is not called.
    if (left >= 0 && left <= screen.width() - 1000 && top >= 0 && top <= screen.height() - 1000)
        move(left / TwipsPerPixel, top / TwipsPerPixel);
}

CsvMapperWindow::~CsvMapperWindow() = default;

MapperGrid &CsvMapperWindow::grid() { return m_model->grid; }

void CsvMapperWindow::closeEvent(QCloseEvent *event)
{
    const AppPaths &paths = m_session.paths;
    // Stored in twips, the unit the constructor reads back.
    writeRegistryText(paths, QStringLiteral("csvleft"), QString::number(x() * TwipsPerPixel));
    writeRegistryText(paths, QStringLiteral("csvtop"), QString::number(y() * TwipsPerPixel));
    writeRegistryText(paths, QStringLiteral("csvwidth"), QString::number(width() * TwipsPerPixel));
    writeRegistryText(paths, QStringLiteral("csvheight"), QString::number(height() * TwipsPerPixel));
    // The grid stays with the hidden window, but its captions are cleared.
    grid().clearCaptions();
    event->accept();
}

MapperFilters CsvMapperWindow::filters() const
{
    MapperFilters f;
    f.comma = m_comma->isChecked();
    f.frequency = m_frequency->isChecked();
    f.digits = m_digits->isChecked();
    // The combo holds only 2, 3 and 4, so digitCount is one of those.
    f.digitCount = m_digitCount->currentText().toInt();
    f.dash = m_dash->isChecked();
    f.text = m_text->isChecked();
    f.textValue = m_textValue->text();
    return f;
}

void CsvMapperWindow::refresh()
{
    m_model->refresh();
    updateStatus();
}

// Returns the bounding box of all selected cells, so a selection with gaps counts as the full
// rectangle. For example, cells (2,1) and (4,3) give top 2, left 1, bottom 4, right 3. With
// nothing selected it falls back to the current cell, and it returns false only when there is
// neither.
bool CsvMapperWindow::selectionRect(int *top, int *left, int *bottom, int *right) const
{
    const QModelIndexList sel = m_view->selectionModel()->selectedIndexes();
    const QModelIndex cur = m_view->currentIndex();
    if (sel.isEmpty()) {
        if (!cur.isValid())
            return false;
        *top = *bottom = cur.row();
        *left = *right = cur.column();
        return true;
    }
    *top = *left = INT_MAX;
    *bottom = *right = -1;
    for (const QModelIndex &i : sel) {
        *top = std::min(*top, i.row());
        *bottom = std::max(*bottom, i.row());
        *left = std::min(*left, i.column());
        *right = std::max(*right, i.column());
    }
    return true;
}

void CsvMapperWindow::select(int top, int left, int bottom, int right)
{
    QItemSelection s(m_model->index(top, left), m_model->index(bottom, right));
    // NoUpdate moves the current cell without touching the selection. ClearAndSelect then replaces
    // the selection with the whole rectangle.
    m_view->selectionModel()->setCurrentIndex(m_model->index(top, left), QItemSelectionModel::NoUpdate);
    m_view->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
    updateStatus();
}

void CsvMapperWindow::updateStatus()
{
    int top = 0, left = 0, bottom = 0, right = 0;
    // With nothing selected and no current cell, the panels read 1 Rows x 1 Cols at row 0, column
    // 0.
    if (!selectionRect(&top, &left, &bottom, &right))
        top = left = bottom = right = 0;
    const QModelIndex cur = m_view->currentIndex();
    const int row = cur.isValid() ? cur.row() : top;
    const int col = cur.isValid() ? cur.column() : left;
    // RowSel and ColSel show the selection edge away from the current cell. With rows 3 to 7
    // selected, a current cell on row 3 gives RowSel 7 and one on row 7 gives RowSel 3; a current
    // row strictly inside gives the top.
    const int rowSel = row == top ? bottom : top;
    const int colSel = col == left ? right : left;
    m_status[0]->setText(QStringLiteral("Selection: %1 Rows x %2 Cols").arg(bottom - top + 1).arg(right - left + 1));
    m_status[1]->setText(QStringLiteral("Row:%1").arg(row));
    m_status[2]->setText(QStringLiteral("RowSel:%1").arg(rowSel));
    m_status[3]->setText(QStringLiteral("Col:%1").arg(col));
    m_status[4]->setText(QStringLiteral("ColSel:%1").arg(colSel));
}

QString CsvMapperWindow::statusText() const
{
    QStringList parts;
    for (QLabel *l : m_status)
        parts << l->text();
    return parts.join(QStringLiteral(" | "));
}

void CsvMapperWindow::newGrid()
{
    grid().reset(5, 5);
    grid().renumber();
    refresh();
    // A unique connection needs a member function (a lambda is refused at run time).
    if (QItemSelectionModel *sm = m_view->selectionModel()) {
        // The selection model survives model resets. Without UniqueConnection, each New would add
        // another connection and updateStatus would run once more per change.
        connect(sm, &QItemSelectionModel::selectionChanged, this, &CsvMapperWindow::updateStatus, Qt::UniqueConnection);
        connect(sm, &QItemSelectionModel::currentChanged, this, &CsvMapperWindow::updateStatus, Qt::UniqueConnection);
    }
}

void CsvMapperWindow::openFile()
{
    // Without a file chooser in the session, the command does nothing.
    if (!m_session.files)
        return;
    const QString path = m_session.files->openFile(
        QStringLiteral("Open"), m_session.settings.opendir,
        QStringLiteral("CSV Files|*.csv|Text Files|*.txt|MEM Files|*.mem|M96 Files|*.m96|ICOM PCR files|*.mch|"
                       "All Files|*.*"));
    if (!path.isEmpty())
        openPath(path);
}

void CsvMapperWindow::openPath(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray bytes;
    readFileBytes(path, bytes); // an unreadable file opens as an empty grid
    bool tooLarge = false;
    const QStringList lines = mapperLinesFromBytes(bytes, &tooLarge);
    // The wait cursor is lifted while the message shows and set again afterwards. The lines that
    // mapperLinesFromBytes returned are still opened.
    if (tooLarge && m_session.prompter) {
        QApplication::restoreOverrideCursor();
        m_session.prompter->message(QStringLiteral("File too large, quiting import."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Filters are read from the checkboxes at open time, so later changes affect only the next
    // open.
    grid().open(lines, filters());
    refresh();
    QApplication::restoreOverrideCursor();
}

void CsvMapperWindow::saveAsCsv()
{
    if (!m_session.files)
        return;
    const QString chosen = m_session.files->saveFile(QStringLiteral("Save As CSV"), m_session.settings.opendir,
                                                     QStringLiteral("CSV Files|*.csv"));
    if (chosen.isEmpty())
        return;
    // The written name and the name in the error message both come from mapperSaveFileName, so the
    // message names the file actually attempted.
    const WriteResult w = writeTextLines(mapperSaveFileName(chosen), grid().saveLines());
    if (!w.ok && m_session.prompter)
        m_session.prompter->message(QStringLiteral("The file %1 could not be saved. Reason: %2")
                                        .arg(mapperSaveFileName(chosen), w.error));
}

void CsvMapperWindow::copy()
{
    int t, l, b, r;
    if (selectionRect(&t, &l, &b, &r))
        QApplication::clipboard()->setText(grid().copyText(t, l, b, r));
}

void CsvMapperWindow::cut()
{
    // Copy runs first, since deleteCells empties the cells it would read.
    copy();
    deleteCells();
}

void CsvMapperWindow::paste()
{
    const QModelIndex cur = m_view->currentIndex();
    if (!cur.isValid())
        return;
    int lastRow = 0, lastColumn = 0;
    // The grid reports where the pasted text ended, and the new selection spans from the current
    // cell to that point.
    grid().paste(cur.row(), cur.column(), QApplication::clipboard()->text(), &lastRow, &lastColumn);
    refresh();
    select(cur.row(), cur.column(), lastRow, lastColumn);
}

void CsvMapperWindow::selectAll()
{
    // Starts at row 1, leaving out the caption row, but includes the row-number column.
    select(1, 0, grid().rows() - 1, grid().columns() - 1);
}

void CsvMapperWindow::deleteCells()
{
    int t, l, b, r;
    if (!selectionRect(&t, &l, &b, &r))
        return;
    grid().clearCells(t, l, b, r);
    // The model reset drops the selection, so the same rectangle is selected again.
    m_model->refresh();
    select(t, l, b, r);
}

void CsvMapperWindow::removeSelectedLines()
{
    int t, l, b, r;
    if (!selectionRect(&t, &l, &b, &r))
        return;
    // Whole rows t to b are removed, whatever columns were selected. The selection is not restored
    // afterwards.
    grid().removeRows(t, b);
    refresh();
}

void CsvMapperWindow::fillDown()
{
    int t, l, b, r;
    if (!selectionRect(&t, &l, &b, &r))
        return;
    grid().fillDown(t, l, b, r);
    m_model->refresh();
    select(t, l, b, r);
}

void CsvMapperWindow::removeEmptyLines()
{
    grid().removeEmptyLines();
    refresh();
}

void CsvMapperWindow::applyCellTool()
{
    int t, l, b, r;
    if (!selectionRect(&t, &l, &b, &r))
        return;
    // With Lower checked, m_upper is false, so changeCase gets false for lower case and true only
    // when Upper is checked.
    if (m_replace->isChecked())
        grid().replaceText(t, l, b, r, m_replaceFrom->text(), m_replaceTo->text());
    else
        grid().changeCase(t, l, b, r, m_upper->isChecked());
    m_model->refresh();
    select(t, l, b, r);
}

void CsvMapperWindow::setCaption(int column, const QString &caption)
{
    // Only columns 1 to MapperCaptionSlots take captions; other columns are ignored. The write
    // goes straight to the grid because the model refuses edits to row 0.
    if (column < 1 || column > MapperCaptionSlots)
        return;
    grid().setCell(0, column, caption);
    m_model->refresh();
}

void CsvMapperWindow::importIntoBank()
{
    // Its messages open over the mapper, which stays in front of the table afterwards.
    ScopedDialogOwner owner(m_session.prompter, m_session.files, this);
    const MapperImport plan = mapperImportPlan(grid(), m_session.settings.family());
    // A frequency column of 0 means no column carries the frequency caption, since column 0 holds
    // the row numbers.
    if (plan.frequencyColumn == 0) {
        if (m_session.prompter)
            m_session.prompter->message(
                QStringLiteral("No column is captioned \"Frequency (MHz)\". Right-click the caption of the column "
                               "that holds the frequencies and choose \"Frequency (MHz)\"."),
                QStringLiteral("Import Into Bank"), Prompter::Icon::Information);
        return;
    }
    const int rows = mapperFrequencyRowCount(grid(), plan);
    // The table's bank and cursor row are the first guess.
    const int bank = m_services ? m_services->currentBank() : 0;
    // Without services the guesses are bank 0 and channel 1.
    const int first = m_services ? m_services->selection().topRow() : 1;
    ImportIntoBankDialog dialog(plan, rows, bank, first, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's choices go to importRows, which works out the plan from the grid again.
    importRows(dialog.bank(), dialog.firstChannel());
}

void CsvMapperWindow::importRows(int bank, int firstChannel)
{
    // Recomputed here because importRows is public and can be called without going through
    // importIntoBank.
    const MapperImport plan = mapperImportPlan(grid(), m_session.settings.family());
    if (plan.frequencyColumn == 0)
        return;
    // Banks outside 0..DummyBank are clamped, so -3 becomes 0.
    bank = qBound(0, bank, int(DummyBank));
    if (m_services) {
        // The table shows the bank the rows go into; typing still pending there is kept
        // (the bank switch commits it) and is a step of its own.
        if (m_services->currentBank() != bank)
            m_services->setCurrentBank(bank);
        // The step opens before any write, so the whole import undoes at once.
        m_services->beginStep(QStringLiteral("Import Into Bank"));
    }
    // Copied into a local so the lambda captures the pointer rather than this.
    EditorServices *services = m_services;
    const MapperImportCount n = importMapperRows(
        grid(), plan, m_session.image, bank, firstChannel, m_session.settings.family(),
        m_session.settings.scannerModel(), [services](MemoryImage &image, int b, int channel, const QString &value) {
            // With services, each frequency goes through the table's entry rules. Without them it
            // is formatted and stored in the image directly.
            if (services)
                services->enterFrequency(image, b, channel, value);
            else
                image.at(b, channel, Frequency) = formatFrequency(value, false);
        });
    if (n.frequencies.written > 0) {
        // Only banks below ScannerBanks mark the document as modified, while the services are told
        // of any write.
        if (bank < ScannerBanks)
            m_session.doc.modified = true;
        if (m_services) {
            m_services->markModified();
            m_services->redrawBank();
        }
    }
    if (m_session.prompter)
        m_session.prompter->message(n.message(), QStringLiteral("Import Into Bank"), Prompter::Icon::Information);
    // Brings the mapper back to the front after the message closes.
    raise();
    activateWindow();
}

void CsvMapperWindow::addColumn()
{
    grid().addColumn();
    refresh();
}

void CsvMapperWindow::onDoubleClick()
{
    int t, l, b, r;
    if (!selectionRect(&t, &l, &b, &r))
        return;
    // A mouse's double click selects one cell before it arrives: a double click on a column's
    // caption (row 0) sorts by that column as a selection of several of its rows does.
    const QModelIndex at = m_view->currentIndex();
    // A single cell in row 0, past the row-number column, counts as a caption click.
    const bool onCaption = t == b && l == r && at.isValid() && at.row() == 0 && at.column() > 0;
    if ((b > t && l == r) || onCaption) {
        // Several rows of one column: sort the grid's data rows by that column, ascending
        // and descending in turn.
        int last = 0;
        // last is the bottom row with text in any data column, so trailing empty rows stay out of
        // the sort. If no data row has text, last stays 0.
        for (int row = 1; row < grid().rows(); ++row)
            for (int c = 1; c < grid().columns(); ++c)
                if (!grid().cell(row, c).isEmpty())
                    last = row;
        // Sorts by column l, which for a caption click is the clicked column since l == r. The
        // direction flips after each sort, so the first sort is ascending.
        grid().sortRows(1, last, l, m_sortAscending);
        m_sortAscending = !m_sortAscending;
        refresh();
        return;
    }
    const QModelIndex cur = m_view->currentIndex();
    // An editor opens only for a one-row selection whose current cell is outside row 0 and column
    // 0.
    if (t == b && cur.isValid() && cur.row() > 0 && cur.column() > 0)
        m_view->edit(cur);
}

void CsvMapperWindow::showPopup(const QPoint &pos)
{
    QMenu menu(this);
    const QModelIndex at = m_view->indexAt(pos);
    // Right-clicking a caption cell in 1..MapperCaptionSlots offers the captions. Anywhere else
    // offers the edit commands, which act on the current selection.
    if (at.isValid() && at.row() == 0 && at.column() >= 1 && at.column() <= MapperCaptionSlots) {
        // The caption row offers the caption vocabulary.
        for (const QString &c : mapperCaptions())
            menu.addAction(c, this, [this, c, col = at.column()] { setCaption(col, c); });
    } else {
        menu.addAction(QStringLiteral("Cut"), this, &CsvMapperWindow::cut);
        menu.addAction(QStringLiteral("Copy"), this, &CsvMapperWindow::copy);
        menu.addAction(QStringLiteral("Paste"), this, &CsvMapperWindow::paste);
        menu.addAction(QStringLiteral("Delete"), this, &CsvMapperWindow::deleteCells);
        menu.addAction(QStringLiteral("Fill Down"), this, &CsvMapperWindow::fillDown);
    }
    // exec blocks until the menu closes. The position is mapped from viewport to global
    // coordinates.
    menu.exec(m_view->viewport()->mapToGlobal(pos));
}

} // namespace korvel
