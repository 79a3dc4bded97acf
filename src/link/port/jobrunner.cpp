/*
 * JobRunner keeps one worker thread with a plain QObject living on it. run posts the work to that
 * object and, when the work returns, posts a second step back to the runner's thread, which clears
 * m_busy, calls done and emits idle. QueuedJobUi lets code on the worker thread reach the
 * Prompter: a question blocks the worker until it is answered, while a beep is posted without
 * waiting.
 */
#include "jobrunner.h"

#include <QEventLoop>

namespace korvel {

JobRunner::JobRunner(QObject *parent) : QObject(parent)
{
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    // The worker object is deleted through the finished signal, after the thread's event loop has
    // ended.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("scanner job"));
    m_thread.start();
}

JobRunner::~JobRunner()
{
    m_thread.quit();
    // quit lets the job that is already running finish, and wait blocks until it has returned.
    m_thread.wait();
}

void JobRunner::run(std::function<void()> work, std::function<void()> done)
{
    // Set on the caller's thread before posting; a job posted while another runs queues behind it
    // on the worker, in posting order.
    m_busy = true;
    QMetaObject::invokeMethod(
        m_worker,
        [this, work = std::move(work), done = std::move(done)]() {
            work();
            QMetaObject::invokeMethod(
                this,
                [this, done]() {
                    m_busy = false;
                    if (done)
                        done();
                    Q_EMIT idle();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void JobRunner::waitIdle()
{
    if (!m_busy)
        return;
    QEventLoop loop;
    connect(this, &JobRunner::idle, &loop, &QEventLoop::quit);
    // The loop exits on idle; the while condition re-enters it if m_busy is still set at that
    // point.
    while (m_busy)
        loop.exec();
}

QueuedJobUi::QueuedJobUi(Prompter &prompter, QObject *parent) : QObject(parent), m_prompter(prompter) {}

Prompter::Button QueuedJobUi::ask(const QString &title, const QString &text, Prompter::Buttons buttons,
                                  Prompter::Icon icon)
{
    // On the object's own thread a blocking queued call would deadlock, so the Prompter is asked
    // directly.
    if (QThread::currentThread() == thread())
        return m_prompter.ask(title, text, buttons, icon);
    Prompter::Button answer = Prompter::NoButton;
    QMetaObject::invokeMethod(
        this, [&]() { answer = m_prompter.ask(title, text, buttons, icon); }, Qt::BlockingQueuedConnection);
    return answer;
}

void QueuedJobUi::beep()
{
    if (QThread::currentThread() == thread()) {
        m_prompter.beep();
        return;
    }
    QMetaObject::invokeMethod(
        this, [this]() { m_prompter.beep(); }, Qt::QueuedConnection);
}

} // namespace korvel
