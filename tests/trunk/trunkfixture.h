#pragma once
// A transfer job with the trunk phases, wired to an in-process simulator on a simulated
// clock: menu walks and ID sweeps take milliseconds while every wait keeps its length on the
// clock the job and the simulator share.

#include "link/transfer/transferjob.h"
#include "sim/scannersimulator.h"
#include "sim/simtrunk.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"
#include "trunk/trunktransfer.h"

#include <QByteArrayList>
#include <functional>
#include <memory>

namespace korvel::test {

class TrunkUi : public JobUi
{
public:
    explicit TrunkUi(Prompter &prompter) : m_prompter(prompter) {}
    void status(const QString &text) override
    {
        statuses << text;
        if (onStatus)
            onStatus(text);
    }
    Prompter::Button ask(const QString &title, const QString &text, Prompter::Buttons buttons,
                         Prompter::Icon icon) override
    {
        return m_prompter.ask(title, text, buttons, icon);
    }
    void beep() override { m_prompter.beep(); }

    QStringList statuses;
    std::function<void(const QString &)> onStatus;

private:
    Prompter &m_prompter;
};

class TrunkFixture
{
public:
    explicit TrunkFixture(Model model, std::shared_ptr<ScannerSimulator> simulator = {}, int baud = 19200)
        : sim(simulator ? simulator : std::make_shared<ScannerSimulator>(model)), port(sim, QStringLiteral("test")),
          transport(port, baud, stop), ui(env.prompter), job(transport, data, ui, env.homeDir.path())
    {
        port.setClock(clock);
        transport.setClock(clock);
        data.settings.flags = ModelFlags::fromModel(model);
        data.settings.baud = baud;
        data.settings.delay1 = 50;
        transport.setDelayMs(50);
        transport.setWholeSecondPause(0);
        transport.open();
        job.setDataPhases({std::make_shared<TrunkSettingsPhase>(), std::make_shared<TrunkIdPhase>()});
    }

    SimTrunk &trunk() { return *sim->module<SimTrunk>(); }

    // The dialog's opening and one transfer of the trunk data of all banks (or one bank).
    Outcome run(TransferMode mode, bool ids, bool settings, int bank = -1)
    {
        job.open(mode);
        TransferRequest r;
        r.option = bank < 0 ? RangeOption::AllBanks : RangeOption::SingleBank;
        r.bank = bank;
        r.frequencies = false;
        r.trunkIds = ids;
        r.trunkBankSettings = settings;
        return mode == TransferMode::Read ? job.read(r) : job.send(r);
    }

    QByteArrayList commands() const
    {
        QByteArrayList out;
        for (const QByteArray &c : sim->commands())
            out << c;
        return out;
    }

    TestEnv env;
    std::shared_ptr<ScannerSimulator> sim;
    SimulatedLineClock clock;
    SimulatorLinePort port;
    StopFlag stop;
    LineTransport transport;
    TransferData data;
    TrunkUi ui;
    TransferJob job;
};

} // namespace korvel::test
