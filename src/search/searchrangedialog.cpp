/*
 * Edits the image's ten search ranges and moves them to and from the scanner. The constructor
 * shows the image's rows and opens the editor's port session on the job runner. Apply and Ok
 * normalise the boxes through storeRows and write them into the image. Read and Send go through
 * startJob, which runs the session on the runner thread and then, back on the dialog, adopts any
 * model the "SI" check found. m_filling keeps programmatic fills from enabling Apply, and
 * m_jobRows belongs to the running job until its done callback. Every way out of the dialog passes
 * shutDown, which stops the job and closes the port on the runner thread.
 */
#include "searchrangedialog.h"

#include "core/editorservices.h"
#include "core/lineport.h"
#include "core/session.h"
#include "link/port/portfactory.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace korvel {

// The port is created here from the settings only when the caller passed none. The transport
// shares m_stop, so shutDown's stop request reaches a running job.
SearchRangeDialog::SearchRangeDialog(Session &session, EditorServices *services, QWidget *parent,
                                     std::unique_ptr<LinePort> port)
    : QDialog(parent), m_session(session), m_services(services), m_model(session.settings.flags.model()),
      m_port(std::move(port)), m_ui(*session.prompter)
{
    setObjectName(QStringLiteral("sevent"));
    setWindowTitle(QStringLiteral("Search Events:"));
    setModal(true);

    if (!m_port)
        m_port = createLinePort(session.settings);
    const Settings &s = session.settings;
    m_transport = std::make_unique<LineTransport>(*m_port, s.baud, m_stop);
    m_transport->setDelayMs(s.delay1);
    m_editorSession = std::make_unique<SearchEditorSession>(*m_transport, m_ui, s.flags);

    m_presets = readSearchPresets(session.paths);
    buildUi();
    showRows(searchRowsFromImage(session.image));
    // The image's rows count as applied, so Apply starts disabled.
    m_apply->setEnabled(false);

    // The port session starts with the editor.
    SearchEditorSession *es = m_editorSession.get();
    // The buttons stay disabled until open has run. The done callback clears the busy state
    // whatever open returned.
    setBusy(true);
    m_runner.run([es]() { es->open(); }, [this]() { setBusy(false); });
}

SearchRangeDialog::~SearchRangeDialog()
{
    // Does nothing when done() has already run shutDown.
    shutDown();
}

