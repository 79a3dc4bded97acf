/*
 * Runs the trunk ID list editor. A tab bar picks one of ten banks, and that bank's 100 rows are
 * copied out of the IdWorkingCopy into m_rows and drawn into a six-column grid. Every edit changes
 * m_rows and then redraws the rows it touched: the ID and tag boxes, the flag check boxes, keys
 * the grid's event filter catches, the clipboard, and the sort and row operations. storeShown
 * normalises m_rows and writes them back to the working copy on a bank switch and before the
 * sub-dialogs, and accept writes the working copy into the session image.
 */
#include "idlistdialog.h"

#include "idsmalldialog.h"

#include "core/session.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Grid text for a flag: only "1" shows as "On", and every other value shows as a blank.
QString flagText(const QString &v)
{
    return v == QLatin1String("1") ? QStringLiteral("On") : QStringLiteral(" ");
}

// Reverse of flagText: only the exact text "On" gives "1", and anything else, pasted text
// included, gives "0".
QString flagValue(const QString &text)
{
    return text == QLatin1String("On") ? QStringLiteral("1") : QStringLiteral("0");
}

// Printable ASCII from space to '~', except ',' and '"'. This is the same set the tag box's
// validator accepts, so typing into the grid and typing into the box allow the same characters.
bool tagCharacter(QChar c)
{
    const ushort u = c.unicode();
    return u >= 32 && u <= 126 && c != QLatin1Char(',') && c != QLatin1Char('"');
}

} // namespace

IdListDialog::IdListDialog(Session &session, std::function<void(QWidget *)> copyBanks, QWidget *parent)
    : QDialog(parent), m_session(session), m_copyBanks(std::move(copyBanks))
{
    setWindowTitle(QStringLiteral("Trunk Id's:"));
    setObjectName(QStringLiteral("trtags"));
    // No close box: the editor ends with Ok or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Stays set for the dialog's whole life and is cleared only in the destructor, whether the
    // dialog ends with Ok or Cancel.
    m_session.editorHoldsImage = true;
    // Entry 10 of each bank's list-tag table is set before the working copy is loaded. The grid
    // itself only shows entries 0 to 9, through r / 10.
    for (int b = 0; b < 10; ++b)
        m_session.image.idListTags[b][10] = QStringLiteral("Dummy");
    m_copy.load(m_session.image);
    buildUi();
    const int current = m_session.currentBank;
    m_bank = -1;
    // m_bank is -1 here so that the first showBank does not run storeShown on rows that were never
    // loaded. A saved bank outside 0..9 falls back to bank 0.
    showBank(current >= 0 && current <= 9 ? current : 0);
}

IdListDialog::~IdListDialog()
{
    m_session.editorHoldsImage = false;
}

QString IdListDialog::type() const
{
    // Reads the trunk type from the session image, not from the working copy, for the bank now
    // shown. It is only valid once showBank has set m_bank.
    return m_session.image.trunkType[m_bank];
}

