/*
 * Compares the open document with the scanner (all banks or one bank), another MEM file or the
 * stored record of the last transfer, and lists each difference in a table. Row by row or all at
 * once, the user can take the other side's value into the document or put the file's value back.
 * compare snapshots the document into m_original; showDifferences diffs that snapshot against
 * m_other, and setChoice writes either side's value into the session image. A scanner read runs as
 * a TransferJob on m_runner with m_stop as its STOP, and closing the dialog stops the job and
 * waits for it.
 */
#include "comparewindow.h"

#include "link/port/portfactory.h"
#include "link/transfer/scannerrecord.h"

#include "core/filechooser.h"
#include "core/memfile.h"
#include "core/session.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLocale>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

enum Column { ColBank, ColChannel, ColField, ColFile, ColOther, ColChoice, ColumnCount };

QString bankText(int bank)
{
    // DummyBank shows as "Dummy"; the other banks show 1-based, so bank 0 is "1".
    return bank == DummyBank ? QStringLiteral("Dummy") : QString::number(bank + 1);
}

} // namespace

CompareWindow::CompareWindow(Session &session, EditorServices &services, QWidget *parent)
    : QDialog(parent), m_session(session), m_services(services), m_ui(*session.prompter)
{
    setObjectName(QStringLiteral("compareWindow"));
    setWindowTitle(QStringLiteral("Compare With Scanner"));
    setModal(true);
    buildUi();
}

CompareWindow::~CompareWindow()
{
    // The job may still be running on the runner; it is stopped and waited for before the members
    // it uses are destroyed.
    m_stop.request();
    m_runner.waitIdle();
}

