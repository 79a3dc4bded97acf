/*
 * A modal dialog that reads from, sends to or deletes a bank on a scanner. It runs each sequence
 * as a TransferJob on m_runner and shows its progress through the m_ui signals. The constructor
 * copies the session's image and settings into m_data and builds the port, transport and job in
 * that order, because each one holds a reference to the one before it. showEvent starts the
 * opening job once. Each button turns the widgets into a TransferRequest and hands startJob a
 * lambda. jobEnded copies the results back into the session, and shutDown, guarded by m_closed,
 * stops the work and closes the line before the dialog goes away.
 */
#include "transferdialog.h"

#include "linemonitorwindow.h"
#include "link/port/portfactory.h"
#include "link/transfer/scannerrecord.h"
#include "link/transfer/transferprogress.h"

#include "core/prompter.h"
#include "core/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

namespace korvel {

TransferDialog::TransferDialog(Session &session, TransferMode mode, LinkMemory &memory, DataPhases phases,
                               QWidget *parent)
    : QDialog(parent), m_session(session), m_mode(mode), m_memory(memory), m_ui(*session.prompter)
{
    setObjectName(QStringLiteral("arcomm8"));
    setWindowTitle(mode == TransferMode::Read ? QStringLiteral("Read Data") : QStringLiteral("Send Data"));
    setModal(true);

    m_data.image = session.image;
    m_data.settings = session.settings;
    m_data.lastReadSingleBank = memory.lastReadSingleBank;
    // The slider cannot go below 25 ms, so the working copy is raised to match; a stored delay of
    // 10 becomes 25 here. The session's own value is left as it is.
    if (m_data.settings.delay1 < 25)
        m_data.settings.delay1 = 25;

    // Null entries are skipped. A phase kind left unmarked keeps its check box disabled in
    // applyOptionRules.
    for (const auto &p : phases)
        if (p)
            m_phaseAvailable[p->kind()] = true;

    m_port = createLinePort(session.settings);
    // The transport keeps references to *m_port and m_stop, so both must exist first. Members are
    // declared in this order (port, stop, transport, runner, ui, job), so destruction runs the
    // other way and the job goes before the transport it uses.
    m_transport = std::make_unique<LineTransport>(*m_port, session.settings.baud, m_stop);
    m_transport->setDelayMs(m_data.settings.delay1);
    // The whole-second pause comes from the session's unraised delays, not from the copy adjusted
    // above.
    m_transport->setWholeSecondPause(wholeSecondPauseFor(session.settings.baud, session.settings.delay1,
                                                         session.settings.delay2, session.settings.delay3));
    m_job = std::make_unique<TransferJob>(*m_transport, m_data, m_ui, session.paths.home);
    // phases is moved only now, after the loop above has finished reading it.
    m_job->setDataPhases(std::move(phases));

    buildUi();
    // Set here and cleared only at the end of shutDown.
    session.transferOpen = true;
}

TransferDialog::~TransferDialog()
{
    // When done() has already run shutDown, m_closed makes this call return at once.
    shutDown();
}

void TransferDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);

    m_options = new QGroupBox(QStringLiteral("Options:"), this);
    m_options->setObjectName(QStringLiteral("Frame3D6"));
    auto *grid = new QGridLayout(m_options);
    m_optAll = new QRadioButton(QStringLiteral("All Banks"), m_options);
    m_optAll->setObjectName(QStringLiteral("Option3D2_0"));
    m_optBank = new QRadioButton(QStringLiteral("Single Bank:"), m_options);
    m_optBank->setObjectName(QStringLiteral("Option3D2_1"));
    m_optRange = new QRadioButton(QStringLiteral("Channel Range:"), m_options);
    m_optRange->setObjectName(QStringLiteral("Option3D2_2"));
    m_bankList = new QComboBox(m_options);
    m_bankList->setObjectName(QStringLiteral("Combo1"));
    // In Read mode no bank names have been read yet, so the list starts plain; refreshBankList
    // rebuilds it after the opening job.
    m_bankList->addItems(m_mode == TransferMode::Read ? readBankItems(nullptr) : sendBankItems(m_data.image));
    // Index -1 means no bank is chosen; request() passes that -1 on as r.bank.
    m_bankList->setCurrentIndex(-1);
    m_bankList->setEnabled(false);

    // One validator serves both boxes and allows up to four digits, dots or minus signs. Whether
    // the number lies in range is checked only in request(), through clampChannelRange.
    auto *rangeValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]{0,4}")), this);
    m_start = new QLineEdit(QStringLiteral("1"), m_options);
    m_start->setObjectName(QStringLiteral("Text10_0"));
    m_end = new QLineEdit(QStringLiteral("1000"), m_options);
    m_end->setObjectName(QStringLiteral("Text10_1"));
    for (QLineEdit *e : {m_start, m_end}) {
        e->setMaxLength(4);
        e->setValidator(rangeValidator);
    }
    grid->addWidget(m_optAll, 0, 0);
    grid->addWidget(m_optBank, 1, 0);
    grid->addWidget(m_bankList, 1, 1, 1, 3);
    grid->addWidget(m_optRange, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Start:"), m_options), 2, 1);
    grid->addWidget(m_start, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("End:"), m_options), 3, 1);
    grid->addWidget(m_end, 3, 2);
    // buildChangedChoice adds widgets only when a saved record of this model exists, so
    // m_optChanged may stay null.
    if (m_mode == TransferMode::Send)
        buildChangedChoice(grid);

    const char *boxTexts[4] = {"Frequencies", "Trunk Id's", "Search Events", "Trunk Bank Settings"};
    // The four boxes are created through pointers to their members. They land in grid rows 4 to 7
    // and get the object names Check3D3_0 to Check3D3_3.
    QCheckBox **boxes[4] = {&m_frequencies, &m_trunkIds, &m_searchEvents, &m_trunkBankSettings};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QCheckBox(QString::fromLatin1(boxTexts[i]), m_options);
        (*boxes[i])->setObjectName(QStringLiteral("Check3D3_%1").arg(i));
        grid->addWidget(*boxes[i], 4 + i, 0, 1, 2);
    }
    m_frequencies->setChecked(true);
    m_allButton = new QPushButton(QStringLiteral("All"), m_options);
    m_allButton->setObjectName(QStringLiteral("Command22"));
    grid->addWidget(m_allButton, 4, 2);
    m_merge = new QCheckBox(QStringLiteral("Merge Data"), m_options);
    m_merge->setObjectName(QStringLiteral("Check3D5"));
    // Merge is shown only for reads and Verify only for sends. request() masks both by mode, so a
    // hidden box's state never reaches a job.
    m_merge->setVisible(m_mode == TransferMode::Read);
    grid->addWidget(m_merge, 8, 0, 1, 2);
    m_verify = new QCheckBox(QStringLiteral("Verify after sending"), m_options);
    m_verify->setObjectName(QStringLiteral("verifyAfterSend"));
    m_verify->setToolTip(QStringLiteral("Read the channels back after sending and report every difference."));
    m_verify->setVisible(m_mode == TransferMode::Send);
    grid->addWidget(m_verify, 8, 2, 1, 2);
    layout->addWidget(m_options);

    m_commFrame = new QGroupBox(QStringLiteral("Communication"), this);
    auto *comm = new QGridLayout(m_commFrame);
    m_status = new QLineEdit(QStringLiteral("No data"), m_commFrame);
    m_status->setObjectName(QStringLiteral("Text3"));
    m_status->setReadOnly(true);
    m_channel = new QLineEdit(m_commFrame);
    m_channel->setObjectName(QStringLiteral("Text4"));
    m_channel->setReadOnly(true);
    m_diagnostic = new QLineEdit(m_commFrame);
    m_diagnostic->setObjectName(QStringLiteral("Text5"));
    m_diagnostic->setReadOnly(true);
    m_diagnostic->setMaximumWidth(50);
    m_progress = new QProgressBar(m_commFrame);
    m_progress->setObjectName(QStringLiteral("panel3d1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    comm->addWidget(m_status, 0, 0, 1, 3);
    comm->addWidget(m_channel, 1, 0);
    comm->addWidget(m_diagnostic, 1, 1);
    comm->addWidget(m_progress, 2, 0, 1, 3);
    // Beside the status texts: which channel of how many, and the time left at the rate so far.
    m_position = new QLabel(m_commFrame);
    m_position->setObjectName(QStringLiteral("positionText"));
    comm->addWidget(m_position, 1, 2);

    // Below 19200 baud the delay row is not built; m_delaySlider and m_delayBox stay null, and
    // setDelay checks m_delayBox.
    if (m_session.settings.baud >= 19200) {
        m_delaySlider = new QSlider(Qt::Horizontal, m_commFrame);
        m_delaySlider->setObjectName(QStringLiteral("HScroll1"));
        m_delaySlider->setRange(25, 250);
        m_delaySlider->setPageStep(5);
        m_delayBox = new QLineEdit(m_commFrame);
        m_delayBox->setObjectName(QStringLiteral("Text6"));
        m_delayBox->setReadOnly(true);
        m_delayBox->setMaximumWidth(50);
        m_delayBox->setToolTip(QStringLiteral("Rs232 communication delay, default = 100. "));
        auto *defaultButton = new QPushButton(QStringLiteral("Default"), m_commFrame);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Delay:"), m_commFrame));
        row->addWidget(m_delaySlider);
        row->addWidget(m_delayBox);
        row->addWidget(new QLabel(QStringLiteral("mS."), m_commFrame));
        row->addWidget(defaultButton);
        comm->addLayout(row, 3, 0, 1, 3);
        connect(m_delaySlider, &QSlider::valueChanged, this, &TransferDialog::setDelay);
        // Setting the slider fires valueChanged, so Default goes through setDelay like a drag
        // would.
        connect(defaultButton, &QPushButton::clicked, this, [this] { m_delaySlider->setValue(100); });
        // setRange has already set the slider to 25, so a stored delay of 25 emits no
        // valueChanged. The direct call fills the box anyway, and in doing so writes the delay
        // into the session's settings.
        m_delaySlider->setValue(m_data.settings.delay1);
        setDelay(m_data.settings.delay1);
    }
    layout->addWidget(m_commFrame);

    auto *buttons = new QHBoxLayout;
    m_readButton = new QPushButton(QStringLiteral("Read Data"), this);
    m_readButton->setObjectName(QStringLiteral("command1"));
    m_sendButton = new QPushButton(QStringLiteral("&Send Data"), this);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_deleteButton = new QPushButton(QStringLiteral("&Delete Bank"), this);
    m_deleteButton->setObjectName(QStringLiteral("Command3"));
    m_deleteButton->setEnabled(false);
    m_stopButton = new QPushButton(QStringLiteral("STOP"), this);
    m_stopButton->setObjectName(QStringLiteral("command3d1"));
    m_stopButton->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_readButton->setEnabled(m_mode == TransferMode::Read);
    m_sendButton->setEnabled(m_mode == TransferMode::Send);
    // These two do not respond to Enter, so that key cannot start a transfer.
    m_readButton->setAutoDefault(false);
    m_sendButton->setAutoDefault(false);
    for (QPushButton *b : {m_readButton, m_sendButton, m_deleteButton, m_stopButton})
        buttons->addWidget(b);
    // The line monitor opens as this dialog's child, so it can be worked while the dialog runs.
    auto *lineMonitor = new QPushButton(QStringLiteral("Line Monitor..."), this);
    lineMonitor->setObjectName(QStringLiteral("lineMonitorButton"));
    lineMonitor->setAutoDefault(false);
    connect(lineMonitor, &QPushButton::clicked, this, [this] { LineMonitorWindow::showFor(m_session, this); });
    buttons->addWidget(lineMonitor);
    layout->addLayout(buttons);

    // toggled fires for the button turned off as well as the one turned on; only the one turned on
    // reapplies the rules, once per switch.
    for (QRadioButton *r : {m_optAll, m_optBank, m_optRange})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                applyOptionRules();
        });
    connect(m_allButton, &QPushButton::clicked, this, &TransferDialog::tickAll);
    if (m_optChanged) {
        connect(m_optChanged, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                applyOptionRules();
        });
        // Ticking a data box changes the count shown in the changed-channels choice.
        for (QCheckBox *b : {m_frequencies, m_trunkIds, m_searchEvents, m_trunkBankSettings})
            connect(b, &QCheckBox::toggled, this, &TransferDialog::refreshChanged);
    }
    // Only the flag shared with the transport is raised. The running job ends on its own and comes
    // back through jobEnded.
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stop.request(); });
    connect(m_readButton, &QPushButton::clicked, this, [this] {
        const TransferRequest r = request();
        // Kept for recordTransfer in jobEnded. Delete does not store one, and jobEnded never
        // records a delete.
        m_runningRequest = r;
        // A read counts as whole only for all banks, with frequencies ticked and no merging.
        // m_wholeRead becomes true only when such a read ends Done, and every read overwrites it.
        const bool whole = r.option == RangeOption::AllBanks && r.frequencies && !r.merge;
        startJob(
            [r](TransferJob &job) { return job.read(r); }, true, true,
            [this, whole](Outcome o) { m_wholeRead = whole && o == Outcome::Done; });
    });
    connect(m_sendButton, &QPushButton::clicked, this, [this] {
        const TransferRequest r = request();
        m_runningRequest = r;
        startJob([r](TransferJob &job) { return job.send(r); }, true, true);
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        const TransferRequest r = request();
        // Delete does not close the dialog on success, so further banks can be handled.
        startJob([r](TransferJob &job) { return job.deleteBank(r); }, false, true);
    });

    connect(&m_ui, &QueuedJobUi::statusChanged, m_status, &QLineEdit::setText);
    connect(&m_ui, &QueuedJobUi::channelChanged, m_channel, &QLineEdit::setText);
    connect(&m_ui, &QueuedJobUi::diagnosticChanged, m_diagnostic, &QLineEdit::setText);
    connect(&m_ui, &QueuedJobUi::progressChanged, m_progress, &QProgressBar::setValue);
    // The clock restarts at the first channel (n of 0 or 1) or when it has never run, so the
    // time-left estimate measures only the current pass. n and total are kept so jobEnded can
    // redraw the position without an estimate.
    connect(&m_ui, &QueuedJobUi::positionChanged, this, [this](int n, int total) {
        if (n <= 1 || !m_clock.isValid())
            m_clock.start();
        m_positionN = n;
        m_positionTotal = total;
        m_position->setText(TransferProgress::position(n, total, m_clock.elapsed()));
    });
    connect(&m_ui, &QueuedJobUi::busyChanged, this, &TransferDialog::setBusy);
    connect(&m_ui, &QueuedJobUi::captionChanged, m_commFrame, &QGroupBox::setTitle);
    // No radio button is checked yet, so the bank list and Delete start disabled and the trunk
    // boxes depend only on the available phases.
    applyOptionRules();
}