void IdListDialog::buildUi()
{
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("banks"));
    for (int b = 0; b < 10; ++b)
        m_tabs->addTab(QStringLiteral("%1: %2").arg(b + 1).arg(m_session.image.bankTags[b]));
    // showBank also sets the tab index itself, under m_loading, so this guard stops that change
    // from calling showBank a second time.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int b) {
        if (!m_loading)
            showBank(b);
    });
    m_trunkCaption = new QLabel(this);
    m_trunkCaption->setObjectName(QStringLiteral("trunkCaption"));
    m_formatCaption = new QLabel(this);
    m_formatCaption->setObjectName(QStringLiteral("formatCaption"));
    m_formatCaption->setWordWrap(true);

    m_idBox = new QLineEdit(this);
    m_idBox->setObjectName(QStringLiteral("idBox"));
    m_idLength = new QLabel(QStringLiteral("0"), this);
    m_tagBox = new QLineEdit(this);
    m_tagBox->setObjectName(QStringLiteral("tagBox"));
    // The box accepts 17 characters, but Return keeps only the first 16 of them, so a stored tag
    // never goes past 16.
    m_tagBox->setMaxLength(17);
    // The character class is space, '!', '#' to '+' and '-' to '~'. That is printable ASCII
    // without '"' and ',', matching tagCharacter.
    m_tagBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ !#-+\\--~]*")), this));
    m_tagLength = new QLabel(QStringLiteral("0"), this);
    connect(m_idBox, &QLineEdit::textChanged, this, [this](const QString &t) { m_idLength->setText(QString::number(t.size())); });
    connect(m_tagBox, &QLineEdit::textChanged, this, [this](const QString &t) { m_tagLength->setText(QString::number(t.size())); });
    connect(m_idBox, &QLineEdit::returnPressed, this, [this] {
        const int r = m_grid->currentRow();
        if (r < 0)
            return;
        // Return in the ID box normalises the text for the bank's trunk type and puts the result
        // back into the box, so the user sees the stored form.
        m_rows[r].id = normaliseTrunkId(m_idBox->text(), type());
        m_idBox->setText(m_rows[r].id);
        fillRow(r);
    });
    connect(m_tagBox, &QLineEdit::returnPressed, this, [this] {
        const int r = m_grid->currentRow();
        if (r < 0)
            return;
        m_rows[r].tag = m_tagBox->text().left(16);
        m_tagBox->setText(m_rows[r].tag);
        fillRow(r);
    });
    m_recordBox = new QCheckBox(QStringLiteral("Record"), this);
    m_recordBox->setObjectName(QStringLiteral("recordBox"));
    m_beepBox = new QCheckBox(QStringLiteral("Beep Alert"), this);
    m_beepBox->setObjectName(QStringLiteral("beepBox"));
    // The Record box is shown only for family 1, and the Record column is hidden for family 0.
    m_recordBox->setVisible(m_session.settings.family() == 1);
    for (QCheckBox *box : {m_recordBox, m_beepBox})
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
            // The handler skips clicks while fields are being refreshed. With no range selected,
            // selectedRows(-1) returns just the current row.
            if (m_loading)
                return;
            for (int r : selectedRows(-1)) {
                (box == m_recordBox ? m_rows[r].record : m_rows[r].beep) = on ? QStringLiteral("1") : QStringLiteral("0");
                fillRow(r);
            }
        });

    m_grid = new QTableWidget(100, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("ID"), QStringLiteral("Tag"), QStringLiteral("Record"),
                                       QStringLiteral("Beep Al."), QStringLiteral("Scan List Tag")});
    m_grid->verticalHeader()->hide();
    // The grid never edits cells itself. All typing goes through gridKey, the line edits and the
    // check boxes, which write m_rows and then redraw.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
    // Widths in proportion 500, 1000, 2000, 800, 800, 2000, the label column wide enough for
    // "10-10".
    const QFontMetrics fm = m_grid->fontMetrics();
    const int unit = fm.horizontalAdvance(QLatin1Char('0')) + 1;
    // Each unit is the width of '0' plus one pixel. Example: a 7-pixel '0' gives unit 8, so the
    // columns are 80, 160, 64, 64 and 160 pixels, and the label column is at least 40 pixels or as
    // wide as "10-10" plus 12.
    const int widths[ColumnCount] = {std::max(5 * unit, fm.horizontalAdvance(QStringLiteral("10-10")) + 12),
                                     10 * unit, 20 * unit, 8 * unit, 8 * unit, 20 * unit};
    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    if (m_session.settings.family() == 0)
        m_grid->setColumnHidden(RecordColumn, true);
    // The font is only stored as a property here. fillRow applies it to Tag cells when it creates
    // them.
    if (m_session.settings.ffont == 1) {
        QFont courier(QStringLiteral("Courier New"));
        if (QFontDatabase::hasFamily(QStringLiteral("Courier New")))
            m_grid->setProperty("tagFont", courier);
    }
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { selectionMoved(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == RecordColumn || column == BeepColumn)
            toggleFlag(row, column);
        else if (column == ListTagColumn)
            editListTags();
    });
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Cut"), this, &IdListDialog::cutSelection);
        menu.addAction(QStringLiteral("Copy"), this, &IdListDialog::copySelection);
        menu.addAction(QStringLiteral("Paste"), this, &IdListDialog::paste);
        menu.addAction(QStringLiteral("Delete"), this, &IdListDialog::deleteSelection);
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });

    auto makeButton = [this](const QString &text, const QString &name, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // With auto-default off on every button, none of them becomes the dialog's default button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto *tools = new QGridLayout;
    // There are 19 buttons laid out in two columns: button i goes to row i / 2, column i % 2, so
    // "Align Left" (i = 5) sits at row 2, column 1.
    QPushButton *buttons[] = {
        makeButton(QStringLiteral("Cut"), QStringLiteral("cut"), [this] { cutSelection(); }),
        makeButton(QStringLiteral("Copy"), QStringLiteral("copy"), [this] { copySelection(); }),
        makeButton(QStringLiteral("Paste"), QStringLiteral("paste"), [this] { paste(); }),
        makeButton(QStringLiteral("Delete"), QStringLiteral("delete"), [this] { deleteSelection(); }),
        makeButton(QStringLiteral("Center Tags"), QStringLiteral("centerTags"), [this] { centreTags(); }),
        makeButton(QStringLiteral("Align Left"), QStringLiteral("alignLeft"), [this] { alignTags(); }),
        makeButton(QStringLiteral("Move Down"), QStringLiteral("moveDown"), [this] { moveRow(1); }),
        makeButton(QStringLiteral("Move Up"), QStringLiteral("moveUp"), [this] { moveRow(-1); }),
        makeButton(QStringLiteral("Insert ID"), QStringLiteral("insertId"), [this] { insertRow(); }),
        makeButton(QStringLiteral("Remove ID"), QStringLiteral("removeId"), [this] { removeRow(); }),
        makeButton(QStringLiteral("Find/Replace Tag"), QStringLiteral("replaceTags"), [this] { replaceTags(); }),
        makeButton(QStringLiteral("Sort ID's Asc."), QStringLiteral("sortIdsAscending"),
                   [this] { sortRows(IdSort::IdAscending); }),
        makeButton(QStringLiteral("Sort ID's Desc."), QStringLiteral("sortIdsDescending"),
                   [this] { sortRows(IdSort::IdDescending); }),
        makeButton(QStringLiteral("Sort Tags Asc."), QStringLiteral("sortTagsAscending"),
                   [this] { sortRows(IdSort::TagAscending); }),
        makeButton(QStringLiteral("Sort Tags Desc."), QStringLiteral("sortTagsDescending"),
                   [this] { sortRows(IdSort::TagDescending); }),
        makeButton(QStringLiteral("Undo Sort"), QStringLiteral("undoSort"), [this] { undoSort(); }),
        makeButton(QStringLiteral("Edit ScanList Tags"), QStringLiteral("editListTags"), [this] { editListTags(); }),
        makeButton(QStringLiteral("Copy/Move/Swap ID's"), QStringLiteral("copyIds"), [this] { copyIds(); }),
        makeButton(QStringLiteral("Copy/Move/Swap Banks"), QStringLiteral("copyBanks"), [this] { copyBanks(); }),
    };
    const QString tips[] = {QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                            QStringLiteral("Delete selected area"), QStringLiteral("Center Tags"),
                            QStringLiteral("Align Left"), QStringLiteral("Move single line down"),
                            QStringLiteral("Move single line up"), QStringLiteral("Insert single id"),
                            QStringLiteral("Remove single id"), QStringLiteral("Find and Replace Tag Text"),
                            QStringLiteral("Sort Trunk Id's ascending"), QStringLiteral("Sort Trunk Id's descending"),
                            QStringLiteral("Sort Trunk Tags ascending"), QStringLiteral("Sort Trunk Tags descending"),
                            QStringLiteral("Undo last Sort Operation")};
    // The tips array has 16 entries, so the last three buttons (scan-list tags, ID copy and bank
    // copy) get no tooltip.
    int i = 0;
    for (QPushButton *b : buttons) {
        if (i < int(std::size(tips)))
            b->setToolTip(tips[i]);
        tools->addWidget(b, i / 2, i % 2);
        ++i;
    }
    // The button is found by its object name, so "undoSort" has to stay unique among the dialog's
    // children.
    m_undoButton = findChild<QPushButton *>(QStringLiteral("undoSort"));
    m_undoButton->setEnabled(false);

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &IdListDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("ID:"), this), 0, 0);
    boxes->addWidget(m_idBox, 0, 1);
    boxes->addWidget(m_idLength, 0, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Tag:"), this), 1, 0);
    boxes->addWidget(m_tagBox, 1, 1);
    boxes->addWidget(m_tagLength, 1, 2);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_recordBox);
    flags->addWidget(m_beepBox);
    flags->addStretch();
    boxes->addLayout(flags, 2, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(m_trunkCaption);
    left->addWidget(m_formatCaption);
    left->addLayout(boxes);
    left->addWidget(m_grid, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(tools);
    right->addStretch();
    right->addWidget(ok);
    right->addWidget(cancel);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(body);
    resize(980, 660);
}

void IdListDialog::showBank(int bank)
{
    if (bank < 0 || bank > 9)
        return;
    // The rows of the bank being left are saved before m_rows is replaced. Showing the same bank
    // again skips the save, so m_rows is reloaded from the working copy and unsaved changes are
    // dropped.
    if (m_bank >= 0 && bank != m_bank)
        storeShown();
    m_bank = bank;
    // Undo covers one sort within one bank, so switching banks throws the snapshot away.
    m_undo.reset();
    m_undoButton->setEnabled(false);
    m_loading = true;
    m_tabs->setCurrentIndex(bank);
    m_loading = false;
    m_rows = m_copy.bank(bank);
    m_trunkCaption->setText(trunkCaption(type()));
    m_formatCaption->setText(idFormatCaption(type()));
    const QString t = type();
    // Trunk types "2", "6" and "7" also allow '-' in IDs, both here and in gridKey. The validator
    // is parented to the ID box, so the box owns it.
    const bool dash = t == QLatin1String("2") || t == QLatin1String("6") || t == QLatin1String("7");
    m_idBox->setValidator(new QRegularExpressionValidator(
        QRegularExpression(dash ? QStringLiteral("[0-9.iI\\-]*") : QStringLiteral("[0-9.iI]*")), m_idBox));
    fillGrid();
    m_grid->setCurrentCell(0, IdColumn);
}

void IdListDialog::fillRow(int r)
{
    const IdRow &row = m_rows[r];
    // The last column shows the scan-list tag shared by each group of ten rows, taken straight
    // from the session image. For example, row index 37 shows entry 3.
    const QString cells[ColumnCount] = {rowLabel(r + 1), row.id, row.tag, flagText(row.record), flagText(row.beep),
                                        m_session.image.idListTags[m_bank][r / 10]};
    for (int c = 0; c < ColumnCount; ++c) {
        QTableWidgetItem *item = m_grid->item(r, c);
        // Items are created on first fill only. After showBank has filled all 100 rows, every cell
        // has an item, which copySelection relies on.
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (c == ListTagColumn)
                item->setBackground(Qt::cyan);
            if (c == TagColumn && m_grid->property("tagFont").isValid())
                item->setFont(m_grid->property("tagFont").value<QFont>());
            m_grid->setItem(r, c, item);
        }
        item->setText(cells[c]);
    }
}

