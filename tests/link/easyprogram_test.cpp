// Easy program against the simulator: the channel commands on a simulated clock, the range
// rules, and the dialog driven offscreen through its own port.

#include "simclockline.h"

#include "link/setup/easyprogram.h"
#include "link/windows/easyprogramdialog.h"
#include "link/port/scannersession.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include "core/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test::easyprogram_test {
namespace {

using namespace easyprogram;

// Builds Choices in which each listed box is ticked and given that list position; boxes not listed
// keep the Choices defaults, and a box listed twice keeps its last position.
Choices choose(std::initializer_list<std::pair<Box, int>> picks)
{
    Choices c;
    for (auto [box, pos] : picks) {
        c.ticked[box] = true;
        c.position[box] = pos;
    }
    return c;
}

// Choices holds per-box arrays and keeps no order of the picks, so the order trunk, delay, record,
// beep, lock-out, attenuator comes from channelCommands itself. A ticked box whose position sends
// nothing, such as Trunk at 0, is simply left out.
TEST(EasyProgram, ChannelCommandsInTheirOrder)
{
    struct Case
    {
        Choices choices;
        QStringList commands;
    };
    // LockOut has a position but its tick is taken away, so nothing is sent.
    Choices unticked = choose({{easyprogram::LockOut, 1}});
    unticked.ticked[easyprogram::LockOut] = false;
    // Every box is ticked but no position is set, so a tick alone sends nothing either.
    Choices noSelection;
    noSelection.ticked.fill(true);
    const Case cases[] = {
        {choose({{easyprogram::Trunk, 1}, {easyprogram::Delay, 7}, {easyprogram::Record, 1}, {easyprogram::Beep, 0}, {easyprogram::LockOut, 1}, {easyprogram::Attenuator, 0}}),
         {"KEY13H", "DLN -10", "ARN", "BAF C 205", "LON", "ATF"}},
        {choose({{easyprogram::Trunk, 0}, {easyprogram::Delay, 0}, {easyprogram::Beep, 1}}), {"DLF", "BAN C 205"}},
        {choose({{easyprogram::Delay, 4}, {easyprogram::Attenuator, 1}}), {"DLN +-", "ATN"}},
        {unticked, {}},
        {noSelection, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(channelCommands(205, c.choices), c.commands);
    // Channel 1000 goes out as 000 in the beep command's three-digit channel field.
    EXPECT_EQ(channelCommands(1000, choose({{easyprogram::Beep, 1}})), QStringList{"BAN C 000"});
}

TEST(EasyProgram, RangeRules)
{
    // Bank b spans 100 × b + 1 to 100 × b + 100: bank 0 is 1 to 100 and bank 9 is 901 to 1000,
    // which is also where allBanks ends.
    EXPECT_EQ(singleBank(0).start, 1);
    EXPECT_EQ(singleBank(0).end, 100);
    EXPECT_EQ(singleBank(9).start, 901);
    EXPECT_EQ(singleBank(9).end, 1000);
    EXPECT_EQ(allBanks().end, 1000);
    // validRange wants 1 ≤ start ≤ end ≤ 1000, so a range of the single channel 1000 is accepted.
    EXPECT_FALSE(validRange({0, 100}));
    EXPECT_FALSE(validRange({1, 1001}));
    EXPECT_FALSE(validRange({50, 40}));
    EXPECT_TRUE(validRange({1000, 1000}));

    ScannerSimulator sim(Model::BC785D);
    SimClockLine line(sim);
    Settings s;
    Sequences seq(line, s);
    // start refuses a bad range by returning false before anything reaches the simulator.
    EXPECT_FALSE(seq.start({0, 5}, choose({{easyprogram::LockOut, 1}})));
    EXPECT_FALSE(seq.start({1, 1001}, choose({{easyprogram::LockOut, 1}})));
    EXPECT_TRUE(commandsOf(sim).isEmpty());
}

// Only four of the 1000 channels get a frequency, yet every channel is programmed and reported
// once through the progress callback, the last one being 1000.
TEST(EasyProgram, AllBanksReachTheScannerWithTheirPacing)
{
    ScannerSimulator sim(Model::BC785D);
    for (int n : {1, 100, 555, 1000}) {
        SimChannel c;
        c.frequency = 1546800;
        sim.setChannel(n, c);
    }
    SimClockLine line(sim);
    Settings s;
    s.delay1 = 100;
    Sequences seq(line, s);
    QList<int> shown;
    ASSERT_TRUE(seq.start(allBanks(), choose({{easyprogram::Trunk, 1}, {easyprogram::Delay, 3}, {easyprogram::LockOut, 1}, {easyprogram::Attenuator, 1}, {easyprogram::Beep, 1}, {easyprogram::Record, 1}}),
                          [&shown](int n) { shown << n; }));
    EXPECT_EQ(shown.size(), 1000);
    EXPECT_EQ(shown.last(), 1000);
    for (int n : {1, 100, 555, 1000}) {
        const SimChannel c = sim.channel(n);
        EXPECT_TRUE(c.trunk) << n;
        EXPECT_EQ(c.delay, 3) << n;
        EXPECT_TRUE(c.lockout && c.attenuator && c.beep && c.rFlag) << n;
    }
    const QByteArrayList sent = commandsOf(sim);
    // Each channel gets seven commands: its selection first, then the six settings in
    // channelCommands order. Channel 1000's selection is MA000.
    EXPECT_EQ(sent.size(), 1000 * 7);
    EXPECT_EQ(sent.mid(7 * 999), (QByteArrayList{"MA000", "KEY13H", "DLN +4", "ARN", "BAN C 000", "LON", "ATN"}));
    // Every command but KEY13H waits one communication delay.
    EXPECT_DOUBLE_EQ(line.waitedMs(), 1000 * 6 * 100.0);
}

TEST(EasyProgram, StopEndsAtOnce)
{
    ScannerSimulator sim(Model::BC250D);
    SimClockLine line(sim);
    // The line reports a stop once ten commands have gone out, so start returns false and the
    // simulator has seen exactly ten, beginning with the selection of 201, the first channel of
    // bank 2.
    line.stopAfterCommands(10);
    Settings s;
    EXPECT_FALSE(Sequences(line, s).start(singleBank(2), choose({{easyprogram::LockOut, 1}})));
    EXPECT_EQ(sim.commandCount(), 10);
    EXPECT_EQ(commandsOf(sim).first(), "MA201");
}

// The dialog opens its own port on the simulator and sends five opening commands before any Start.
// By default it has a single bank, bank 1, and no position in any list.
TEST(EasyProgramDialog, StartSendsTheChosenBank)
{
    TestEnv env;
    env.session.settings.delay1 = 25;
    auto sim = std::make_shared<ScannerSimulator>(Model::BC796D);
    SimChannel c;
    c.frequency = 4601250;
    sim->setChannel(305, c);
    EasyProgramDialog dialog(env.session, nullptr, std::make_unique<SimulatorLinePort>(sim, "test"));
    EXPECT_EQ(dialog.windowTitle(), "Easy Program:");
    EXPECT_TRUE(dialog.singleBankOption()->isChecked());
    EXPECT_EQ(dialog.bankList()->currentText(), "1");
    for (int b = 0; b < BoxCount; ++b)
        EXPECT_EQ(dialog.list(Box(b))->currentIndex(), -1);
    // Waiting for idle before checking and then clearing the transcript leaves only Start's
    // commands in it.
    dialog.scanner().waitIdle();
    EXPECT_EQ(commandsOf(*sim), (QByteArrayList{"KEY01", "KEY01", "IDF", "CDF", "QUF"}));
    sim->clearTranscript();

    // Index 3 covers channels 301 to 400. With LockOut at position 1, each channel gets its
    // selection and LON, so 100 × 2 = 200 commands, and the progress label ends on the last
    // channel.
    dialog.bankList()->setCurrentIndex(3);
    dialog.box(easyprogram::LockOut)->setChecked(true);
    dialog.list(easyprogram::LockOut)->setCurrentIndex(1);
    dialog.box(easyprogram::Attenuator)->setChecked(true); // no value chosen: sends nothing
    QSignalSpy finished(&dialog, &EasyProgramDialog::startFinished);
    QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
    // Start and Cancel stay disabled while the run is on, and Start is enabled again once
    // startFinished is emitted.
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(dialog.startButton()->isEnabled());
    EXPECT_EQ(dialog.progressLabel()->text(), "400");
    const QByteArrayList sent = commandsOf(*sim);
    EXPECT_EQ(sent.size(), 200);
    EXPECT_EQ(sent.mid(0, 2), (QByteArrayList{"MA301", "LON"}));
    EXPECT_TRUE(sim->channel(305).lockout);
    EXPECT_FALSE(sim->channel(305).attenuator);
}

// All banks with a delay would be 1000 × 2 = 2000 commands. Closing the dialog 300 ms into the run
// must stop it after only a few of them.
TEST(EasyProgramDialog, ClosingStopsARunningStart)
{
    TestEnv env;
    env.session.settings.delay1 = 25;
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    EasyProgramDialog dialog(env.session, nullptr, std::make_unique<SimulatorLinePort>(sim, "test"));
    dialog.allBanksOption()->setChecked(true);
    dialog.box(easyprogram::Delay)->setChecked(true);
    dialog.list(easyprogram::Delay)->setCurrentIndex(2);
    dialog.scanner().waitIdle();
    sim->clearTranscript();
    dialog.start();
    QTest::qWait(300);
    dialog.reject();
    dialog.scanner().waitIdle();
    const int count = sim->commandCount();
    EXPECT_GT(count, 5);
    EXPECT_LT(count, 100); // far from the 2000 commands of all banks
}

} // namespace
} // namespace korvel::test::easyprogram_test
