/*
 * Collects frequency values with FrequencyHarvest, from a chosen file or from the clipboard, into
 * the left list. The user moves them to the right list singly, a hundred at a time or all at once.
 * The right list is then either written into one bank from a start channel, through EditorServices
 * when there is one, or copied to the clipboard as CRLF-ended lines. Every change to the lists
 * ends in updateCounts, so the two count labels always match the lists. Each new import clears
 * both lists first.
 */
#include "advancedimportdialog.h"

#include "harvest.h"

#include "core/editorservices.h"
#include "core/filechooser.h"
#include "core/frequencywrite.h"
#include "core/memoryimage.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/values.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Auto-default is off, so Enter in the channel field never presses whichever button last had
// focus.
QPushButton *button(QWidget *parent, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Texts in list order, top to bottom.
QStringList itemTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

AdvancedImportDialog::AdvancedImportDialog(Session &session, EditorServices *services, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_services(services)
{
    setWindowTitle(QStringLiteral("Advanced Data Import"));
    setObjectName(QStringLiteral("csvfile"));

    m_found = new QListWidget(this);
    m_found->setObjectName(QStringLiteral("found"));
    // Extended selection is allowed, but the one-item moves act on the current row only.
    m_found->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_selected = new QListWidget(this);
    m_selected->setObjectName(QStringLiteral("selected"));
    m_foundCount = new QLabel(this);
    m_foundCount->setObjectName(QStringLiteral("foundCount"));
    m_selectedCount = new QLabel(this);
    m_selectedCount->setObjectName(QStringLiteral("selectedCount"));
    auto *clearFound = button(this, QStringLiteral("Clear ^"), "clearFound");
    auto *clearSelected = button(this, QStringLiteral("Clear ^"), "clearSelected");

    auto *allRight = button(this, QStringLiteral("All >>"), "allRight");
    auto *hundredRight = button(this, QStringLiteral("100 >>"), "hundredRight");
    auto *allLeft = button(this, QStringLiteral("<< All"), "allLeft");
    auto *oneRight = button(this, QStringLiteral(">>>"), "oneRight");
    auto *oneLeft = button(this, QStringLiteral("<<<"), "oneLeft");
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {allRight, hundredRight, allLeft, oneRight, oneLeft})
        moves->addWidget(b);
    moves->addStretch();

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Frequency data found:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Data selected for import:"), this), 0, 2);
    lists->addWidget(m_found, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(m_selected, 1, 2);
    auto *foundFoot = new QHBoxLayout;
    foundFoot->addWidget(m_foundCount);
    foundFoot->addStretch();
    foundFoot->addWidget(clearFound);
    auto *selectedFoot = new QHBoxLayout;
    selectedFoot->addWidget(m_selectedCount);
    selectedFoot->addStretch();
    selectedFoot->addWidget(clearSelected);
    lists->addLayout(foundFoot, 2, 0);
    lists->addLayout(selectedFoot, 2, 2);

    m_bank = new QComboBox(this);
    m_bank->setObjectName(QStringLiteral("bank"));
    // Items 1 to 10 and then "D", so the combo index is the bank number written to: index 10 is
    // "D".
    for (int b = 1; b <= 10; ++b)
        m_bank->addItem(QString::number(b));
    m_bank->addItem(QStringLiteral("D"));
    const int current = session.currentBank;
    // The session's current bank is preselected only when it lies within 0 to ScannerBanks - 1;
    // otherwise the first bank.
    m_bank->setCurrentIndex(current >= 0 && current < ScannerBanks ? current : 0);
    m_start = new QLineEdit(QStringLiteral("1"), this);
    m_start->setObjectName(QStringLiteral("startChannel"));
    // Only digits, dots, slashes and minus signs can be typed, empty included; the number itself
    // is judged by fixStartChannel.
    m_start->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]*")), this));
    m_start->setMaximumWidth(m_start->fontMetrics().horizontalAdvance(QStringLiteral("000000")));

    auto *importFile = button(this, QStringLiteral("Import From File"), "importFile");
    auto *importClipboard = button(this, QStringLiteral("&Import From Clipboard"), "importClipboard");
    auto *toTable = button(this, QStringLiteral("Export To Table:"), "exportTable");
    auto *toClipboard = button(this, QStringLiteral("&Export To Clipboard"), "exportClipboard");
    auto *close = button(this, QStringLiteral("Close"), "close");

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(importFile);
    bottom->addWidget(importClipboard);
    bottom->addSpacing(12);
    bottom->addWidget(toTable);
    bottom->addWidget(new QLabel(QStringLiteral("Bank:"), this));
    bottom->addWidget(m_bank);
    bottom->addWidget(new QLabel(QStringLiteral("Starting at channel:"), this));
    bottom->addWidget(m_start);
    bottom->addWidget(toClipboard);
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(bottom);

    connect(importFile, &QPushButton::clicked, this, &AdvancedImportDialog::importFromFile);
    connect(importClipboard, &QPushButton::clicked, this, &AdvancedImportDialog::importFromClipboard);
    connect(allRight, &QPushButton::clicked, this, &AdvancedImportDialog::moveAllRight);
    connect(hundredRight, &QPushButton::clicked, this, &AdvancedImportDialog::moveHundredRight);
    connect(allLeft, &QPushButton::clicked, this, &AdvancedImportDialog::moveAllLeft);
    connect(oneRight, &QPushButton::clicked, this, &AdvancedImportDialog::moveOneRight);
    connect(oneLeft, &QPushButton::clicked, this, &AdvancedImportDialog::moveOneLeft);
    connect(toTable, &QPushButton::clicked, this, &AdvancedImportDialog::exportToTable);
    connect(toClipboard, &QPushButton::clicked, this, &AdvancedImportDialog::exportToClipboard);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(clearFound, &QPushButton::clicked, this, [this] {
        m_found->clear();
        updateCounts();
    });
    connect(clearSelected, &QPushButton::clicked, this, [this] {
        m_selected->clear();
        updateCounts();
    });
    // A double-click moves the clicked item to the end of the other list.
    connect(m_found, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { moveItem(m_found, m_selected, m_found->row(item)); });
    connect(m_selected, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { moveItem(m_selected, m_found, m_selected->row(item)); });
    connect(m_start, &QLineEdit::editingFinished, this, &AdvancedImportDialog::fixStartChannel);
    updateCounts();
    resize(640, 480);
}

QStringList AdvancedImportDialog::foundValues() const { return itemTexts(m_found); }
QStringList AdvancedImportDialog::selectedValues() const { return itemTexts(m_selected); }

int AdvancedImportDialog::chosenBank() const { return m_bank->currentIndex(); }

void AdvancedImportDialog::updateCounts()
{
    m_foundCount->setText(QString::number(m_found->count()));
    m_selectedCount->setText(QString::number(m_selected->count()));
}

void AdvancedImportDialog::fixStartChannel()
{
    // Clamps the start channel to 1..100: "250" becomes "100", "0" or "-3" becomes "1", and a
    // value in range stays as typed.
    const int v = parseInt(m_start->text());
    if (v > 100)
        m_start->setText(QStringLiteral("100"));
    else if (v < 1)
        m_start->setText(QStringLiteral("1"));
}

void AdvancedImportDialog::importFromFile()
{
    // Without a file chooser the button does nothing.
    if (!m_session.files)
        return;
    const QString path = m_session.files->openFile(
        QStringLiteral("Import From File"), m_session.settings.opendir,
        QStringLiteral("Comma Sep. File(*.csv *.txt)|*.csv;*.txt|Tab Sep. File(*.tab *.txt)|*.tab; *.txt|"
                       "Text Files(*.txt)|*.txt|HTML file(*.htm)|*.htm|All Files(*.*)|*.*"));
    if (path.isEmpty())
        return;
    // Both lists are cleared before harvesting, so an earlier selection is lost even when the new
    // file yields nothing.
    m_found->clear();
    m_selected->clear();
    FrequencyHarvest harvest;
    harvest.harvestFile(path); // an unreadable file lists nothing
    m_found->addItems(harvest.values());
    updateCounts();
}

void AdvancedImportDialog::importFromClipboard()
{
    // The wait cursor covers the harvest and is restored afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    importText(QApplication::clipboard()->text());
    QApplication::restoreOverrideCursor();
}

void AdvancedImportDialog::importText(const QString &text)
{
    m_found->clear();
    m_selected->clear();
    FrequencyHarvest harvest;
    harvest.harvestClipboardText(text);
    m_found->addItems(harvest.values());
    updateCounts();
}

void AdvancedImportDialog::moveItem(QListWidget *from, QListWidget *to, int row)
{
    // A row outside the list, such as -1 when nothing is current, is ignored.
    if (row < 0 || row >= from->count())
        return;
    // takeItem removes the item and hands it over; addItem appends it to the end of the target
    // list.
    to->addItem(from->takeItem(row));
    updateCounts();
}

void AdvancedImportDialog::moveAllRight()
{
    // Always taking row 0 keeps the items in their original order in the target list.
    while (m_found->count() > 0)
        m_selected->addItem(m_found->takeItem(0));
    updateCounts();
}

void AdvancedImportDialog::moveHundredRight()
{
    // At most 100 from the top: of 250 found, 100 move and 150 stay; of 30, all move.
    for (int i = 0; i < 100 && m_found->count() > 0; ++i)
        m_selected->addItem(m_found->takeItem(0));
    updateCounts();
}

void AdvancedImportDialog::moveAllLeft()
{
    while (m_selected->count() > 0)
        m_found->addItem(m_selected->takeItem(0));
    updateCounts();
}

void AdvancedImportDialog::moveOneRight()
{
    // currentRow is -1 when no item is current; the user is told only if a prompter exists.
    if (m_found->currentRow() < 0) {
        if (m_session.prompter)
            m_session.prompter->message(QStringLiteral("Select an item from the left list."));
        return;
    }
    moveItem(m_found, m_selected, m_found->currentRow());
}

void AdvancedImportDialog::moveOneLeft()
{
    if (m_selected->currentRow() < 0) {
        if (m_session.prompter)
            m_session.prompter->message(QStringLiteral("Select an item from the right list."));
        return;
    }
    moveItem(m_selected, m_found, m_selected->currentRow());
}

void AdvancedImportDialog::exportToTable()
{
    // Values found but none selected: nothing is written, and a Yes answer closes the dialog
    // through reject. Without a prompter it just returns.
    if (m_found->count() > 0 && m_selected->count() == 0) {
        if (m_session.prompter &&
            m_session.prompter->ask(QStringLiteral("?"),
                                    QStringLiteral("You did not select any frequencies. Close this window anyway?"),
                                    Prompter::Yes | Prompter::No, Prompter::Icon::Question) == Prompter::Yes)
            reject();
        return;
    }
    // The main window's grid may hold edits typed while this window (or the web catcher
    // that opened it) stood open: they reach the image before the grid is redrawn from it.
    if (m_services)
        m_services->commitGrid();
    // Clamped again here, since the field may not have lost focus, so editingFinished may not have
    // run yet.
    fixStartChannel();
    const int start = std::max(1, parseInt(m_start->text()));
    const int bank = chosenBank();
    const QStringList values = selectedValues();
    // At most 100 values; the bank ends at channel 100 and what would pass it is not written.
    // Each goes in as if typed; tones, offsets and other values the scanner cannot tune are
    // skipped, and the user is told how many were skipped or left out.
    MemoryImage &image = m_session.image;
    // The limit of 100 and the bank end both bound the run: starting at 95, only channels 95
    // through 100 can be reached. The callback is given each channel and value to be written.
    const FrequencyWriteCount n =
        writeFrequencies(start, values, 100, [this, &image, bank](int channel, const QString &value) {
            // With services the value is entered as if typed into the grid; without them it is
            // formatted straight into the Frequency field.
            if (m_services)
                m_services->enterFrequency(image, bank, channel, value);
            else
                image.at(bank, channel, Frequency) = formatFrequency(value, false);
        });
    // An empty message means there was nothing to report.
    const QString said = n.message();
    if (!said.isEmpty() && m_session.prompter)
        m_session.prompter->message(said, QStringLiteral("Export To Table"), Prompter::Icon::Information);
    const int written = n.written;
    // When nothing was written, no flag is set and nothing is redrawn.
    if (written == 0)
        return;
    // Records for the dialog's user that the table was changed.
    m_tableChanged = true;
    // Only banks below ScannerBanks mark the document as modified here; markModified below still
    // runs for every bank when there are services.
    if (bank < ScannerBanks)
        m_session.doc.modified = true;
    if (m_services) {
        m_services->markModified();
        EditorServices *services = m_services;
        // The redraw waits for the next turn of the event loop; with this as context, it is
        // dropped if the dialog is deleted first.
        QTimer::singleShot(0, this, [services] { services->redrawBank(); });
    }
}

void AdvancedImportDialog::exportToClipboard()
{
    // Values found but none selected: the copy goes on only after a Yes, and then puts empty text
    // on the clipboard. Without a prompter it stops here.
    if (m_found->count() > 0 && m_selected->count() == 0) {
        if (!m_session.prompter ||
            m_session.prompter->ask(QStringLiteral("?"), QStringLiteral("You did not select any frequencies."),
                                    Prompter::Yes | Prompter::No, Prompter::Icon::Question) != Prompter::Yes)
            return;
    }
    QString text;
    // Each value is followed by CRLF, so two values "a" and "b" give "a\r\nb\r\n".
    for (const QString &v : selectedValues())
        text += v + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(text);
}

} // namespace korvel