void IdListDialog::fillGrid()
{
    for (int r = 0; r < 100; ++r)
        fillRow(r);
    selectionMoved();
}

void IdListDialog::selectionMoved()
{
    const int r = m_grid->currentRow();
    if (r < 0)
        return;
    // m_loading makes the flag check boxes' handler ignore this refresh. The length labels still
    // update through textChanged.
    m_loading = true;
    m_idBox->setText(m_rows[r].id);
    m_tagBox->setText(m_rows[r].tag);
    m_recordBox->setChecked(m_rows[r].record == QLatin1String("1"));
    m_beepBox->setChecked(m_rows[r].beep == QLatin1String("1"));
    m_loading = false;
}

void IdListDialog::normaliseShownBank()
{
    // This changes the IDs in m_rows and redraws them. It does not write to the working copy;
    // storeShown does that.
    for (IdRow &r : m_rows)
        r.id = normaliseTrunkIdForGrid(r.id, type());
    fillGrid();
}

void IdListDialog::storeShown()
{
    normaliseShownBank();
    // Flags go back as "1" for "On" and "0" for anything else, as the grid shows them.
    for (IdRow &r : m_rows) {
        // The round trip maps "1" to "1" and any other value, such as "" or "x", to "0".
        r.record = flagValue(flagText(r.record));
        r.beep = flagValue(flagText(r.beep));
    }
    m_copy.bank(m_bank) = m_rows;
}