void SearchRangeDialog::buildUi()
{
    auto *grid = new QGridLayout;
    const char *headings[] = {"Start:", "End:", "Mode:", "Step:", "Alpha Tag (max. 16)", "Preset Search Ranges:"};
    for (int c = 0; c < 6; ++c)
        grid->addWidget(new QLabel(QLatin1String(headings[c])), 0, c + 1);

    // Limits take digits, the point and the minus sign; tags any printable character but the
    // double quote, which the scanner's tag commands cannot carry.
    static const QRegularExpression limitChars(QStringLiteral("[0-9.\\-]*"));
    // Any character but the double quote and the control characters.
    static const QRegularExpression tagChars(QStringLiteral("[^\"\\x00-\\x1f\\x7f]*"));
    for (int i = 0; i < SearchBanks; ++i) {
        RowWidgets &r = m_rows[i];
        const QString n = QString::number(i + 1);
        grid->addWidget(new QLabel(n), i + 1, 0);
        r.start = new QLineEdit;
        r.end = new QLineEdit;
        for (QLineEdit *e : {r.start, r.end}) {
            // Stored limits carry five decimals (ten characters); a shorter box would cut them
            // when they are shown.
            e->setMaxLength(10);
            e->setValidator(new QRegularExpressionValidator(limitChars, e));
            // The width fits "0000.00000" plus a margin of 12 pixels.
            e->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.00000")) + 12);
            connect(e, &QLineEdit::textEdited, this, &SearchRangeDialog::edited);
        }
        r.start->setObjectName(QStringLiteral("startBox") + n);
        r.end->setObjectName(QStringLiteral("endBox") + n);
        r.mode = new QComboBox;
        r.mode->setObjectName(QStringLiteral("modeList") + n);
        r.mode->addItems(searchModeTexts());
        r.step = new QComboBox;
        r.step->setObjectName(QStringLiteral("stepList") + n);
        for (QComboBox *c : {r.mode, r.step})
            connect(c, &QComboBox::currentIndexChanged, this, &SearchRangeDialog::edited);
        r.tag = new QLineEdit;
        r.tag->setObjectName(QStringLiteral("tagBox") + n);
        r.tag->setMaxLength(16);
        r.tag->setValidator(new QRegularExpressionValidator(tagChars, r.tag));
        connect(r.tag, &QLineEdit::textEdited, this, &SearchRangeDialog::edited);
        r.preset = new QComboBox;
        r.preset->setObjectName(QStringLiteral("presetList") + n);
        r.preset->setMinimumContentsLength(34);
        // Presets whose start reads as 0 are skipped. The item data keeps the preset's index in
        // m_presets, so choosePreset finds the right preset even after skips.
        for (int k = 0; k < m_presets.size(); ++k)
            if (!m_presets[k].isEmpty())
                r.preset->addItem(presetListText(m_presets[k]), k);
        // No preset shows as chosen. activated fires on every user choice, even of the entry
        // already shown.
        r.preset->setCurrentIndex(-1);
        connect(r.preset, &QComboBox::activated, this, [this, i](int item) { choosePreset(i, item); });
        grid->addWidget(r.start, i + 1, 1);
        grid->addWidget(r.end, i + 1, 2);
        grid->addWidget(r.mode, i + 1, 3);
        grid->addWidget(r.step, i + 1, 4);
        grid->addWidget(r.tag, i + 1, 5);
        grid->addWidget(r.preset, i + 1, 6);
    }
    // Needs every row's step list to exist, so it runs after the loop.
    fillStepLists();

    auto *note = new QLabel(QStringLiteral("Preset Search ranges are stored in search.txt file.    You can edit "
                                           "search.txt and add your personal preset ranges."));
    note->setObjectName(QStringLiteral("presetNote"));
    note->setWordWrap(true);

    auto makeButton = [this](const char *text, const char *name) {
        auto *b = new QPushButton(QLatin1String(text));
        b->setObjectName(QLatin1String(name));
        // No button becomes the default through focus, so Enter in a box presses none of them.
        b->setAutoDefault(false);
        return b;
    };
    m_read = makeButton("Read", "readButton");
    m_send = makeButton("Send", "sendButton");
    m_clear = makeButton("Clear", "clearButton");
    m_apply = makeButton("Apply", "applyButton");
    m_ok = makeButton("Ok", "okButton");
    m_cancel = makeButton("Cancel", "cancelButton");
    connect(m_read, &QPushButton::clicked, this, &SearchRangeDialog::readFromScanner);
    connect(m_send, &QPushButton::clicked, this, &SearchRangeDialog::sendToScanner);
    connect(m_clear, &QPushButton::clicked, this, &SearchRangeDialog::clearRows);
    connect(m_apply, &QPushButton::clicked, this, &SearchRangeDialog::apply);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // A refused step keeps the dialog open.
        if (apply())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &SearchRangeDialog::reject);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("statusText"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    // The session's status and progress, reported during a job, drive the label and the bar.
    connect(&m_ui, &QueuedJobUi::statusChanged, m_status, &QLabel::setText);
    connect(&m_ui, &QueuedJobUi::progressChanged, m_progress, &QProgressBar::setValue);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_read, m_send, m_clear})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {m_apply, m_ok, m_cancel})
        buttons->addWidget(b);

    auto *status = new QHBoxLayout;
    status->addWidget(m_status, 1);
    status->addWidget(m_progress, 1);

    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(note);
    top->addLayout(status);
    top->addLayout(buttons);
}

// "-", the model's step menu in its order, and a last blank entry: list position n is the
// menu's option n.
void SearchRangeDialog::fillStepLists()
{
    QStringList items{QStringLiteral("-")};
    for (int code : searchStepMenu(m_model))
        items << searchStepText(QString::number(code));
    items << QString();
    // clear() and addItems change the current index and emit currentIndexChanged. m_filling keeps
    // that from enabling Apply.
    m_filling = true;
    for (RowWidgets &r : m_rows) {
        r.step->clear();
        r.step->addItems(items);
    }
    m_filling = false;
}

