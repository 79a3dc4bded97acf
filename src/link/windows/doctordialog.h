#pragma once
// "Diagnose": the connection doctor's checks for one port, run on the job thread, each line
// shown as it is found (OK or PROBLEM with what to do). Stop ends the checks between probes;
// Copy puts the lines on the clipboard.

#include "link/setup/connectiondoctor.h"
#include "link/port/jobrunner.h"
#include "link/port/linetransport.h"

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace korvel {

class Session;

class DoctorDialog : public QDialog
{
public:
    DoctorDialog(Session &session, const QString &device, QWidget *parent = nullptr);
    ~DoctorDialog() override;

    // Lets a test replace the doctor's view of the system before the checks start.
    void setPrepare(std::function<void(doctor::ConnectionDoctor &)> prepare) { m_prepare = std::move(prepare); }
    // Starts the checks (showing the dialog does so too).
    void start();
    bool running() const { return m_runner.busy(); }
    QStringList shownLines() const;
    // Whether the last run found a scanner.
    bool scannerAnswered() const { return m_answered; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    Session &m_session;
    QString m_device;
    std::function<void(doctor::ConnectionDoctor &)> m_prepare;
    QPlainTextEdit *m_text;
    QPushButton *m_stopButton;
    QPushButton *m_copy;
    QPushButton *m_close;
    JobRunner m_runner;
    StopFlag m_stop;
    bool m_started = false;
    bool m_answered = false;
};

} // namespace korvel