void IdListDialog::reloadFromImage()
{
    // This rereads every bank from the image, so edits in other banks that are not yet in the
    // image are lost. Callers store the working copy to the image first.
    m_copy.load(m_session.image);
    m_rows = m_copy.bank(m_bank);
    fillGrid();
}

void IdListDialog::accept()
{
    // The shown bank has to be stored first, because the working copy only holds it after
    // storeShown. Cancel goes to reject, which writes nothing.
    storeShown();
    m_copy.store(m_session.image);
    QDialog::accept();
}

QList<int> IdListDialog::selectedRows(int column) const
{
    QList<int> rows;
    // A negative column means any column. Otherwise only ranges that cover the column count. If
    // nothing matches, the result falls back to the current row, and it is empty only when there
    // is no current row.
    for (const QTableWidgetSelectionRange &range : m_grid->selectedRanges())
        if (column < 0 || (range.leftColumn() <= column && column <= range.rightColumn()))
            for (int r = range.topRow(); r <= range.bottomRow(); ++r)
                rows << r;
    if (rows.isEmpty() && m_grid->currentRow() >= 0)
        rows << m_grid->currentRow();
    return rows;
}

// This returns the row of a one-row selection, or the current row when nothing is selected.
// Anything else gives -1. For example, a selection of rows 4 to 6 gives -1, and insert, remove and
// move then beep.
int IdListDialog::singleSelectedRow() const
{
    const auto ranges = m_grid->selectedRanges();
    if (ranges.size() == 1 && ranges[0].topRow() == ranges[0].bottomRow())
        return ranges[0].topRow();
    if (ranges.isEmpty())
        return m_grid->currentRow();
    return -1;
}

