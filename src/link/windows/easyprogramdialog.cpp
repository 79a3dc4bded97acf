/*
 * Builds the easy-program form and owns a ScannerSession that runs the opening sequence as soon as
 * the dialog is built. The form has one checkbox and one list per setting box, a choice between
 * all banks and one bank, a progress label and Start and Cancel. Start reads the ticks, list
 * positions and range on the dialog's own thread and hands copies to one job on the scanner
 * session. The job reports counts back through queued calls, and the second callback given to run
 * restores the buttons and emits startFinished. Rejecting the dialog closes the scanner session
 * first.
 */
#include "easyprogramdialog.h"

#include "link/port/scannersession.h"

#include "core/lineport.h"
#include "core/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel {

using namespace easyprogram;

EasyProgramDialog::EasyProgramDialog(Session &session, QWidget *parent, std::unique_ptr<LinePort> port)
    : QDialog(parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Easy Program:"));
    setObjectName(QStringLiteral("easyprog"));

    auto *settingsBox = new QGroupBox(QStringLiteral("Settings:"), this);
    auto *grid = new QGridLayout(settingsBox);
    for (int b = 0; b < BoxCount; ++b) {
        const BoxInfo &info = boxInfo(Box(b));
        m_boxes[b] = new QCheckBox(info.label, settingsBox);
        m_boxes[b]->setObjectName(QStringLiteral("box%1").arg(b));
        m_lists[b] = new QComboBox(settingsBox);
        m_lists[b]->setObjectName(QStringLiteral("list%1").arg(b));
        m_lists[b]->addItems(info.list);
        // No entry is chosen until the user picks one, so choices() reports -1 for any list left
        // untouched.
        m_lists[b]->setCurrentIndex(-1);
        grid->addWidget(m_boxes[b], b, 0);
        grid->addWidget(m_lists[b], b, 1);
    }

    auto *rangeBox = new QGroupBox(QStringLiteral("Range:"), this);
    auto *rangeGrid = new QGridLayout(rangeBox);
    m_all = new QRadioButton(QStringLiteral("All Banks"), rangeBox);
    m_all->setObjectName(QStringLiteral("allBanks"));
    m_single = new QRadioButton(QStringLiteral("Single Bank:"), rangeBox);
    m_single->setObjectName(QStringLiteral("singleBank"));
    // A single bank is the starting range, with bank 1 selected below.
    m_single->setChecked(true);
    m_bank = new QComboBox(rangeBox);
    m_bank->setObjectName(QStringLiteral("bank"));
    // The list shows banks 1 to 10, but range() passes the zero-based index, so choosing "3" hands
    // 2 to singleBank.
    for (int b = 1; b <= 10; ++b)
        m_bank->addItem(QString::number(b));
    m_bank->setCurrentIndex(0);
    rangeGrid->addWidget(m_all, 0, 0);
    rangeGrid->addWidget(m_single, 1, 0);
    rangeGrid->addWidget(m_bank, 1, 1);
    // Picking a bank from the list also selects Single Bank, so the bank the user just chose is
    // the one range() uses.
    connect(m_bank, &QComboBox::activated, this, [this] { m_single->setChecked(true); });

    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_start->setObjectName(QStringLiteral("start"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // With autoDefault off, neither button becomes the default when it has focus, so Enter does
    // not start or cancel.
    for (QPushButton *b : {m_start, m_cancel})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(settingsBox);
    top->addWidget(rangeBox);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(m_start, &QPushButton::clicked, this, &EasyProgramDialog::start);
    connect(m_cancel, &QPushButton::clicked, this, &EasyProgramDialog::reject);

    // A given port is wrapped at the baud from the settings; without one, the session opens the
    // port the settings name.
    m_scanner = port ? std::make_unique<ScannerSession>(std::move(port), session.settings.baud)
                     : std::make_unique<ScannerSession>(session.settings);
    // The settings are copied into the job, so the job never reads m_session while it runs.
    const Settings settings = session.settings;
    m_scanner->run([settings](ScannerLine &line) { Sequences(line, settings).opening(); });
}

EasyProgramDialog::~EasyProgramDialog()
{
    // Releases the scanner session in the destructor body, while the whole dialog and the widgets
    // its callbacks use still exist.
    m_scanner.reset();
}

Choices EasyProgramDialog::choices() const
{
    Choices c;
    for (int b = 0; b < BoxCount; ++b) {
        c.ticked[b] = m_boxes[b]->isChecked();
        c.position[b] = m_lists[b]->currentIndex();
    }
    return c;
}

Range EasyProgramDialog::range() const
{
    // All Banks wins when checked; otherwise the bank list's index chooses the single bank.
    return m_all->isChecked() ? allBanks() : singleBank(m_bank->currentIndex());
}

void EasyProgramDialog::start()
{
    const Range r = range();
    // An invalid range returns before anything is disabled or run, so the buttons stay usable.
    if (!validRange(r))
        return;
    m_start->setEnabled(false);
    m_cancel->setEnabled(false);
    const Settings settings = m_session.settings;
    const Choices c = choices();
    m_scanner->run(
        [this, settings, c, r](ScannerLine &line) {
            Sequences(line, settings).start(r, c, [this](int n) {
                // The progress callback is called from inside the job, so the label text is posted
                // as a queued call and set on the dialog's own thread. The count n is shown as it
                // is.
                QMetaObject::invokeMethod(
                    this, [this, n] { m_progress->setText(QString::number(n)); }, Qt::QueuedConnection);
            });
        },
        [this] {
            // Runs after the Start job, undoing the disabling done above.
            m_start->setEnabled(true);
            m_cancel->setEnabled(true);
            Q_EMIT startFinished();
        });
}

void EasyProgramDialog::reject()
{
    // Closing stops the channels still to go and closes the port.
    m_scanner->close();
    QDialog::reject();
}

} // namespace korvel
