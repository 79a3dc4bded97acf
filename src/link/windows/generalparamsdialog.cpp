/*
 * Builds the general-parameters dialog and owns a ScannerSession that runs the opening sequence at
 * construction. The model flags in the settings choose the title, which rows show, whether the
 * FIPS frame is usable and the reset button's caption. Read, Send and Reset each copy what they
 * need from the form, mark the dialog busy and queue one job on the scanner session. The second
 * callback given to run puts the results back in the widgets and clears the busy state. The
 * session's idle signal is relayed as sequenceFinished. Store and Clear all work only on the FIPS
 * fields and the session image, without the scanner.
 */
#include "generalparamsdialog.h"

#include "link/port/scannersession.h"

#include "core/lineport.h"
#include "core/prompter.h"
#include "core/session.h"
#include "ignoreenterwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace korvel {

using namespace generalparams;

GeneralParamsDialog::GeneralParamsDialog(Session &session, QWidget *parent, std::unique_ptr<LinePort> port)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("bc780set"));
    // The flags are read once here. Changing the model afterwards does not rebuild the form.
    const ModelFlags flags = session.settings.flags;
    const Captions captions = captionsFor(flags);
    setWindowTitle(captions.title);

    auto *settingsBox = new QGroupBox(QStringLiteral("Settings:"), this);
    auto *form = new QFormLayout(settingsBox);
    for (int r = 0; r < RowCount; ++r) {
        const RowInfo &info = rowInfo(Row(r));
        m_labels[r] = new QLabel(info.label, settingsBox);
        m_lists[r] = new QComboBox(settingsBox);
        m_lists[r]->setObjectName(QStringLiteral("row%1").arg(r));
        m_lists[r]->addItems(info.list);
        // A list starts with nothing chosen, so positions() gives -1 for a row until the user or a
        // read sets it.
        m_lists[r]->setCurrentIndex(-1);
        form->addRow(m_labels[r], m_lists[r]);
        // Rows that do not apply are hidden but still built, so positions() and readFromScanner
        // still cover every row.
        if (!rowApplies(Row(r), flags)) {
            m_labels[r]->hide();
            m_lists[r]->hide();
        }
    }
    // The clone role is shown; it can be chosen only with the second scanner model setting.
    m_lists[Clone]->setEnabled(session.settings.model == 1);

    m_fipsFrame = new QGroupBox(QStringLiteral("FIPS:"), this);
    m_fipsFrame->setObjectName(QStringLiteral("fipsFrame"));
    auto *fipsGrid = new QGridLayout(m_fipsFrame);
    // One validator is shared by every FIPS field. It accepts zero to six digits, so an empty
    // field stays allowed.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this);
    // The fields start from the codes held in the session image, not from the scanner.
    const FipsBoxes stored = fipsFromImage(session.image);
    for (int i = 0; i < FipsSlots; ++i) {
        m_fips[i] = new QLineEdit(stored[i], m_fipsFrame);
        m_fips[i]->setObjectName(QStringLiteral("fips%1").arg(i + 1));
        m_fips[i]->setMaxLength(6);
        m_fips[i]->setValidator(digits);
        // Each field is kept about eight digit-widths wide, enough for six digits plus frame.
        m_fips[i]->setMaximumWidth(m_fips[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
        // Five fields per grid row. For example, index 7 lands in row 1, column 2. Row 3 below
        // holds the hint and the two buttons, which fits while there are at most fifteen slots.
        fipsGrid->addWidget(m_fips[i], i / 5, i % 5);
    }
    fipsGrid->addWidget(new QLabel(QStringLiteral("Fips code: 6 digits."), m_fipsFrame), 3, 0, 1, 3);
    auto *store = new QPushButton(QStringLiteral("Store"), m_fipsFrame);
    store->setObjectName(QStringLiteral("store"));
    auto *clearAll = new QPushButton(QStringLiteral("Clear all"), m_fipsFrame);
    clearAll->setObjectName(QStringLiteral("clearAll"));
    fipsGrid->addWidget(store, 3, 3);
    fipsGrid->addWidget(clearAll, 3, 4);
    // When disabled, the whole frame is disabled, including Store and Clear all.
    m_fipsFrame->setEnabled(captions.fipsEnabled);

    auto *resetFrame = new QGroupBox(QStringLiteral("Reset:"), this);
    auto *resetRow = new QHBoxLayout(resetFrame);
    m_resetBox = new QLineEdit(resetFrame);
    m_resetBox->setObjectName(QStringLiteral("resetBox"));
    m_resetBox->setToolTip(QStringLiteral("type in RESET and then press Reset BC250 button"));
    ignoreEnterKey(m_resetBox); // Enter neither closes the dialog nor presses a button
    m_reset = new QPushButton(captions.resetButton, resetFrame);
    m_reset->setObjectName(QStringLiteral("reset"));
    resetRow->addWidget(m_resetBox);
    resetRow->addWidget(m_reset);

    m_read = new QPushButton(QStringLiteral("Read from scanner"), this);
    m_read->setObjectName(QStringLiteral("read"));
    m_send = new QPushButton(QStringLiteral("Send to scanner"), this);
    m_send->setObjectName(QStringLiteral("send"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("close"));
    // Prevents any of these buttons from becoming the default when focused, so Enter in a field
    // does not trigger one.
    for (QPushButton *b : {store, clearAll, m_reset, m_read, m_send, m_close})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_read);
    buttons->addWidget(m_send);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(settingsBox);
    layout->addWidget(m_fipsFrame);
    layout->addWidget(resetFrame);
    layout->addLayout(buttons);

    connect(store, &QPushButton::clicked, this, &GeneralParamsDialog::storeFips);
    connect(clearAll, &QPushButton::clicked, this, &GeneralParamsDialog::clearFips);
    connect(m_reset, &QPushButton::clicked, this, &GeneralParamsDialog::resetScanner);
    connect(m_read, &QPushButton::clicked, this, &GeneralParamsDialog::readFromScanner);
    connect(m_send, &QPushButton::clicked, this, &GeneralParamsDialog::sendToScanner);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    m_scanner = port ? std::make_unique<ScannerSession>(std::move(port), session.settings.baud)
                     : std::make_unique<ScannerSession>(session.settings);
    // Relays the session's idle signal, so callers can tell when a queued sequence has finished.
    connect(m_scanner.get(), &ScannerSession::idle, this, &GeneralParamsDialog::sequenceFinished);
    const Settings settings = session.settings;
    // The opening sequence has no finish callback, so the dialog is not marked busy while it runs.
    m_scanner->run([settings](ScannerLine &line) { Sequences(line, settings).opening(); });
}

GeneralParamsDialog::~GeneralParamsDialog()
{
    m_scanner.reset(); // stops and closes the port
}

bool GeneralParamsDialog::busy() const
{
    return m_scanner->busy();
}

void GeneralParamsDialog::waitIdle()
{
    m_scanner->waitIdle();
}

Positions GeneralParamsDialog::positions() const
{
    Positions p;
    for (int r = 0; r < RowCount; ++r)
        p[r] = m_lists[r]->currentIndex();
    return p;
}

FipsBoxes GeneralParamsDialog::fipsBoxes() const
{
    FipsBoxes boxes;
    for (int i = 0; i < FipsSlots; ++i)
        boxes[i] = m_fips[i]->text();
    return boxes;
}

void GeneralParamsDialog::showFips(const FipsBoxes &boxes)
{
    for (int i = 0; i < FipsSlots; ++i)
        m_fips[i]->setText(boxes[i]);
}

void GeneralParamsDialog::setBusy(bool on)
{
    // Every push button in the dialog except Close is switched, including Store, Clear all and
    // Reset, so the dialog can still be closed while a job runs.
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b != m_close)
            b->setEnabled(!on);
    if (on)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void GeneralParamsDialog::readFromScanner()
{
    struct Result
    {
        Positions positions;
        FipsBoxes fips;
        QStringList notRead;
    };
    // The result starts from what the form shows now, so readAll only has to overwrite what it
    // actually reads. The shared pointer keeps it alive for both the job and the callback that
    // shows it.
    auto result = std::make_shared<Result>(Result{positions(), fipsBoxes(), {}});
    const Settings settings = m_session.settings;
    setBusy(true);
    m_scanner->run(
        [settings, result](ScannerLine &line) {
            // readAll fills positions and codes in place and returns the names of the rows it
            // could not read.
            result->notRead = Sequences(line, settings).readAll(result->positions, result->fips);
        },
        [this, result] {
            // Applies every row, including rows that kept the value they had before the read.
            for (int r = 0; r < RowCount; ++r)
                m_lists[r]->setCurrentIndex(result->positions[r]);
            showFips(result->fips);
            setBusy(false);
            // Rows whose display line did not come keep their selection; say which.
            if (!result->notRead.isEmpty())
                m_session.prompter->message(QStringLiteral("Not read from the scanner, kept as they were: ") +
                                                result->notRead.join(QStringLiteral(" ")),
                                            QStringLiteral("Warning"), Prompter::Icon::Warning);
        });
}

void GeneralParamsDialog::sendToScanner()
{
    // The codes sit in one shared object, so the callback redisplays exactly the object the job
    // sent from.
    auto fips = std::make_shared<FipsBoxes>(fipsBoxes());
    const Positions pos = positions();
    const Settings settings = m_session.settings;
    setBusy(true);
    m_scanner->run([settings, pos, fips](ScannerLine &line) { Sequences(line, settings).sendAll(pos, *fips); },
                   [this, fips] {
                       showFips(*fips);
                       setBusy(false);
                   });
}

void GeneralParamsDialog::storeFips()
{
    // The fields are stored into the session image and then shown again from the same boxes, so
    // the form matches what was handed to storeFips.
    FipsBoxes boxes = fipsBoxes();
    generalparams::storeFips(boxes, m_session.image);
    showFips(boxes);
}

void GeneralParamsDialog::clearFips()
{
    // Only the fields are emptied. The session image keeps its codes until Store is pressed.
    for (QLineEdit *b : m_fips)
        b->clear();
}

void GeneralParamsDialog::resetScanner()
{
    // The box is cleared whether or not the reset is confirmed, so each reset needs the word typed
    // again.
    const bool confirmed = confirmReset(m_resetBox->text(), *m_session.prompter);
    m_resetBox->clear();
    if (!confirmed)
        return;
    const Settings settings = m_session.settings;
    setBusy(true);
    // The reset runs on the job thread, and only busy-state clearing follows it.
    m_scanner->run([settings](ScannerLine &line) { Sequences(line, settings).reset(); }, [this] { setBusy(false); });
}

} // namespace korvel
