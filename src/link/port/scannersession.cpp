/*
 * Runs a dialog's scanner sequences as queued jobs on a JobRunner's worker thread; the first job
 * opens the port and close() queues the job that closes it. m_queued counts jobs not yet finished
 * and drops only in the done wrapper, which emits idle() when it reaches zero.
 */
#include "scannersession.h"

#include "portfactory.h"

#include "core/settings.h"

#include <QEventLoop>

namespace korvel {

ScannerSession::ScannerSession(const Settings &settings, QObject *parent)
    : ScannerSession(createLinePort(settings), settings.baud, parent)
{
}

ScannerSession::ScannerSession(std::unique_ptr<LinePort> port, int baud, QObject *parent)
    : QObject(parent), m_port(std::move(port)), m_transport(*m_port, baud, m_stop), m_line(m_transport)
{
    start([this] { m_opened = m_transport.open(); }, {});
}

ScannerSession::~ScannerSession()
{
    close();
    waitIdle();
}

QString ScannerSession::portName() const
{
    return m_port->portName();
}

void ScannerSession::start(std::function<void()> work, std::function<void()> done)
{
    ++m_queued;
    m_runner.run(std::move(work), [this, done = std::move(done)] {
        --m_queued;
        if (done)
            done();
        if (m_queued == 0)
            Q_EMIT idle();
    });
}

void ScannerSession::run(std::function<void(ScannerLine &)> work, std::function<void()> done)
{
    if (m_closed)
        return;
    start(
        [this, work = std::move(work)] {
            // Checked again on the worker, so a run queued before close() is skipped when its turn
            // comes.
            if (m_closed)
                return;
            // Each sequence starts without the STOP meant for the one before.
            m_stop.clear();
            work(m_line);
        },
        std::move(done));
}

void ScannerSession::waitIdle()
{
    if (m_queued == 0)
        return;
    QEventLoop loop;
    connect(this, &ScannerSession::idle, &loop, &QEventLoop::quit);
    // A done callback may queue more work before idle() quits the loop, so the count is checked
    // again.
    while (m_queued > 0)
        loop.exec();
}

void ScannerSession::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_stop.request();
    start([this] { m_transport.close(); }, {});
}

} // namespace korvel