void IdListDialog::sortRows(IdSort how)
{
    // The rows are snapshot before sorting. Undo restores this snapshot and leaves it in place, so
    // pressing Undo again gives the same rows.
    m_undo = m_rows;
    m_undoButton->setEnabled(true);
    sortIdRows(m_rows, how);
    fillGrid();
}

void IdListDialog::undoSort()
{
    if (!m_undo)
        return;
    m_rows = *m_undo;
    fillGrid();
}

void IdListDialog::centreTags()
{
    for (IdRow &r : m_rows)
        r.tag = centreTag(r.tag);
    fillGrid();
}

void IdListDialog::alignTags()
{
    for (IdRow &r : m_rows)
        r.tag = alignTagLeft(r.tag);
    fillGrid();
}

void IdListDialog::insertRow()
{
    const int r = singleSelectedRow();
    if (r < 0) {
        QApplication::beep();
        return;
    }
    insertIdRow(m_rows, r);
    fillGrid();
}

void IdListDialog::removeRow()
{
    const int r = singleSelectedRow();
    if (r < 0) {
        QApplication::beep();
        return;
    }
    removeIdRow(m_rows, r);
    fillGrid();
}

void IdListDialog::moveRow(int step)
{
    const int r = singleSelectedRow();
    const int to = r + step;
    // A move past row 0 or row 99 beeps and changes nothing.
    if (r < 0 || to < 0 || to > 99) {
        QApplication::beep();
        return;
    }
    swapIdRows(m_rows, r, to);
    fillRow(r);
    fillRow(to);
    // The column is held at 1 or more so the cursor never lands on the label column after the
    // move.
    const int column = std::max(1, m_grid->currentColumn());
    m_grid->clearSelection();
    m_grid->setCurrentCell(to, column);
}