void CompareWindow::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Compare the file with:"), this));
    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("source"));
    // Items are added in the order compare checks them: all banks, then each of the ScannerBanks
    // banks, another MEM file, and the record.
    m_source->addItem(QStringLiteral("The scanner, all banks"));
    for (int b = 0; b < ScannerBanks; ++b)
        m_source->addItem(QStringLiteral("The scanner, bank %1").arg(b + 1));
    m_source->addItem(QStringLiteral("Another MEM file..."));
    m_source->addItem(QStringLiteral("The record of the last transfer"));
    top->addWidget(m_source, 1);
    m_compareButton = new QPushButton(QStringLiteral("&Compare"), this);
    m_compareButton->setObjectName(QStringLiteral("compareButton"));
    m_compareButton->setAutoDefault(false);
    m_stopButton = new QPushButton(QStringLiteral("STOP"), this);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setEnabled(false);
    m_stopButton->setAutoDefault(false);
    top->addWidget(m_compareButton);
    top->addWidget(m_stopButton);
    layout->addLayout(top);

    m_status = new QLabel(QStringLiteral("Choose what to compare the file with and press Compare."), this);
    m_status->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_status);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("differences"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Bank"), QStringLiteral("Channel"), QStringLiteral("Field"),
                                        QStringLiteral("File's value"), QStringLiteral("Scanner's value"),
                                        QStringLiteral("In the file")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);

    auto *buttons = new QHBoxLayout;
    m_take = new QPushButton(QStringLiteral("&Take the scanner's value"), this);
    m_take->setObjectName(QStringLiteral("takeButton"));
    m_keep = new QPushButton(QStringLiteral("&Keep the file's value"), this);
    m_keep->setObjectName(QStringLiteral("keepButton"));
    m_takeAll = new QPushButton(QStringLiteral("Take all"), this);
    m_takeAll->setObjectName(QStringLiteral("takeAllButton"));
    m_keepAll = new QPushButton(QStringLiteral("Keep all"), this);
    m_keepAll->setObjectName(QStringLiteral("keepAllButton"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton *b : {m_take, m_keep, m_takeAll, m_keepAll, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    resize(760, 480);

    // Both lambdas give row indices into m_diffs, since the table has one row per difference in
    // the same order.
    auto selectedRows = [this] {
        QList<int> rows;
        for (const QModelIndex &i : m_table->selectionModel()->selectedRows())
            rows << i.row();
        return rows;
    };
    auto allRows = [this] {
        QList<int> rows;
        for (int r = 0; r < int(m_diffs.size()); ++r)
            rows << r;
        return rows;
    };
    connect(m_compareButton, &QPushButton::clicked, this, &CompareWindow::compare);
    // STOP only raises the flag; the running job sees it and ends as Stopped.
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stop.request(); });
    connect(m_take, &QPushButton::clicked, this, [this, selectedRows] { setChoice(selectedRows(), true); });
    connect(m_keep, &QPushButton::clicked, this, [this, selectedRows] { setChoice(selectedRows(), false); });
    connect(m_takeAll, &QPushButton::clicked, this, [this, allRows] { setChoice(allRows(), true); });
    connect(m_keepAll, &QPushButton::clicked, this, [this, allRows] { setChoice(allRows(), false); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Status lines the job reports through m_ui appear in the status label.
    connect(&m_ui, &QueuedJobUi::statusChanged, m_status, &QLabel::setText);
    setBusy(false);
}

void CompareWindow::setBusy(bool on)
{
    m_source->setEnabled(!on);
    m_compareButton->setEnabled(!on);
    m_stopButton->setEnabled(on);
    // The choice buttons are enabled only when idle and there is at least one difference.
    const bool rows = !on && !m_diffs.empty();
    for (QPushButton *b : {m_take, m_keep, m_takeAll, m_keepAll})
        b->setEnabled(rows);
}

void CompareWindow::compare()
{
    if (m_runner.busy())
        return;
    // Pending grid edits are committed first, so the snapshot below includes them.
    m_services.commitGrid();
    // The snapshot is what the differences are computed against and what Keep writes back, even
    // after values have been taken.
    m_original = std::make_unique<MemoryImage>(m_session.image);
    const int source = m_source->currentIndex();
    if (source >= ScannerAll && source < MemFile) {
        if (m_session.panelRunning) {
            m_session.prompter->message(QStringLiteral("Not possible while Virtual Control is running"));
            return;
        }
        // All banks passes -1; for a single bank item, the index minus ScannerBank1 gives its
        // 0-based bank.
        readScanner(source == ScannerAll ? -1 : source - ScannerBank1);
        return;
    }
    auto other = std::make_unique<MemoryImage>();
    // Only lastBank is set here, to the last bank; the other scope fields keep their defaults.
    DiffScope scope;
    scope.lastBank = ScannerBanks - 1;
    if (source == MemFile) {
        const QString path = m_session.files->openFile(QStringLiteral("Compare with MEM file"), m_session.startFolder(),
                                                       QStringLiteral("KORVEL Data Files (*.mem);;All Files (*)"));
        // An empty path ends the compare without a message.
        if (path.isEmpty())
            return;
        const MemReadResult r = readMemFile(*other, path);
        if (r.status != MemReadResult::Ok) {
            m_session.prompter->message(r.message.isEmpty() ? QStringLiteral("The file cannot be read.") : r.message);
            return;
        }
        showDifferences(*other, scope, QFileInfo(path).fileName());
        return;
    }
    const Model model = m_session.settings.scannerModel();
    ScannerRecord record;
    // The record is looked up by home folder, model and port name, so it loads only for the
    // current settings.
    if (!record.load(m_session.paths.home, model, m_session.settings.portName())) {
        m_session.prompter->message(
            QStringLiteral("There is no record of the %1 yet: it is kept from the first read or send of all banks.")
                .arg(modelName(model)));
        return;
    }
    // What no transfer confirmed is left out of the comparison.
    scope.trunk = record.known.trunk;
    scope.ids = record.known.ids;
    scope.search = record.known.search;
    // The column header names the record's time in the locale's short format.
    showDifferences(*record.image, scope,
                    QStringLiteral("Record of %1").arg(QLocale().toString(record.time, QLocale::ShortFormat)));
}

// The scanner is read into a copy of the document: what the read does not cover stays equal.
void CompareWindow::readScanner(int bank)
{
    // The job works on this copy of the session's image and settings; the session image itself is
    // changed only through setChoice.
    m_data = std::make_unique<TransferData>();
    m_data->image = m_session.image;
    m_data->settings = m_session.settings;
    // The communication delay is raised to at least 25 for this read; a higher setting is kept.
    if (m_data->settings.delay1 < 25)
        m_data->settings.delay1 = 25;
    m_port = createLinePort(m_session.settings);
    m_transport = std::make_unique<LineTransport>(*m_port, m_session.settings.baud, m_stop);
    m_transport->setDelayMs(m_data->settings.delay1);
    // The whole-second pause is worked out from the session's own delays, not from the raised
    // delay1.
    m_transport->setWholeSecondPause(wholeSecondPauseFor(m_session.settings.baud, m_session.settings.delay1,
                                                         m_session.settings.delay2, m_session.settings.delay3));
    m_job = std::make_unique<TransferJob>(*m_transport, *m_data, m_ui, m_session.paths.home);
    TransferRequest request;
    request.option = bank < 0 ? RangeOption::AllBanks : RangeOption::SingleBank;
    request.bank = bank;
    // The stop flag is cleared before the job starts, so an earlier STOP does not end this read at
    // once.
    m_stop.clear();
    setBusy(true);
    m_status->setText(QStringLiteral("Reading the scanner"));
    // The outcome is held in a shared pointer so both lambdas refer to the same value.
    auto outcome = std::make_shared<Outcome>(Outcome::Done);
    TransferJob *job = m_job.get();
    LineTransport *transport = m_transport.get();
    m_runner.run(
        [job, transport, request, outcome] {
            *outcome = job->open(TransferMode::Read);
            // A Released opening still goes on to the read; any other opening outcome ends the
            // work with that outcome.
            if (*outcome == Outcome::Done || *outcome == Outcome::Released)
                *outcome = job->read(request);
            // The port is closed on every path of the work, whether or not the read ran.
            transport->close();
        },
        [this, request, bank, outcome] {
            setBusy(false);
            // The transfer is recorded whatever the outcome, and the flags the job changed are
            // copied into the session's settings.
            recordTransfer(m_session.paths.home, m_port->portName(), TransferMode::Read, request, *outcome, *m_data);
            m_session.settings.flags = m_data->settings.flags;
            if (*outcome != Outcome::Done) {
                // When the report was never begun, a fixed message takes the place of the summary.
                m_status->setText(m_data->report.started() ? m_data->report.summary()
                                                           : QStringLiteral("The scanner could not be read."));
                return;
            }
            // When the bank names were read, they become the image's bank tags, with an empty name
            // stored as a single space.
            if (m_data->scanner.namesReadOk)
                for (int b = 0; b < ScannerBanks; ++b)
                    m_data->image.bankTags[b] =
                        m_data->scanner.names[b].isEmpty() ? QStringLiteral(" ") : m_data->scanner.names[b];
            DiffScope scope;
            scope.firstBank = bank < 0 ? 0 : bank;
            scope.lastBank = bank < 0 ? ScannerBanks - 1 : bank;
            // IDs and search events are left out because this read does not fetch them; the trunk
            // keeps the scope's default.
            scope.ids = scope.search = false; // not read
            showDifferences(m_data->image, scope, QStringLiteral("Scanner's value"));
        });
}

void CompareWindow::showDifferences(const MemoryImage &other, const DiffScope &scope, const QString &otherTitle)
{
    // A copy is kept so that setChoice can take values from it later.
    m_other = std::make_unique<MemoryImage>(other);
    m_diffs = diffImages(*m_original, *m_other, m_session.settings.family(), scope);
    // Every row starts on the file's value, matching the text of the last column.
    m_taken.assign(m_diffs.size(), false);
    m_table->setHorizontalHeaderItem(ColOther, new QTableWidgetItem(otherTitle));
    m_table->setRowCount(int(m_diffs.size()));
    for (int r = 0; r < int(m_diffs.size()); ++r) {
        const ImageDifference &d = m_diffs[size_t(r)];
        const QString texts[ColumnCount] = {bankText(d.bank),
                                            d.isChannel() ? QString::number(d.absolute()) : QStringLiteral("-"),
                                            d.fieldName(),
                                            differenceValue(*m_original, d),
                                            differenceValue(*m_other, d),
                                            QStringLiteral("file's value")};
        for (int c = 0; c < ColumnCount; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
    m_table->resizeColumnsToContents();
    m_status->setText(m_diffs.empty() ? QStringLiteral("No difference.")
                                      : QStringLiteral("%1 differences.").arg(m_diffs.size()));
    setBusy(false);
}

void CompareWindow::setChoice(const QList<int> &rows, bool take)
{
    bool bankValues = false;
    bool changed = false;
    for (int r : rows) {
        // Rows out of range or already on the requested side are skipped, so Take all after a
        // single Take changes only the remaining rows.
        if (r < 0 || r >= int(m_diffs.size()) || m_taken[size_t(r)] == take)
            continue;
        const ImageDifference &d = m_diffs[size_t(r)];
        // Taking writes the other side's value; keeping writes back the snapshot's value, which
        // undoes an earlier take of that row.
        applyDifference(m_session.image, take ? *m_other : *m_original, d);
        m_taken[size_t(r)] = take;
        changed = true;
        m_table->item(r, ColChoice)->setText(take ? QStringLiteral("scanner's value") : QStringLiteral("file's value"));
        bankValues = bankValues || d.kind == ImageDifference::BankTag;
    }
    // Nothing is marked modified when no row changed side.
    if (!changed)
        return;
    m_session.doc.modified = true;
    m_services.markModified();
    m_services.redrawBank();
    // Bank captions are refreshed only when a bank tag was among the changed rows.
    if (bankValues)
        m_services.refreshBankCaptions();
}

void CompareWindow::done(int result)
{
    // Closing the dialog in any way stops a running read and waits for it before the dialog is
    // dismissed.
    m_stop.request();
    m_runner.waitIdle();
    QDialog::done(result);
}

} // namespace korvel
