/*
 * Builds a transfer job on an in-process simulator with the line at 19200 baud, 25 ms command
 * delay and no whole-second pause, then opens the transport. The command helpers read back what
 * the simulator logged.
 */
#include "linkfixture.h"

namespace korvel::test {

SimChannel simChannel(qint64 frequency100Hz, const char *tag, int mode, int step)
{
    SimChannel c;
    c.frequency = frequency100Hz;
    c.tag = tag;
    c.mode = mode;
    c.step = step;
    return c;
}

LinkFixture::LinkFixture(Model model)
    : sim(std::make_shared<ScannerSimulator>(model)), port(sim, QStringLiteral("test")),
      transport(port, 19200, stop), ui(env.prompter), job(transport, data, ui, env.homeDir.path())
{
    data.settings.flags = ModelFlags::fromModel(model);
    data.settings.delay1 = 25;
    transport.setDelayMs(25);
    transport.setWholeSecondPause(0);
    transport.open();
}

Outcome LinkFixture::openDialog(TransferMode mode)
{
    const Outcome o = job.open(mode);
    sim->clearTranscript();
    ui.statuses.clear();
    return o;
}

QByteArrayList LinkFixture::commands() const
{
    QByteArrayList out;
    for (const QByteArray &c : sim->commands())
        out << c;
    return out;
}

QByteArrayList LinkFixture::commandsAfterDetection() const
{
    const QByteArrayList all = commands();
    // Drops everything up to and including the last SI. If no SI was sent, the whole list is
    // returned, so an empty result means nothing at all was sent.
    const int si = all.lastIndexOf("SI");
    return si < 0 ? all : all.mid(si + 1);
}

} // namespace korvel::test