QStringList TransferDialog::readBankItems(const ScannerInfo *names)
{
    QStringList items;
    for (int b = 0; b < 10; ++b) {
        // Ten banks of 100 channels. Bank index 2 gives "3 / 201 - 300", followed by " / " and the
        // bank's name once names were read.
        QString item = QStringLiteral("%1 / %2 - %3").arg(b + 1).arg(b * 100 + 1).arg(b * 100 + 100);
        if (names)
            item += QStringLiteral(" / ") + names->names[b];
        items << item;
    }
    return items;
}

QStringList TransferDialog::sendBankItems(const MemoryImage &image)
{
    QStringList items;
    for (int b = 0; b < 10; ++b) {
        // Any result other than 1 counts as empty. Bank 0 with data and tag "Police" gives "1  / 1
        // - 100 / Police".
        const QString marker =
            TransferJob::bankHasData(image, b) == 1 ? QStringLiteral(" ") : QStringLiteral("  -  EMPTY");
        items << QStringLiteral("%1%2 / %3 - %4 / %5")
                     .arg(b + 1)
                     .arg(marker)
                     .arg(b * 100 + 1)
                     .arg(b * 100 + 100)
                     .arg(image.bankTags[b]);
    }
    return items;
}

void TransferDialog::refreshBankList()
{
    const QStringList items = m_mode == TransferMode::Read
                                  ? readBankItems(m_data.scanner.namesReadOk ? &m_data.scanner : nullptr)
                                  : sendBankItems(m_data.image);
    // The selection is kept by index across the rebuild; -1 stays -1.
    const int current = m_bankList->currentIndex();
    m_bankList->clear();
    m_bankList->addItems(items);
    m_bankList->setCurrentIndex(current);
}

