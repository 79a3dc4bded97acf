#pragma once
// Runs scanner jobs one at a time on a worker thread. A job's results are handed back on the
// thread that owns the runner (the window's thread) through the done callback; the window
// keeps its event loop running meanwhile.

#include "jobui.h"

#include <QObject>
#include <QThread>
#include <functional>

namespace korvel {

class JobRunner : public QObject
{
    Q_OBJECT
public:
    explicit JobRunner(QObject *parent = nullptr);
    ~JobRunner() override; // waits for a running job: request STOP first

    bool busy() const { return m_busy; }
    // work runs on the worker thread; done runs afterwards on the runner's thread.
    void run(std::function<void()> work, std::function<void()> done = {});
    // Keeps the event loop running until no job runs.
    void waitIdle();

Q_SIGNALS:
    void idle();

private:
    QThread m_thread;
    QObject *m_worker = nullptr;
    bool m_busy = false;
};

// JobUi for a job on the worker thread: everything shown travels as queued signals to the
// window; questions block the job until the window's Prompter has answered.
class QueuedJobUi : public QObject, public JobUi
{
    Q_OBJECT
public:
    explicit QueuedJobUi(Prompter &prompter, QObject *parent = nullptr);

    void status(const QString &text) override { Q_EMIT statusChanged(text); }
    void channelBox(const QString &text) override { Q_EMIT channelChanged(text); }
    void progress(int percent) override { Q_EMIT progressChanged(percent); }
    void position(int n, int total) override { Q_EMIT positionChanged(n, total); }
    void diagnostic(const QString &text) override { Q_EMIT diagnosticChanged(text); }
    void busy(bool on) override { Q_EMIT busyChanged(on); }
    void bankList(const QStringList &items) override { Q_EMIT bankListChanged(items); }
    void communicationCaption(const QString &text) override { Q_EMIT captionChanged(text); }
    Prompter::Button ask(const QString &title, const QString &text, Prompter::Buttons buttons,
                         Prompter::Icon icon) override;
    void beep() override;

Q_SIGNALS:
    void statusChanged(const QString &text);
    void channelChanged(const QString &text);
    void progressChanged(int percent);
    void positionChanged(int n, int total);
    void diagnosticChanged(const QString &text);
    void busyChanged(bool on);
    void bankListChanged(const QStringList &items);
    void captionChanged(const QString &text);

private:
    Prompter &m_prompter;
};

} // namespace korvel