void IdListDialog::toggleFlag(int row, int column)
{
    if (row < 0 || (column != RecordColumn && column != BeepColumn))
        return;
    auto field = [column](IdRow &r) -> QString & { return column == RecordColumn ? r.record : r.beep; };
    // The new value comes from the double-clicked row. For example, a row at "1" turns every
    // affected row to "0", whatever each one held before.
    const QString next = field(m_rows[row]) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
    QList<int> rows{row};
    // The whole column selected on the BC785D family: the toggled value fills it.
    const auto ranges = m_grid->selectedRanges();
    // Only a single range spanning rows 0 to 99 and covering this column counts, and only on
    // family 1. A partial selection changes just the clicked row.
    if (m_session.settings.family() == 1 && ranges.size() == 1 && ranges[0].topRow() == 0 &&
        ranges[0].bottomRow() == 99 && ranges[0].leftColumn() <= column && column <= ranges[0].rightColumn())
        rows = selectedRows(column);
    for (int r : rows) {
        field(m_rows[r]) = next;
        fillRow(r);
    }
    selectionMoved();
}

void IdListDialog::copySelection()
{
    const auto ranges = m_grid->selectedRanges();
    if (ranges.isEmpty())
        return;
    // Only the first range is copied. Cells are joined with tabs and rows with '\n', and the last
    // row also ends in '\n'; paste splits on the same characters.
    const QTableWidgetSelectionRange &range = ranges.first();
    QStringList lines;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        QStringList cells;
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
            cells << m_grid->item(r, c)->text();
        lines << cells.join(QLatin1Char('\t'));
    }
    // Rows end with the platform's line end (LF on Linux).
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void IdListDialog::deleteSelection()
{
    // Nothing is deleted when the cursor is on the scan-list column. In other ranges the label and
    // scan-list columns are skipped, and flags are reset to "0" rather than cleared.
    if (m_grid->currentColumn() == ListTagColumn)
        return;
    for (const QTableWidgetSelectionRange &range : m_grid->selectedRanges())
        for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                IdRow &row = m_rows[r];
                if (c == IdColumn)
                    row.id.clear();
                else if (c == TagColumn)
                    row.tag.clear();
                else if (c == RecordColumn)
                    row.record = QStringLiteral("0");
                else if (c == BeepColumn)
                    row.beep = QStringLiteral("0");
            }
            fillRow(r);
        }
    selectionMoved();
}

void IdListDialog::cutSelection()
{
    copySelection();
    deleteSelection();
}

void IdListDialog::paste()
{
    QString text = QApplication::clipboard()->text();
    // Carriage returns and one trailing newline are removed, so text copied by copySelection
    // pastes back without an extra empty row.
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const int top = std::max(0, m_grid->currentRow());
    // Pasting starts at the current cell, but never left of the ID column. Rows past 99 are
    // dropped.
    const int left = std::max(int(IdColumn), m_grid->currentColumn());
    const QStringList lines = text.split(QLatin1Char('\n'));
    int lastRow = top, lastColumn = left;
    for (int i = 0; i < lines.size() && top + i < 100; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        IdRow &row = m_rows[top + i];
        for (int j = 0; j < cells.size(); ++j) {
            QString v;
            // Characters above code 126 are dropped, while control characters and ',' or '"' in
            // tags pass through. Pasted IDs are not normalised until storeShown.
            for (QChar c : cells[j])
                if (c.unicode() <= 126)
                    v += c;
            const int c = left + j;
            if (c == IdColumn)
                row.id = v;
            else if (c == TagColumn)
                row.tag = v;
            else if (c == RecordColumn)
                row.record = flagValue(v);
            else if (c == BeepColumn)
                row.beep = flagValue(v);
            // Cells past the Beep column are ignored, but the selection still grows to the
            // scan-list column at most. Example: "123\tPOLICE" pasted at row 5, column ID, sets
            // that row's ID and tag and selects row 5, columns 1 to 2.
            lastColumn = std::max(lastColumn, std::min(c, int(ListTagColumn)));
        }
        lastRow = top + i;
        fillRow(top + i);
    }
    m_grid->setRangeSelected(QTableWidgetSelectionRange(top, left, lastRow, lastColumn), true);
    selectionMoved();
}