void TransferDialog::setDelay(int ms)
{
    // The new delay reaches the transport at once and is written to the session's settings, not to
    // m_data. Values under 100 are shown in red.
    m_transport->setDelayMs(ms);
    m_session.settings.delay1 = ms;
    if (m_delayBox) {
        m_delayBox->setText(QString::number(ms));
        m_delayBox->setStyleSheet(ms < 100 ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
    }
}

void TransferDialog::applyOptionRules()
{
    const bool range = m_optRange->isChecked();
    // A channel range cannot carry trunk IDs or trunk bank settings, so both are unticked before
    // they are disabled. Search Events does not depend on the range.
    if (range) {
        m_trunkIds->setChecked(false);
        m_trunkBankSettings->setChecked(false);
    }
    // The later data phases are offered only once they exist.
    m_trunkIds->setEnabled(!range && m_phaseAvailable[DataPhase::TrunkIds]);
    m_trunkBankSettings->setEnabled(!range && m_phaseAvailable[DataPhase::TrunkBankSettings]);
    m_searchEvents->setEnabled(m_phaseAvailable[DataPhase::SearchEvents]);
    m_bankList->setEnabled(m_optBank->isChecked());
    if (m_optAll->isChecked())
        m_bankList->setCurrentIndex(-1);
    // Delete also needs the options box enabled, which setBusy turns off while a job runs.
    m_deleteButton->setEnabled(m_optBank->isChecked() && m_options->isEnabled());
    refreshChanged();
}

void TransferDialog::buildChangedChoice(QGridLayout *grid)
{
    const Model model = m_data.settings.scannerModel();
    ScannerRecord record;
    // Without a loadable record for this model and port the choice is not offered at all.
    if (!record.load(m_session.paths.home, model, m_port->portName()))
        return;
    // The changed set is worked out once, from the image as the dialog opened against the recorded
    // image. Later ticks of the data boxes change only which parts are counted.
    m_changes = std::make_shared<ChangedSet>(
        changedSince(m_data.image, *record.image, record.known, m_data.settings));
    m_optChanged = new QRadioButton(m_options);
    m_optChanged->setObjectName(QStringLiteral("optChanged"));
    m_changedNote = new QLabel(m_options);
    m_changedNote->setObjectName(QStringLiteral("changedNote"));
    m_changedNote->setWordWrap(true);
    m_changedNote->setText(
        QStringLiteral("Record of the %1 taken %2. Changes made on the scanner's own keys since then are not seen.")
            .arg(modelName(model), QLocale().toString(record.time, QLocale::ShortFormat)));
    grid->addWidget(m_optChanged, 9, 0, 1, 4);
    grid->addWidget(m_changedNote, 10, 0, 1, 4);
}

// The count shown in the choice follows the data boxes; with nothing to send, Send is off.
void TransferDialog::refreshChanged()
{
    if (!m_optChanged || !m_changes)
        return;
    // The count covers trunk bank settings, IDs and search events as ticked; the channels are
    // taken off when Frequencies is unticked. A count of 12 with 9 changed channels shows 3.
    const int n = m_changes->count(m_trunkBankSettings->isChecked(), m_trunkIds->isChecked(),
                                   m_searchEvents->isChecked()) -
                  (m_frequencies->isChecked() ? 0 : int(m_changes->channels.size()));
    m_optChanged->setText(QStringLiteral("Only channels changed since the last transfer (%1)").arg(n));
    // Send stays off while busy, and also when the changed-only choice is picked with nothing to
    // send.
    m_sendButton->setEnabled(m_options->isEnabled() && (!m_optChanged->isChecked() || n > 0));
}

void TransferDialog::tickAll()
{
    m_frequencies->setChecked(true);
    // Boxes disabled by applyOptionRules are left as they are; Frequencies is always ticked.
    for (QCheckBox *b : {m_searchEvents, m_trunkIds, m_trunkBankSettings})
        if (b->isEnabled())
            b->setChecked(true);
}

void TransferDialog::setBusy(bool on)
{
    // The whole options box, and with it every radio button and data box, is locked while a job
    // runs.
    m_options->setEnabled(!on);
    m_deleteButton->setEnabled(!on && m_optBank->isChecked());
    m_sendButton->setEnabled(!on && m_mode == TransferMode::Send);
    // When idle, refreshChanged may turn Send off again if the changed-only choice has nothing to
    // send.
    if (!on)
        refreshChanged();
    // Only one wait cursor is pushed, however often busy is set. Going idle pops every override
    // cursor, including any pushed elsewhere.
    if (on && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!on)
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
}

TransferRequest TransferDialog::request()
{
    TransferRequest r;
    // With no radio button checked the option is None.
    r.option = m_optAll->isChecked()     ? RangeOption::AllBanks
               : m_optBank->isChecked()  ? RangeOption::SingleBank
               : m_optRange->isChecked() ? RangeOption::ChannelRange
                                         : RangeOption::None;
    // -1 when no bank is chosen.
    r.bank = m_bankList->currentIndex();
    if (r.option == RangeOption::ChannelRange) {
        // Out-of-range values are corrected in the boxes before anything is sent.
        const ChannelSpan span = clampChannelRange(m_start->text(), m_end->text());
        m_start->setText(QString::number(span.first));
        m_end->setText(QString::number(span.last));
    }
    r.start = m_start->text();
    r.end = m_end->text();
    r.frequencies = m_frequencies->isChecked();
    r.trunkIds = m_trunkIds->isChecked();
    r.searchEvents = m_searchEvents->isChecked();
    r.trunkBankSettings = m_trunkBankSettings->isChecked();
    // Merge applies only to reads and verify only to sends, whatever the hidden box holds.
    r.merge = m_mode == TransferMode::Read && m_merge->isChecked();
    r.verify = m_mode == TransferMode::Send && m_verify->isChecked();
    // The changed-only choice goes out as an all-banks transfer carrying the shared changed set.
    if (m_optChanged && m_optChanged->isChecked()) {
        r.option = RangeOption::AllBanks;
        r.changes = m_changes;
    }
    return r;
}

void TransferDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows, for example after the dialog is hidden and shown again, do not reopen the
    // scanner.
    if (m_opened)
        return;
    m_opened = true;
    const TransferMode mode = m_mode;
    // The opening job neither closes the dialog nor reports. Its end rebuilds the bank list
    // whatever the outcome, so names that were read appear in it.
    startJob([mode](TransferJob &job) { return job.open(mode); }, false, false,
             [this](Outcome) { refreshBankList(); });
}

