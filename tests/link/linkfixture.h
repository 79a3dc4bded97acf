#pragma once
// A transfer job wired to an in-process simulator: the simulator records every command, the
// job's messages go to the test environment's scripted prompter, status texts are recorded.

#include "link/transfer/transferjob.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include <QByteArrayList>
#include <memory>

namespace korvel::test {

class RecordingUi : public JobUi
{
public:
    explicit RecordingUi(Prompter &prompter) : m_prompter(prompter) {}
    void status(const QString &text) override { statuses << text; }
    void channelBox(const QString &text) override { channels << text; }
    void diagnostic(const QString &text) override { diagnostics << text; }
    Prompter::Button ask(const QString &title, const QString &text, Prompter::Buttons buttons,
                         Prompter::Icon icon) override
    {
        return m_prompter.ask(title, text, buttons, icon);
    }
    void beep() override { m_prompter.beep(); }

    QStringList statuses;
    QStringList channels;
    QStringList diagnostics;

private:
    Prompter &m_prompter;
};

// A channel as the simulator holds it, from readable values.
SimChannel simChannel(qint64 frequency100Hz, const char *tag, int mode = 0, int step = 3);

class LinkFixture
{
public:
    explicit LinkFixture(Model model = Model::BC785D);

    // Wake-up, version and bank-name/trunk-type polls, then forgets the commands seen.
    Outcome openDialog(TransferMode mode);
    // The commands the simulator received after the model query of the last job.
    QByteArrayList commandsAfterDetection() const;
    QByteArrayList commands() const;

    TestEnv env;
    std::shared_ptr<ScannerSimulator> sim;
    SimulatorLinePort port;
    StopFlag stop;
    LineTransport transport;
    TransferData data;
    RecordingUi ui;
    TransferJob job;
};

} // namespace korvel::test