void SearchRangeDialog::showRows(const SearchRows &rows)
{
    for (int i = 0; i < SearchBanks; ++i)
        showRow(i, rows[i]);
}

void SearchRangeDialog::showRow(int i, const SearchRow &row)
{
    RowWidgets &r = m_rows[i];
    m_filling = true;
    r.start->setText(row.start);
    r.end->setText(row.end);
    r.tag->setText(row.tag);
    // A mode code outside 0..5 shows as the first entry.
    r.mode->setCurrentIndex(row.mode >= 0 && row.mode <= 5 ? row.mode : 0);
    // A list rebuilt for another model may still hold a step added below: start afresh.
    for (int k = r.step->count() - 2; k > searchStepMenu(m_model).size(); --k)
        r.step->removeItem(k);
    // Step code 0 is the "-" entry.
    int index = row.step == 0 ? 0 : r.step->findText(searchStepText(QString::number(row.step)));
    if (index < 0 && row.step >= 1 && row.step <= 10) {
        // A step this model lacks (from a file or another scanner) stays visible, so that
        // storing refuses it instead of losing it quietly.
        r.step->insertItem(r.step->count() - 1, searchStepText(QString::number(row.step)));
        index = r.step->count() - 2;
    }
    // A step outside 1..10, or one not found, shows the blank entry.
    r.step->setCurrentIndex(index < 0 ? r.step->count() - 1 : index);
    m_filling = false;
}

SearchRows SearchRangeDialog::rowsShown() const
{
    SearchRows rows;
    for (int i = 0; i < SearchBanks; ++i) {
        const RowWidgets &r = m_rows[i];
        rows[i].start = r.start->text();
        rows[i].end = r.end->text();
        rows[i].tag = r.tag->text();
        // No mode selected reads as code 0.
        rows[i].mode = r.mode->currentIndex() < 0 ? 0 : r.mode->currentIndex();
        rows[i].step = searchStepCodeOfText(r.step->currentText());
    }
    return rows;
}

void SearchRangeDialog::edited()
{
    if (!m_filling)
        m_apply->setEnabled(true);
}

void SearchRangeDialog::choosePreset(int row, int item)
{
    RowWidgets &r = m_rows[row];
    // The item data is the preset's index, stored in buildUi.
    const int k = r.preset->itemData(item).toInt();
    if (k < 0 || k >= m_presets.size())
        return;
    const SearchPreset &p = m_presets[k];
    r.start->setText(p.start);
    r.end->setText(p.end);
    r.tag->setText(p.tag.left(16));
    const int mode = searchModeTexts().indexOf(p.mode);
    // A mode not in the list, or the first entry, leaves the mode box as it is.
    if (mode > 0)
        r.mode->setCurrentIndex(mode);
    const double step = parseNumber(p.step);
    // Entry 0 ("-") is skipped. The entries are compared by numeric value, so "12.5" matches the
    // 12.5 kHz entry. A step the model's list lacks leaves the step unchanged.
    for (int k2 = 1; k2 < r.step->count(); ++k2) {
        if (parseNumber(r.step->itemText(k2)) == step) {
            r.step->setCurrentIndex(k2);
            break;
        }
    }
    // setText does not emit textEdited, so edited() would not enable Apply for the line edits.
    m_apply->setEnabled(true);
}

void SearchRangeDialog::clearRows()
{
    for (int i = 0; i < SearchBanks; ++i)
        showRow(i, SearchRow());
    // showRow fills under m_filling, so Apply must be enabled here.
    m_apply->setEnabled(true);
}

bool SearchRangeDialog::storeRows(SearchRows *stored)
{
    SearchRows rows = rowsShown();
    // Nothing is normalised or stored while any row's step is refused. Focus goes to the first
    // such row.
    if (const int row = firstRowWithMissingStep(rows, m_model); row >= 0) {
        m_session.prompter->message(missingStepMessage(row, rows[row].step, m_model), QStringLiteral("Warning"),
                                    Prompter::Icon::Warning);
        m_rows[row].step->setFocus();
        return false;
    }
    for (SearchRow &r : rows)
        r = storedSearchRow(r);
    const bool applyWasEnabled = m_apply->isEnabled();
    // The boxes then show the stored form, for example "162.4" as "0162.40000". Apply keeps the
    // state it had before the boxes were rewritten.
    showRows(rows);
    m_apply->setEnabled(applyWasEnabled);
    *stored = rows;
    return true;
}