void TransferDialog::startJob(std::function<Outcome(TransferJob &)> work, bool closesOnDone, bool reports,
                              std::function<void(Outcome)> ended)
{
    // A click while a job runs, or after shutDown, is ignored.
    if (m_runner.busy() || m_closed)
        return;
    setBusy(true);
    // The job works on m_data alone; nothing else touches it until the job has ended.
    auto outcome = std::make_shared<Outcome>(Outcome::Done);
    TransferJob *job = m_job.get();
    m_runner.run(
        [job, work, outcome]() {
            *outcome = work(*job);
            // afterStop runs inside the same work call, before the completion callback runs.
            if (*outcome == Outcome::Stopped)
                job->afterStop();
        },
        [this, outcome, closesOnDone, reports, ended]() {
            // ended runs before jobEnded so that, for example, m_wholeRead is set before accept()
            // closes the dialog.
            if (ended)
                ended(*outcome);
            jobEnded(*outcome, closesOnDone, reports);
        });
}

void TransferDialog::jobEnded(Outcome outcome, bool closesOnDone, bool reports)
{
    m_lastOutcome = outcome;
    // The estimate of the time left means nothing once the job has ended; the position stays.
    if (m_positionTotal > 0)
        m_position->setText(TransferProgress::position(m_positionN, m_positionTotal, -1));
    // A transfer is recorded only when the job reports and its report was started; deletes never
    // are.
    if (reports && m_data.report.started() && m_data.report.operation() != TransferReport::DeleteBank)
        recordTransfer(m_session.paths.home, m_port->portName(), m_mode, m_runningRequest, outcome, m_data);
    // Hand the results back: everything read so far is kept, also after STOP.
    m_session.image = m_data.image;
    // Only the flags are handed back from the settings; the delay is written directly by setDelay.
    m_session.settings.flags = m_data.settings.flags;
    m_memory.lastReadSingleBank = m_data.lastReadSingleBank;
    setBusy(false);
    // setBusy has re-enabled Delete without checking the options box, so the full option rules are
    // applied again.
    applyOptionRules();
    // A failed outcome shows no report box; a stopped transfer does.
    if (reports && (outcome == Outcome::Done || outcome == Outcome::Stopped) && m_data.report.started())
        showReport();
    // A stopped read or send leaves the dialog open; only Done closes it.
    if (outcome == Outcome::Done && closesOnDone && !m_closed)
        accept();
}

