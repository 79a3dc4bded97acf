#pragma once
// The search range editor ("Search Events:"): ten rows of start, end, mode, step, tag and a
// preset list each, with Read, Send, Clear, Apply, Ok and Cancel. Read and Send run on the
// editor's own port session (searcheditorsession.h) on a job thread; the window stays
// responsive and shows an hourglass and a progress bar meanwhile.

#include "searcheditorsession.h"
#include "searchpresets.h"
#include "searchranges.h"

#include "link/port/jobrunner.h"
#include "link/port/linetransport.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace korvel {

class EditorServices;
class LinePort;
class Session;

class SearchRangeDialog : public QDialog
{
    Q_OBJECT
public:
    // The port is the configured one unless a test hands its own door.
    SearchRangeDialog(Session &session, EditorServices *services, QWidget *parent = nullptr,
                      std::unique_ptr<LinePort> port = {});
    ~SearchRangeDialog() override;

    // The rows as the boxes show them now.
    SearchRows rowsShown() const;
    const QVector<SearchPreset> &presets() const { return m_presets; }
    bool jobRunning() const { return m_runner.busy(); }
    // The transport the session talks through (tests put it on their clock).
    LineTransport &transport() { return *m_transport; }
    void waitForJob() { m_runner.waitIdle(); }

    void done(int result) override;

private:
    struct RowWidgets
    {
        QLineEdit *start = nullptr;
        QLineEdit *end = nullptr;
        QComboBox *mode = nullptr;
        QComboBox *step = nullptr;
        QLineEdit *tag = nullptr;
        QComboBox *preset = nullptr;
    };

    void buildUi();
    void fillStepLists();
    void showRows(const SearchRows &rows);
    void showRow(int i, const SearchRow &row);
    void choosePreset(int row, int item);
    void clearRows();
    // Checks the steps against the model and stores the rows into the boxes; false when a
    // step was refused.
    bool storeRows(SearchRows *stored);
    bool apply();
    void readFromScanner();
    void sendToScanner();
    void startJob(std::function<SearchEditorSession::Result(SearchEditorSession &)> work,
                  std::function<void(SearchEditorSession::Result)> done);
    void setBusy(bool on);
    void edited();
    void shutDown();

    Session &m_session;
    EditorServices *m_services;
    Model m_model;
    QVector<SearchPreset> m_presets;
    std::array<RowWidgets, SearchBanks> m_rows;
    QPushButton *m_read = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    bool m_filling = false;
    bool m_busy = false;
    bool m_closed = false;

    StopFlag m_stop;
    std::unique_ptr<LinePort> m_port;
    std::unique_ptr<LineTransport> m_transport;
    QueuedJobUi m_ui;
    std::unique_ptr<SearchEditorSession> m_editorSession;
    SearchRows m_jobRows; // the rows a running job reads into or sends; the job's alone meanwhile
    JobRunner m_runner;
};

} // namespace korvel