void IdListDialog::editListTags()
{
    // The rows are stored first so the working copy is current. Afterwards the grid is redrawn
    // because the scan-list column is read from the session image.
    storeShown();
    ListTagsDialog dialog(m_session.image, m_bank, m_session.settings.ffont == 1, this);
    dialog.exec();
    fillGrid();
}

void IdListDialog::replaceTags()
{
    TagReplaceDialog dialog(
        [this](const QString &find, const QString &replacement) {
            replaceInTags(m_rows, find, replacement);
            fillGrid();
        },
        this);
    dialog.exec();
}

void IdListDialog::copyIds()
{
    storeShown();
    // The working copy is written to the image so the ID copy dialog sees the current edits.
    // Afterwards everything is reloaded from the image, so the dialog's changes show up in all
    // banks.
    m_copy.store(m_session.image);
    IdCopyDialog dialog(m_session.image, m_bank, this);
    dialog.exec();
    reloadFromImage();
}

void IdListDialog::copyBanks()
{
    storeShown();
    m_copy.store(m_session.image);
    // With no callback, the store and reload still happen and leave the rows as they were.
    if (m_copyBanks)
        m_copyBanks(this);
    reloadFromImage();
}

void IdListDialog::appendToSelected(int column, const QString &text)
{
    for (int r : selectedRows(column)) {
        QString &cell = column == IdColumn ? m_rows[r].id : m_rows[r].tag;
        // An ID is not extended once it has more than 7 characters, so typing can make an ID at
        // most 8 characters. "1234567" takes an eighth character, but "12345678" takes no more.
        if (column == IdColumn && cell.size() > 7)
            continue;
        cell += text;
        fillRow(r);
    }
    selectionMoved();
}

bool IdListDialog::gridKey(QKeyEvent *e)
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    if (e->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        cutSelection();
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        // Tab past the scan-list column wraps to the ID column. Backtab moves left down to the
        // label column, and from there wraps to the scan-list column.
        int next = column + (e->key() == Qt::Key_Tab ? 1 : -1);
        if (next > ListTagColumn)
            next = IdColumn;
        if (next < 0)
            next = ListTagColumn;
        m_grid->setCurrentCell(std::max(0, row), next);
        return true;
    }
    // Return, Backspace and typing only act in the ID and Tag columns. In other columns these keys
    // go on to the grid's own handling.
    if (column != IdColumn && column != TagColumn)
        return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (column == IdColumn && row >= 0) {
            // Return normalises the ID in the current row only, then moves the cursor one row down
            // unless it is on row 99.
            m_rows[row].id = normaliseTrunkId(m_rows[row].id, type());
            fillRow(row);
        }
        if (row < 99) {
            m_grid->setCurrentCell(row + 1, column);
            m_grid->scrollToItem(m_grid->item(row + 1, column));
        }
        return true;
    }
    if (e->key() == Qt::Key_Backspace) {
        for (int r : selectedRows(column)) {
            QString &cell = column == IdColumn ? m_rows[r].id : m_rows[r].tag;
            cell.chop(1);
            fillRow(r);
        }
        selectionMoved();
        return true;
    }
    const QString text = e->text();
    // Text of more than one character, or a key held with Ctrl or Alt, is passed on to the grid,
    // so those shortcuts still reach it.
    if (text.size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text[0];
    if (column == IdColumn) {
        const QString t = type();
        const bool dash = t == QLatin1String("2") || t == QLatin1String("6") || t == QLatin1String("7");
        // Characters not allowed in an ID are still consumed, so they never reach the grid's
        // default handling.
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('i') || c == QLatin1Char('I') ||
            (dash && c == QLatin1Char('-')))
            appendToSelected(column, text);
        return true;
    }
    if (tagCharacter(c))
        appendToSelected(column, text);
    return true;
}

bool IdListDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid go to gridKey. Keys that gridKey does not take fall through to
    // the default filter.
    if (watched == m_grid && event->type() == QEvent::KeyPress)
        if (gridKey(static_cast<QKeyEvent *>(event)))
            return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace korvel