// The report's summary goes to the status box; when anything failed or the transfer did not
// finish, a box lists what.
void TransferDialog::showReport()
{
    const TransferReport &report = m_data.report;
    // The copy stays readable through lastReport() after m_data changes.
    m_lastReport = report;
    m_status->setText(report.summary());
    // A complete report shows only its summary, or the verify verdict when one exists.
    if (!report.incomplete()) {
        // A verified send ends with its verdict in view, not with a dialog that just closes.
        const QString verdict = report.verifiedText();
        if (!verdict.isEmpty()) {
            m_status->setText(verdict);
            m_session.prompter->message(verdict, QStringLiteral("Verify"), Prompter::Icon::Information);
        }
        return;
    }
    QStringList lines = report.lines();
    constexpr int MaxLines = 40;
    // A long list is cut down: 55 lines become the first 40 plus "... and 15 more".
    if (lines.size() > MaxLines) {
        const int more = int(lines.size()) - MaxLines;
        lines = lines.mid(0, MaxLines);
        lines << QStringLiteral("... and %1 more (see the log file).").arg(more);
    }
    m_session.prompter->ask(QStringLiteral("Transfer report"), lines.join(QStringLiteral("\r\n")), Prompter::Ok,
                            Prompter::Icon::Warning);
}

void TransferDialog::shutDown()
{
    if (m_closed)
        return;
    // Set first so startJob refuses any new job from here on.
    m_closed = true;
    m_stop.request();
    // Waits for the stopped job, then closes the line as a job of its own on the runner and waits
    // for that too.
    m_runner.waitIdle();
    LineTransport *t = m_transport.get();
    m_runner.run([t]() { t->close(); });
    m_runner.waitIdle();
    // Restores the cursor and the buttons even if a job was still running when the close began.
    setBusy(false);
    m_session.transferOpen = false;
}

void TransferDialog::done(int result)
{
    // The line is closed and any job has ended before the dialog finishes.
    shutDown();
    QDialog::done(result);
}

} // namespace korvel