bool SearchRangeDialog::apply()
{
    SearchRows rows;
    if (!storeRows(&rows))
        return false;
    // Rows are compared in their stored form, so an unchanged range neither rewrites the image nor
    // marks the document modified.
    if (searchRowsFromImage(m_session.image) != rows) {
        applySearchRows(rows, m_session.image);
        m_session.doc.modified = true;
    }
    m_apply->setEnabled(false);
    return true;
}

void SearchRangeDialog::readFromScanner()
{
    // The job starts from the rows shown, so any value the scanner does not report stays as shown.
    m_jobRows = rowsShown();
    startJob([this](SearchEditorSession &s) { return s.read(m_jobRows); },
             [this](SearchEditorSession::Result r) {
                 // Without a scanner nothing is shown. A stop or any other result still shows what
                 // was read.
                 if (r == SearchEditorSession::Result::NoScanner)
                     return;
                 // What was read is shown, also after a stop; Ok or Apply takes it over.
                 showRows(m_jobRows);
                 m_apply->setEnabled(true);
             });
}

void SearchRangeDialog::sendToScanner()
{
    // A refused step stops Send before any port traffic. m_jobRows receives the normalised rows.
    if (!storeRows(&m_jobRows))
        return;
    startJob([this](SearchEditorSession &s) { return s.send(m_jobRows); }, {});
}

void SearchRangeDialog::startJob(std::function<SearchEditorSession::Result(SearchEditorSession &)> work,
                                 std::function<void(SearchEditorSession::Result)> done)
{
    // Ignored while a job runs or once shutDown has begun.
    if (m_runner.busy() || m_closed)
        return;
    setBusy(true);
    // The result is shared between the work, which runs on the job thread, and the done callback.
    // It reads Done unless the work sets it.
    auto result = std::make_shared<SearchEditorSession::Result>(SearchEditorSession::Result::Done);
    SearchEditorSession *es = m_editorSession.get();
    m_runner.run([es, work, result]() { *result = work(*es); },
                 [this, es, done, result]() {
                     setBusy(false);
                     m_status->clear();
                     m_progress->setValue(0);
                     // The "SI" check may have found another model: the step lists follow it.
                     const ModelFlags flags = es->flags();
                     if (flags.model() != m_model || flags.family() != m_session.settings.flags.family()) {
                         // Taken before fillStepLists clears the step lists, so every row keeps
                         // its values across the model change.
                         const SearchRows rows = rowsShown();
                         m_session.settings.flags = flags;
                         m_model = flags.model();
                         fillStepLists();
                         showRows(rows);
                         if (m_services)
                             m_services->refreshModelCaption();
                     }
                     // After shutDown the dialog no longer takes the job's result.
                     if (done && !m_closed)
                         done(*result);
                 });
}

void SearchRangeDialog::setBusy(bool on)
{
    // Repeated calls with the same state return early, so each override cursor pushed is restored
    // exactly once.
    if (on == m_busy)
        return;
    m_busy = on;
    // Apply and Cancel stay enabled. Cancel ends through done(), which stops the job and waits for
    // it.
    for (QPushButton *b : {m_read, m_send, m_clear, m_ok})
        b->setEnabled(!on);
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void SearchRangeDialog::shutDown()
{
    if (m_closed)
        return;
    m_closed = true;
    // The stop flag is shared with the transport, so a running Read or Send returns.
    m_stop.request();
    m_runner.waitIdle();
    SearchEditorSession *es = m_editorSession.get();
    // The port is closed on the runner's thread, where open also ran. The wait that follows
    // finishes the close before the session and port can be destroyed.
    m_runner.run([es]() { es->close(); });
    m_runner.waitIdle();
    // Restores the cursor if a job was cut short.
    setBusy(false);
}

void SearchRangeDialog::done(int result)
{
    // Ok, Cancel and Escape all end here, so the port is closed before the dialog closes.
    shutDown();
    QDialog::done(result);
}

} // namespace korvel
