#pragma once
// The transfer dialog ("Read Data" / "Send Data"): range options, data boxes, the channel
// and status boxes, progress, STOP, Delete Bank and the delay slider. The scanner sequences
// run as TransferJob on a worker thread; the dialog works on a copy of the session's image
// and settings and writes them back whenever a job ends (finished or stopped).

#include "link/port/jobrunner.h"
#include "link/transfer/transferjob.h"

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

class QCheckBox;
class QGridLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace korvel {

class Session;

// What the main window keeps between two transfer dialogs.
struct LinkMemory
{
    bool lastReadSingleBank = false;
};

class TransferDialog : public QDialog
{
    Q_OBJECT
public:
    TransferDialog(Session &session, TransferMode mode, LinkMemory &memory, DataPhases phases = {},
                   QWidget *parent = nullptr);
    ~TransferDialog() override;

    TransferMode mode() const { return m_mode; }
    bool namesReadOk() const { return m_data.scanner.namesReadOk; }
    // A read of every bank's channels, not merged, ran to its end.
    bool wholeRead() const { return m_wholeRead; }
    const std::array<QString, 10> &scannerBankNames() const { return m_data.scanner.names; }
    // True while a job runs (tests wait on it).
    bool jobRunning() const { return m_runner.busy(); }
    JobRunner &runner() { return m_runner; }
    // The outcome of the last job.
    Outcome lastOutcome() const { return m_lastOutcome; }
    // The report of the last read, send or delete.
    const TransferReport &lastReport() const { return m_lastReport; }

    // The "Single Bank:" list of the two modes: "1 / 1 - 100" (with " / " and the scanner's
    // bank name once names were read), and "1  / 1 - 100 / Police" with "  -  EMPTY" after the
    // number of a bank without a frequency.
    static QStringList readBankItems(const ScannerInfo *names);
    static QStringList sendBankItems(const MemoryImage &image);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildUi();
    void applyOptionRules();
    void tickAll();
    void setBusy(bool on);
    void setDelay(int ms);
    TransferRequest request();
    void startJob(std::function<Outcome(TransferJob &)> work, bool closesOnDone, bool reports = false,
                  std::function<void(Outcome)> ended = {});
    void jobEnded(Outcome outcome, bool closesOnDone, bool reports);
    // The bank list after the opening: with the scanner's bank names when they were read.
    void refreshBankList();
    void showReport();
    // "Only channels changed since the last transfer": offered when a record of the model exists.
    void buildChangedChoice(QGridLayout *grid);
    void refreshChanged();
    void shutDown();

    Session &m_session;
    TransferMode m_mode;
    LinkMemory &m_memory;
    TransferData m_data;
    std::unique_ptr<LinePort> m_port;
    StopFlag m_stop;
    std::unique_ptr<LineTransport> m_transport;
    JobRunner m_runner;
    QueuedJobUi m_ui;
    std::unique_ptr<TransferJob> m_job;
    Outcome m_lastOutcome = Outcome::Done;
    TransferReport m_lastReport;
    bool m_opened = false;
    bool m_wholeRead = false;
    bool m_closed = false;
    bool m_phaseAvailable[3] = {false, false, false};

    QGroupBox *m_options = nullptr;
    QRadioButton *m_optAll = nullptr;
    QRadioButton *m_optBank = nullptr;
    QRadioButton *m_optRange = nullptr;
    QRadioButton *m_optChanged = nullptr;
    QLabel *m_changedNote = nullptr;
    std::shared_ptr<const ChangedSet> m_changes;
    TransferRequest m_runningRequest;
    QComboBox *m_bankList = nullptr;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_end = nullptr;
    QCheckBox *m_frequencies = nullptr;
    QCheckBox *m_trunkIds = nullptr;
    QCheckBox *m_searchEvents = nullptr;
    QCheckBox *m_trunkBankSettings = nullptr;
    QPushButton *m_allButton = nullptr;
    QCheckBox *m_merge = nullptr;
    QCheckBox *m_verify = nullptr;
    QPushButton *m_readButton = nullptr;
    QPushButton *m_sendButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QLineEdit *m_status = nullptr;
    QLineEdit *m_channel = nullptr;
    QLineEdit *m_diagnostic = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_position = nullptr;
    QElapsedTimer m_clock;
    int m_positionN = 0;
    int m_positionTotal = 0;
    QGroupBox *m_commFrame = nullptr;
    QSlider *m_delaySlider = nullptr;
    QLineEdit *m_delayBox = nullptr;
};

} // namespace korvel
