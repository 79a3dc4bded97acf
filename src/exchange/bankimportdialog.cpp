/*
 * Lets the user pick a MEM or ICF file, shows its banks in a read-only table, and copies either
 * one bank (Apply) or every bank (Import All banks) into the session's memory image. The Source
 * value decides the title, table columns, radio labels, whether the Names button exists and the
 * Dummy destination shows, and which read and apply functions run. readPath fills m_mem or m_icf
 * and sets m_loaded, which gates both buttons and apply itself. chooseSource and chooseDestination
 * set m_source and m_destination, and each copy of a single bank is followed by updateDestinations
 * to refresh labels and red marks.
 */
#include "bankimportdialog.h"

#include "core/filechooser.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/twips.h"
#include "core/values.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvel {

BankImportDialog::BankImportDialog(Session &session, Source source, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_kind(source)
{
    switch (source) {
    case Source::MemChannels:
        setObjectName(QStringLiteral("i2cpart"));
        setWindowTitle(QStringLiteral("Import frequency data from MEM files"));
        break;
    case Source::MemTrunkIds:
        setObjectName(QStringLiteral("trcpart"));
        setWindowTitle(QStringLiteral("Import trunk data from MEM files"));
        break;
    case Source::Icf:
        setObjectName(QStringLiteral("icfpart2"));
        setWindowTitle(QStringLiteral("Import data from ICF files"));
        break;
    }

    // Viewer.
    m_viewer = new QTableWidget(this);
    m_viewer->setObjectName(QStringLiteral("viewer"));
    m_viewer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    // MEM shows 10 bank columns of 100 rows. ICF shows 8 bank columns plus two edge columns of 50
    // rows.
    if (isMem()) {
        for (int b = 1; b <= 10; ++b)
            headers << QStringLiteral("Bank %1:").arg(b);
        m_viewer->setRowCount(100);
    } else {
        for (int b = 0; b < IcfBanks; ++b)
            headers << QStringLiteral("Bank ") + QChar('A' + b);
        headers << QStringLiteral("Edge Start") << QStringLiteral("Edge End");
        m_viewer->setRowCount(IcfChannelsPerBank);
    }
    m_viewer->setColumnCount(int(headers.size()));
    m_viewer->setHorizontalHeaderLabels(headers);
    // Widths are given in twips and divided by TwipsPerPixel.
    m_viewer->horizontalHeader()->setDefaultSectionSize((isMem() ? 1100 : 1000) / TwipsPerPixel);
    m_viewer->setMinimumWidth(500);
    // Only columns below sourceCount() choose a source, so the ICF edge columns do nothing when
    // clicked.
    connect(m_viewer, &QTableWidget::cellClicked, this, [this](int, int column) {
        if (column < sourceCount())
            chooseSource(column);
    });
    auto *viewerBox = new QVBoxLayout;
    viewerBox->addWidget(new QLabel(isMem() ? QStringLiteral("Selected MEM File Viewer:") : QStringLiteral("ICF File Viewer:"), this));
    viewerBox->addWidget(m_viewer);

    // Source banks.
    auto *sourceFrame = new QGroupBox(m_kind == Source::MemChannels   ? QStringLiteral("Import MEM File:")
                                      : m_kind == Source::MemTrunkIds ? QStringLiteral("Import trunk id's:")
                                                                      : QStringLiteral("Import ICF File:"),
                                      this);
    auto *sourceLayout = new QVBoxLayout(sourceFrame);
    auto *sourceGroup = new QButtonGroup(this);
    // Button ids equal the bank index, so idClicked passes the index straight to chooseSource.
    for (int b = 0; b < sourceCount(); ++b) {
        auto *r = new QRadioButton(isMem() ? QStringLiteral("Bank %1").arg(b + 1) : QStringLiteral("Bank ") + QChar('A' + b),
                                   sourceFrame);
        r->setObjectName(QStringLiteral("source%1").arg(b));
        sourceGroup->addButton(r, b);
        sourceLayout->addWidget(r);
        m_sources << r;
    }
    m_sources[0]->setChecked(true);
    connect(sourceGroup, &QButtonGroup::idClicked, this, &BankImportDialog::chooseSource);
    if (isMem()) {
        m_namesButton = new QPushButton(QStringLiteral("Names"), sourceFrame);
        m_namesButton->setObjectName(QStringLiteral("names"));
        m_namesButton->setAutoDefault(false);
        sourceLayout->addWidget(m_namesButton);
        connect(m_namesButton, &QPushButton::clicked, this, &BankImportDialog::toggleNames);
    }
    sourceLayout->addStretch();

    // Destination banks.
    auto *destinationFrame = new QGroupBox(QStringLiteral("Into bank:"), this);
    auto *destinationLayout = new QVBoxLayout(destinationFrame);
    auto *destinationGroup = new QButtonGroup(this);
    // Ids run 0..DummyBank, and the last one is labelled Dummy; updateDestinations later relabels
    // banks below ScannerBanks.
    for (int b = 0; b <= DummyBank; ++b) {
        auto *r = new QRadioButton(b == DummyBank ? QStringLiteral("Dummy") : QStringLiteral("Bank %1").arg(b + 1),
                                   destinationFrame);
        r->setObjectName(QStringLiteral("destination%1").arg(b));
        destinationGroup->addButton(r, b);
        destinationLayout->addWidget(r);
        m_destinations << r;
    }
    // The trunk import hides Dummy, and chooseDestination also refuses it.
    m_destinations[DummyBank]->setVisible(m_kind != Source::MemTrunkIds);
    destinationLayout->addStretch();
    connect(destinationGroup, &QButtonGroup::idClicked, this, &BankImportDialog::chooseDestination);

    auto *importAllButton = new QPushButton(QStringLiteral("Import All banks"), this);
    importAllButton->setObjectName(QStringLiteral("importAll"));
    importAllButton->setEnabled(false);
    m_importAll = importAllButton;
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    m_apply->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *okButton = new QPushButton(QStringLiteral("Ok"), this);
    okButton->setObjectName(QStringLiteral("ok"));
    // Turning autoDefault off keeps any of these buttons from becoming the default when it takes
    // focus.
    for (QPushButton *b : {importAllButton, m_apply, cancel, okButton})
        b->setAutoDefault(false);
    connect(importAllButton, &QPushButton::clicked, this, &BankImportDialog::importAll);
    connect(m_apply, &QPushButton::clicked, this, &BankImportDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(okButton, &QPushButton::clicked, this, &BankImportDialog::ok);

    m_redNote = new QLabel(m_kind == Source::MemTrunkIds ? QStringLiteral("Korvel: Memory banks in red are not empty.")
                                                         : QStringLiteral("Memory banks in red are not empty."),
                           this);
    m_redNote->setObjectName(QStringLiteral("redNote"));
    m_redNote->setStyleSheet(QStringLiteral("color: red"));
    m_redNote->setVisible(false);
    auto *note = new QLabel(isMem() ? QStringLiteral("If you want to import more then one bank, use the APPLY button "
                                                     "and then select the next bank.")
                                    : QStringLiteral("If you want to import more then one bank, use the apply button "
                                                     "and then select the next bank."),
                            this);
    note->setWordWrap(true);

    auto *options = new QHBoxLayout;
    options->addWidget(sourceFrame);
    options->addWidget(destinationFrame);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(importAllButton);
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);
    buttons->addWidget(okButton);
    buttons->addStretch();
    options->addLayout(buttons);
    auto *right = new QVBoxLayout;
    right->addLayout(options);
    right->addWidget(m_redNote);
    right->addWidget(note);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(viewerBox, 1);
    layout->addLayout(right);

    // This fills the destination labels from the image's bank tags before the dialog is first
    // shown.
    updateDestinations();
    resize(1000, 600);
}

bool BankImportDialog::chooseFile()
{
    // Without a file chooser, no file can be picked.
    if (!m_session.files)
        return false;
    const QString path = m_session.files->openFile(windowTitle(), m_session.settings.opendir,
                                                   isMem() ? QStringLiteral("Mem Files|*.mem")
                                                           : QStringLiteral("Icom Files|*.icf"));
    if (path.isEmpty())
        return false;
    // The type test is a substring match on ".MEM"/".mem" or ".ICF"/".icf". A path of another type
    // still returns true, but nothing is read and m_loaded is unchanged.
    const bool rightType = isMem() ? path.contains(QLatin1String(".MEM")) || path.contains(QLatin1String(".mem"))
                                   : path.contains(QLatin1String(".ICF")) || path.contains(QLatin1String(".icf"));
    if (rightType)
        readPath(path);
    return true;
}

bool BankImportDialog::readPath(const QString &path)
{
    const ImportReadResult r = isMem() ? readMemBankSource(path,
                                                           m_kind == Source::MemChannels ? MemImportKind::Channels
                                                                                         : MemImportKind::TrunkIds,
                                                           m_mem)
                                       : readIcfSource(path, m_icf);
    if (!r.ok() && m_session.prompter)
        m_session.prompter->message(r.message);
    // A MEM file that ends early keeps what was read; a refused file gives nothing to copy,
    // so Apply and Import All banks cannot empty banks with it.
    m_loaded = r.ok() || (isMem() && r.status == ImportReadResult::Invalid && QFileInfo(path).isFile());
    m_importAll->setEnabled(m_loaded);
    // Loading does not enable Apply; that waits for a destination choice, or for a source choice
    // with ICF.
    if (!m_loaded)
        m_apply->setEnabled(false);
    // The viewer is refilled even after a refusal, so a refused ICF shows its emptied source.
    fillViewer();
    return r.ok();
}

void BankImportDialog::fillViewer()
{
    m_viewer->clearContents();
    if (isMem()) {
        for (int b = 0; b < ScannerBanks; ++b)
            for (int r = 0; r < 100; ++r) {
                const QString v = m_kind == Source::MemChannels ? m_mem.channels[Frequency][r + 1][b]
                                                                : m_mem.idEntries[b][r][0];
                // Column b, row r shows bank b's channel r+1 frequency, or its ID entry r first
                // field. Empty or non-positive values are left blank.
                if (parseNumber(v) > 0)
                    m_viewer->setItem(r, b, new QTableWidgetItem(v));
            }
    } else {
        for (int b = 0; b < IcfBanks; ++b)
            for (int c = 0; c < IcfChannelsPerBank; ++c)
                m_viewer->setItem(c, b, new QTableWidgetItem(m_icf.at(b, c).frequency));
    }
}

void BankImportDialog::toggleNames()
{
    // The labels switch between "Bank n" and "n: tag" using the tags read from the MEM file.
    m_names = !m_names;
    m_namesButton->setText(m_names ? QStringLiteral("Default") : QStringLiteral("Names"));
    for (int b = 0; b < m_sources.size(); ++b)
        m_sources[b]->setText(m_names ? QStringLiteral("%1: %2").arg(b + 1).arg(m_mem.bankTags[b])
                                      : QStringLiteral("Bank %1").arg(b + 1));
}

void BankImportDialog::updateDestinations()
{
    // Banks below ScannerBanks take their labels from the image tags, with leading spaces stripped
    // for MEM; the Dummy label stays as built.
    for (int b = 0; b < ScannerBanks; ++b) {
        QString tag = m_session.image.bankTags[b];
        if (isMem()) {
            while (tag.startsWith(QLatin1Char(' ')))
                tag.remove(0, 1);
        }
        m_destinations[b]->setText(QStringLiteral("%1: %2").arg(b + 1).arg(tag));
    }
    // The ICF import does no red marking.
    if (!isMem())
        return;
    bool anyRed = false;
    // Every bank with data turns red, Dummy included. anyRed counts only visible buttons, so the
    // hidden trunk Dummy alone does not show the note.
    for (int b = 0; b <= DummyBank; ++b) {
        const bool red = importBankHasData(m_session.image, b);
        anyRed = anyRed || (red && m_destinations[b]->isVisibleTo(this));
        m_destinations[b]->setStyleSheet(red ? QStringLiteral("color: red") : QString());
        m_destinations[b]->setProperty("hasData", red);
    }
    const bool chosenRed = m_destination >= 0 && importBankHasData(m_session.image, m_destination);
    m_redNote->setVisible(anyRed || chosenRed);
}

// isVisibleTo needs a non-const widget, and it reports visibility relative to the dialog, even
// before the dialog is shown.
bool BankImportDialog::redNoteVisible() const { return m_redNote->isVisibleTo(const_cast<BankImportDialog *>(this)); }

void BankImportDialog::chooseSource(int bank)
{
    if (bank < 0 || bank >= sourceCount())
        return;
    m_source = bank;
    m_sources[bank]->setChecked(true);
    // With ICF a source click enables Apply once a file is loaded; with MEM only a destination
    // click does.
    if (!isMem() && m_loaded)
        m_apply->setEnabled(true);
}

void BankImportDialog::chooseDestination(int bank)
{
    if (bank < 0 || bank > DummyBank || (bank == DummyBank && m_kind == Source::MemTrunkIds))
        return;
    m_destination = bank;
    m_destinations[bank]->setChecked(true);
    m_apply->setEnabled(m_loaded);
    updateDestinations();
}

bool BankImportDialog::apply()
{
    if (!m_loaded)
        return false;
    // When no destination has been picked, the user gets a beep and a message.
    if (m_destination < 0) {
        if (m_session.prompter) {
            m_session.prompter->beep();
            m_session.prompter->message(QStringLiteral("Select destination bank."));
        }
        return false;
    }
    // The override question is asked only when a prompter exists; without one the bank is
    // overwritten. Any answer except Yes cancels the copy.
    if (importBankHasData(m_session.image, m_destination) && m_session.prompter) {
        const QString question = isMem() ? memOverrideQuestion() : icfOverrideQuestion(m_destination);
        if (m_session.prompter->ask(QStringLiteral("Override?"), question, Prompter::Yes | Prompter::No,
                                    Prompter::Icon::Critical) != Prompter::Yes)
            return false;
    }
    if (isMem())
        applyMemBank(m_session.image, m_mem,
                     m_kind == Source::MemChannels ? MemImportKind::Channels : MemImportKind::TrunkIds, m_source,
                     m_destination);
    else
        applyIcfBank(m_session.image, m_icf, m_source, m_destination);
    m_applied = true;
    // Apply turns off after each copy, so the next copy needs a new destination click, or a source
    // click with ICF.
    m_apply->setEnabled(false);
    updateDestinations();
    return true;
}

void BankImportDialog::ok()
{
    // With MEM, any failed apply keeps the dialog open. With ICF, a missing destination still lets
    // the dialog close, but a refused override keeps it open.
    if (m_apply->isEnabled()) {
        const bool noDestination = m_destination < 0;
        if (!apply() && (isMem() || !noDestination))
            return; // the bank stays as it was and the dialog open
    }
    accept();
}

void BankImportDialog::importAll()
{
    if (!m_loaded)
        return;
    // After a MEM file that ended early only the banks read whole are copied: the others
    // would empty the destination banks.
    const int banks = isMem() ? std::min(sourceCount(), m_mem.banksRead) : sourceCount();
    for (int b = 0; b < banks; ++b) {
        if (isMem())
            applyMemBank(m_session.image, m_mem,
                         m_kind == Source::MemChannels ? MemImportKind::Channels : MemImportKind::TrunkIds, b, b);
        else
            applyIcfBank(m_session.image, m_icf, b, b);
    }
    m_applied = true;
    accept();
}

} // namespace korvel
