// General scanner parameters: the menu walks against the simulator's menu 3 on a simulated
// clock, the FIPS codes, the reset, and the dialog driven offscreen.

#include "simclockline.h"

#include "link/setup/generalparams.h"
#include "link/windows/generalparamsdialog.h"
#include "link/port/scannersession.h"
#include "sim/simsetup.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include "core/memoryimage.h"
#include "core/settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test::generalparams_test {
namespace {

using namespace generalparams;

// Gives Settings with the model's flags and 19200 baud, leaving everything else at the Settings
// defaults.
Settings settingsFor(Model m)
{
    Settings s;
    s.flags = ModelFlags::fromModel(m);
    s.baud = 19200;
    return s;
}

// Reads menu 3, item 0 on a BC785D whose key beep is set to 1. The walk selects channel 1, enters
// the menu, steps twice, reads the display and leaves.
TEST(GeneralParams, MenuReadWalksToTheOptionAndReadsTheDisplay)
{
    ScannerSimulator sim(Model::BC785D);
    sim.module<SimSetup>()->setOption(SimSetup::KeyBeep, 1);
    SimClockLine line(sim);
    Sequences seq(line, settingsFor(Model::BC785D));
    const QByteArray display = seq.menuRead(3, 0);
    EXPECT_EQ(commandsOf(sim), (QByteArrayList{"MA001", "KEY11", "KEY02 3", "KEY02 3", "LCD", "KEY09"}));
    EXPECT_TRUE(display.startsWith("LCD1 [KEY BEEP")) << display.constData();
    // optionFromDisplay turns the raw display returned by menuRead into position 1.
    EXPECT_EQ(optionFromDisplay(KeyBeep, display), 1);
    // Each key is followed by the pause of the speed (delay1 at 19200), the display by 0.1 s.
    EXPECT_DOUBLE_EQ(line.waitedMs(), 4 * 100 + 100 + 100);
}

// Runs the same read, send and second read on one model of each family. The family 0 model reads
// and sends the dimmer rows, while the other leaves them at -1.
TEST(GeneralParams, ReadChangeSendReadRoundTripForBothFamilies)
{
    for (Model model : {Model::BC296D, Model::BC785D}) {
        SCOPED_TRACE(qPrintable(modelName(model)));
        ScannerSimulator sim(model);
        SimSetup *opts = sim.module<SimSetup>();
        opts->setOption(SimSetup::SqMode, 2);
        opts->setOption(SimSetup::Clone, 1);
        opts->setOption(SimSetup::DimmerTime, 1);
        opts->setFips(3, "006037");
        const Settings settings = settingsFor(model);
        const bool family0 = settings.family() == 0;
        SimClockLine line(sim);
        Sequences seq(line, settings);
        seq.opening();

        // Positions start at -1, so a row that the sequence does not read stays visibly unread.
        Positions pos;
        pos.fill(-1);
        FipsBoxes fips;
        seq.readAll(pos, fips);
        // Factory settings: high light, 15 s (changed above), mask and beep on, lock and skip
        // off, tone search (set above), card enabled, slave (set above).
        const Positions expected = family0 ? Positions{0, 1, 0, 0, 1, 1, 2, 0, 1} : Positions{-1, -1, 0, 0, 1, 1, 2, 0, 1};
        EXPECT_EQ(pos, expected);
        // FIPS boxes count from 0, so the simulator's code 3 lands in box 2. A code that was never
        // set reads as --.
        EXPECT_EQ(fips[2], "006037");
        EXPECT_EQ(fips[0], "--");

        // Change every row, one FIPS code typed short, another cleared.
        Positions changed = {1, 0, 1, 1, 0, 0, 1, 1, 0};
        // Emptying box 2 sends FP 03 0 and clears code 3. Box 4 holds 123, which sendAll pads in
        // place to 000123 and sends as code 5.
        fips[2] = "";
        fips[4] = "123";
        sim.clearTranscript();
        seq.sendAll(changed, fips);
        EXPECT_EQ(fips[4], "000123");
        EXPECT_EQ(opts->option(SimSetup::SqMode), 1);
        EXPECT_EQ(opts->option(SimSetup::ScreenMask), 1);
        EXPECT_EQ(opts->option(SimSetup::ApcoCard), 1);
        EXPECT_EQ(opts->option(SimSetup::Clone), 1); // read only: never set
        EXPECT_EQ(opts->fips(5), "000123");
        EXPECT_EQ(opts->fips(3), "");
        const QByteArrayList sent = commandsOf(sim);
        EXPECT_TRUE(sent.contains("FP 03 0"));
        EXPECT_TRUE(sent.contains("FP 05 000123"));
        // All 15 codes go out, including the untouched empty box 14 as FP 15 0.
        EXPECT_TRUE(sent.contains("FP 15 0"));
        // The dimmer rows go out on the BC250D family only (menu 3, item 1, sub-item 1 or 2).
        int dimmerWalks = 0;
        // A dimmer walk is KEY02 3 directly followed by KEY02 1. Counting these adjacent pairs
        // gives 2 on family 0 (light and time) and 0 otherwise, and family 1's dimmer options keep
        // their earlier values.
        for (int i = 1; i < sent.size(); ++i)
            dimmerWalks += sent[i - 1] == "KEY02 3" && sent[i] == "KEY02 1";
        EXPECT_EQ(dimmerWalks, family0 ? 2 : 0);
        EXPECT_EQ(opts->option(SimSetup::DimmerLight), family0 ? 1 : 0);
        EXPECT_EQ(opts->option(SimSetup::DimmerTime), family0 ? 0 : 1);

        Positions again;
        again.fill(-1);
        FipsBoxes fips2;
        seq.readAll(again, fips2);
        // The second read should match what was sent, with two exceptions: Clone stays at the
        // scanner's 1, and family 1's dimmer rows stay -1. Code 3 now reads as --.
        Positions want = changed;
        want[Clone] = 1;
        if (!family0)
            want[DimmerLight] = want[DimmerTime] = -1;
        EXPECT_EQ(again, want);
        EXPECT_EQ(fips2[4], "000123");
        EXPECT_EQ(fips2[2], "--");
    }
}

// Only KeyBeep is selected on a BC250D. That gives one menu walk of six keys ending with the leave
// key KEY07, then one FP command per box with each empty box sent as 0, for 6 + 15 commands in
// all.
TEST(GeneralParams, RowsWithoutSelectionAreNotSent)
{
    ScannerSimulator sim(Model::BC250D);
    SimClockLine line(sim);
    Positions pos;
    pos.fill(-1);
    pos[KeyBeep] = 1;
    FipsBoxes fips;
    Sequences(line, settingsFor(Model::BC250D)).sendAll(pos, fips);
    QByteArrayList sent = commandsOf(sim);
    EXPECT_EQ(sent.mid(0, 7), (QByteArrayList{"KEY07", "KEY11", "KEY02 3", "KEY02 3", "KEY02 2", "KEY07", "FP 01 0"}));
    EXPECT_EQ(sent.size(), 6 + 15);
}

// The leave key goes out after the menu settings even when no row had a selection: the
// scanner is never left inside a menu.
TEST(GeneralParams, LeaveKeyIsSentEvenWithNoRowToSet)
{
    // With every row at -1, no menu walk is made at all. Only the leave key goes out, KEY07 or
    // KEY09 depending on the model, followed by the 15 FP commands.
    for (Model model : {Model::BC250D, Model::BC785D}) {
        SCOPED_TRACE(qPrintable(modelName(model)));
        ScannerSimulator sim(model);
        SimClockLine line(sim);
        Positions pos;
        pos.fill(-1);
        FipsBoxes fips;
        Sequences(line, settingsFor(model)).sendAll(pos, fips);
        const QByteArrayList sent = commandsOf(sim);
        ASSERT_EQ(sent.size(), 1 + 15);
        EXPECT_EQ(sent[0], model == Model::BC250D ? "KEY07" : "KEY09");
        EXPECT_EQ(sent[1], "FP 01 0");
    }
}

// A display line that does not come (dropped or garbled) keeps the row's selection and names
// the row; the other rows are read.
TEST(GeneralParams, LostDisplayLineKeepsTheRowAndNamesIt)
{
    for (FaultRule::Kind kind : {FaultRule::Drop, FaultRule::Garble}) {
        ScannerSimulator sim(Model::BC785D);
        sim.module<SimSetup>()->setOption(SimSetup::KeyBeep, 1);
        sim.module<SimSetup>()->setOption(SimSetup::ScreenMask, 1);
        FaultRule rule;
        rule.kind = kind;
        rule.match = "LCD";
        rule.times = 1; // the first row read: Screen Mask
        sim.addFault(rule);
        SimClockLine line(sim);
        Positions pos;
        // Positions start at 0 rather than -1, so a kept row (0) can be told apart from one read
        // as the scanner's 1.
        pos.fill(0);
        FipsBoxes fips;
        // readAll returns the captions of the rows it could not read.
        const QStringList notRead = Sequences(line, settingsFor(Model::BC785D)).readAll(pos, fips);
        EXPECT_EQ(notRead, QStringList{"Screen Mask:"});
        EXPECT_EQ(pos[ScreenMask], 0); // kept, though the scanner holds "Off"
        EXPECT_EQ(pos[KeyBeep], 1);    // read
    }
}

// fipsFormatted pads digits to six with leading zeros and leaves an empty text or -- unchanged.
// fipsCommand writes the code number as two digits and sends an empty text or -- as 0.
// fipsFromReply turns a dashed reply into -- and a non-FIPS reply into no value.
TEST(GeneralParams, FipsTexts)
{
    EXPECT_EQ(fipsFormatted("123"), "000123");
    EXPECT_EQ(fipsFormatted(""), "");
    EXPECT_EQ(fipsFormatted("--"), "--");
    EXPECT_EQ(fipsCommand(1, "123"), "FP 01 000123");
    EXPECT_EQ(fipsCommand(12, ""), "FP 12 0");
    EXPECT_EQ(fipsCommand(9, "--"), "FP 09 0");
    EXPECT_EQ(fipsFromReply("FIPS 07 012345\r"), QString("012345"));
    EXPECT_EQ(fipsFromReply("FIPS 07 ------\r"), QString("--"));
    EXPECT_EQ(fipsFromReply("ERR\r"), std::nullopt);

    // storeFips pads each box in place and copies it to image.fipsCodes at the same index; empty
    // boxes stay empty.
    MemoryImage image;
    FipsBoxes boxes;
    boxes[0] = "42";
    boxes[14] = "999999";
    storeFips(boxes, image);
    EXPECT_EQ(boxes[0], "000042");
    EXPECT_EQ(image.fipsCodes[0], "000042");
    EXPECT_EQ(image.fipsCodes[1], "");
    EXPECT_EQ(image.fipsCodes[14], "999999");
}

// confirmReset asks only when the box holds exactly RESET, with case and trailing spaces counted.
// It shows resetQuestion with Yes and No buttons and agrees only on Yes.
TEST(GeneralParams, ResetOnlyAfterTheExactWordAndYes)
{
    struct Case
    {
        QString box;
        Prompter::Button answer;
        bool asked;
        bool reset;
    };
    const Case cases[] = {
        {"RESET", Prompter::Yes, true, true},
        {"RESET", Prompter::No, true, false},
        {"reset", Prompter::Yes, false, false},
        {"RESET ", Prompter::Yes, false, false},
        {"", Prompter::Yes, false, false},
    };
    for (const Case &c : cases) {
        // A fresh prompter for each case makes shown count only that case's questions.
        ScriptedPrompter p;
        p.answer(c.answer);
        EXPECT_EQ(confirmReset(c.box, p), c.reset) << qPrintable(c.box);
        ASSERT_EQ(p.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(p.shown[0].text, resetQuestion());
            EXPECT_EQ(p.shown[0].buttons, Prompter::Yes | Prompter::No);
        }
    }

    // The reset itself is the single command AC, after which the simulator's channel 5 and FIPS
    // code 1 are cleared.
    ScannerSimulator sim(Model::BC796D);
    SimChannel ch;
    ch.frequency = 1546800;
    sim.setChannel(5, ch);
    sim.module<SimSetup>()->setFips(1, "000001");
    SimClockLine line(sim);
    Sequences(line, settingsFor(Model::BC796D)).reset();
    EXPECT_EQ(commandsOf(sim), QByteArrayList{"AC"});
    EXPECT_EQ(sim.channel(5).frequency, 0);
    EXPECT_EQ(sim.module<SimSetup>()->fips(1), "");
}

// Captions and row sets follow the model flags: the BC250D gets dimmer rows, the BC796D gets none,
// and the UBC3300 has FIPS disabled.
TEST(GeneralParams, CaptionsByModel)
{
    const Captions c250 = captionsFor(ModelFlags::fromModel(Model::BC250D));
    EXPECT_EQ(c250.title, "BC250/296 General Parameters:");
    EXPECT_EQ(c250.resetButton, "Reset BC250/296D");
    EXPECT_TRUE(c250.dimmerRows);
    const Captions c785 = captionsFor(ModelFlags::fromModel(Model::BC796D));
    EXPECT_EQ(c785.title, "BC785/796 General parameters");
    EXPECT_EQ(c785.resetButton, "Reset BC785/796D");
    EXPECT_FALSE(c785.dimmerRows);
    const Captions c3300 = captionsFor(ModelFlags::fromModel(Model::UBC3300));
    EXPECT_EQ(c3300.title, "UBC3300 General parameters");
    EXPECT_EQ(c3300.resetButton, "Reset UBC3300");
    EXPECT_FALSE(c3300.fipsEnabled);
}

// ------------------------------------------------------------------------------- the dialog

TEST(GeneralParamsDialog, ReadsSendsAndResetsThroughItsOwnPort)
{
    // The dialog's FIPS boxes count from 1 and the image slots from 0. Box 2 shows fipsCodes[1] as
    // stored (4013, unpadded), and box 7 ends up in fipsCodes[6].
    TestEnv env;
    env.session.settings.flags = ModelFlags::fromModel(Model::BC785D);
    env.session.settings.delay1 = 25;
    env.session.image.fipsCodes[1] = "4013";
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    sim->module<SimSetup>()->setOption(SimSetup::EnterLock, 0);
    GeneralParamsDialog dialog(env.session, nullptr, std::make_unique<SimulatorLinePort>(sim, "test"));
    EXPECT_EQ(dialog.windowTitle(), "BC785/796 General parameters");
    EXPECT_EQ(dialog.resetButton()->text(), "Reset BC785/796D");
    EXPECT_FALSE(dialog.rowList(DimmerLight)->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.rowList(KeyBeep)->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.fipsBox(2)->text(), "4013");
    dialog.waitIdle();
    // Opening on a BC785D sends five commands through the dialog's own port before any button is
    // pressed.
    EXPECT_EQ(commandsOf(*sim), (QByteArrayList{"KEY09", "KEY07", "IDF", "CDF", "QUF"}));

    // Read keeps Send disabled until the port is idle. The simulator's EnterLock 0 then shows as
    // On, and the unset code 2 as --.
    QTest::mouseClick(dialog.readButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.sendButton()->isEnabled()); // busy
    dialog.waitIdle();
    EXPECT_TRUE(dialog.sendButton()->isEnabled());
    EXPECT_EQ(dialog.rowList(EnterLock)->currentText(), "On");
    EXPECT_EQ(dialog.rowList(SqMode)->currentText(), "CSQ");
    EXPECT_EQ(dialog.fipsBox(2)->text(), "--");

    // Store pads box 7's 77 and writes it to image slot 6 without using the port. Send then sets
    // EnterLock to 1 and FIPS code 7 on the scanner.
    dialog.fipsBox(7)->setText("77");
    QTest::mouseClick(dialog.findChild<QPushButton *>("store"), Qt::LeftButton);
    EXPECT_EQ(env.session.image.fipsCodes[6], "000077");
    dialog.rowList(EnterLock)->setCurrentIndex(1);
    sim->clearTranscript();
    QTest::mouseClick(dialog.sendButton(), Qt::LeftButton);
    dialog.waitIdle();
    EXPECT_EQ(sim->module<SimSetup>()->option(SimSetup::EnterLock), 1);
    EXPECT_EQ(sim->module<SimSetup>()->fips(7), "000077");

    // RESET typed and answered No: nothing goes out; Yes: "AC".
    sim->clearTranscript();
    // Pressing Return in the reset box triggers nothing. After a No the box is empty and nothing
    // went out, so RESET is typed again before the Yes that sends AC.
    QTest::keyClicks(dialog.resetBox(), "RESET");
    QTest::keyClick(dialog.resetBox(), Qt::Key_Return); // ignored
    env.prompter.answer(Prompter::No);
    QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
    dialog.waitIdle();
    EXPECT_TRUE(dialog.resetBox()->text().isEmpty());
    EXPECT_FALSE(commandsOf(*sim).contains("AC"));
    QTest::keyClicks(dialog.resetBox(), "RESET");
    env.prompter.answer(Prompter::Yes);
    QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
    dialog.waitIdle();
    EXPECT_EQ(commandsOf(*sim), QByteArrayList{"AC"});
    EXPECT_EQ(sim->module<SimSetup>()->fips(7), "");
}

// The UBC3300 dialog disables the whole FIPS frame, shows the dimmer rows and leaves Clone's list
// disabled.
TEST(GeneralParamsDialog, Ubc3300HasNoFipsFrame)
{
    TestEnv env;
    env.session.settings.flags = ModelFlags::fromModel(Model::UBC3300);
    auto sim = std::make_shared<ScannerSimulator>(Model::UBC3300);
    GeneralParamsDialog dialog(env.session, nullptr, std::make_unique<SimulatorLinePort>(sim, "test"));
    EXPECT_EQ(dialog.windowTitle(), "UBC3300 General parameters");
    EXPECT_FALSE(dialog.fipsFrame()->isEnabled());
    EXPECT_TRUE(dialog.rowList(DimmerLight)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.rowList(Clone)->isEnabled());
}

} // namespace
} // namespace korvel::test::generalparams_test
