// The transfer dialog driven through its real widgets against the demo scanner.

#include "link/windows/transferdialog.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Each test takes the demo scanner of the BC796D (no other test uses it) and resets it.
std::shared_ptr<ScannerSimulator> freshScanner()
{
    // The transcript, stored channels and fault rules are all reset before any test programs its
    // own channels, because later checks read sim->commands() and the channel contents directly
    // and would otherwise see leftovers.
    auto sim = demoScanner(Model::BC796D);
    sim->clearFaults();
    sim->speakAgain();
    sim->clearMemory();
    sim->clearTranscript();
    return sim;
}

// Holds a TestEnv session set up for the demo device and a dialog built on it. Because the
// dialog's constructor reads the session settings, a test that changes settings after the fixture
// exists must rebuild the dialog, as the send-report and delay tests do.
struct DialogFixture
{
    // The default device string selects the simulator. A path that names no port makes the
    // dialog's opening fail, which the unavailable-port test relies on.
    explicit DialogFixture(TransferMode mode, const QString &device = QStringLiteral("demo:BC796D"))
    {
        env.session.settings.device = device;
        // 25 is used because the constructor raises any smaller delay1 to 25, as the last test
        // shows, so this value reaches the dialog unchanged.
        env.session.settings.delay1 = 25;
        env.session.settings.flags = ModelFlags::fromModel(Model::BC796D);
        // env and memory are declared before dialog, so they are built first and destroyed after
        // it; the dialog receives both in its constructor.
        dialog = std::make_unique<TransferDialog>(env.session, mode, memory);
    }
    // Looks a widget up by its object name through Qt's findChild, which gives null when no child
    // of that type and name exists.
    template <typename T> T *child(const char *name) { return dialog->findChild<T *>(QLatin1String(name)); }
    // Showing the dialog starts a job that opens the port and reads the bank names, as the first
    // test's checks on Combo1 and namesReadOk show. The widgets reflect the scanner only after
    // that job ends.
    void showAndWaitForOpening()
    {
        dialog->show();
        waitJob();
    }
    // Polls at most 400 times with 25 ms waits, about ten seconds, and QTest::qWait keeps the
    // event loop running so the job's results arrive. A job still running after that does not hang
    // the test; the assertions that follow then fail.
    void waitJob()
    {
        for (int i = 0; i < 400 && dialog->jobRunning(); ++i)
            QTest::qWait(25);
    }
    TestEnv env;
    LinkMemory memory;
    std::unique_ptr<TransferDialog> dialog;
};

TEST(TransferDialog, ChannelRangeReadThroughTheWidgets)
{
    // Channel 7 of bank 0 gets a tag and bank 0 gets a name, so both channel reading and bank-name
    // reading can be checked afterwards.
    auto sim = freshScanner();
    SimChannel c;
    c.frequency = 1554750;
    c.tag = "NLEEC";
    sim->setChannel(7, c);
    sim->setBankName(0, "Police");
    DialogFixture f(TransferMode::Read);
    f.showAndWaitForOpening();
    EXPECT_EQ(f.dialog->windowTitle(), "Read Data");
    EXPECT_TRUE(f.dialog->namesReadOk());
    // The first combo entry ends with the simulator's bank name, which proves the names were read
    // while the dialog opened.
    EXPECT_TRUE(f.child<QComboBox>("Combo1")->itemText(0).endsWith(" / Police"));
    // transferOpen stays true while the dialog holds the port. After the read finishes it must be
    // false again, as checked at the end.
    EXPECT_TRUE(f.env.session.transferOpen);

    // With Option3D2_2 picked, Text10_0 and Text10_1 bound the channels. "12x" and "5" are typed
    // in reverse order with a stray letter, and after the run the fields read 5 and 12, so the
    // dialog drops the letter and puts the bounds in order.
    QTest::mouseClick(f.child<QRadioButton>("Option3D2_2"), Qt::LeftButton);
    f.child<QLineEdit>("Text10_0")->clear();
    QTest::keyClicks(f.child<QLineEdit>("Text10_0"), "12x");
    f.child<QLineEdit>("Text10_1")->clear();
    QTest::keyClicks(f.child<QLineEdit>("Text10_1"), "5");
    QTest::mouseClick(f.child<QPushButton>("command1"), Qt::LeftButton);
    f.waitJob();

    EXPECT_EQ(f.child<QLineEdit>("Text10_0")->text(), "5");
    EXPECT_EQ(f.child<QLineEdit>("Text10_1")->text(), "12");
    EXPECT_FALSE(f.dialog->isVisible()); // a finished read closes the dialog
    EXPECT_EQ(f.dialog->result(), QDialog::Accepted);
    // Channel 7 lies within 5..12, so its tag reaches the session image. Channel 12 was never
    // programmed in the simulator and comes back as an all-zero frequency.
    EXPECT_EQ(f.env.session.image.at(0, 7, Tag), "NLEEC");
    EXPECT_EQ(f.env.session.image.at(0, 12, Frequency), "0000.0000");
    EXPECT_FALSE(f.env.session.transferOpen);
    // The transcript holds MA005 but not MA004, so the read began exactly at the corrected lower
    // bound 5.
    EXPECT_TRUE(sim->commands().contains("MA005"));
    EXPECT_FALSE(sim->commands().contains("MA004"));
}

TEST(TransferDialog, StopKeepsTheReadChannelsAndGivesTheOptionsBack)
{
    auto sim = freshScanner();
    // Each channel n gets frequency 1550000 + n. Channel 1 later reads "0155.0001", so one unit
    // here is 100 Hz: 1550001 becomes 155.0001 MHz.
    for (int n = 1; n <= 30; ++n) {
        SimChannel c;
        c.frequency = 1550000 + n;
        c.tag = "Ch";
        sim->setChannel(n, c);
    }
    DialogFixture f(TransferMode::Read);
    // Bank 5 holds a frequency before opening. The check near the end shows that picking
    // Option3D2_0 wipes it, even though the read is stopped long before bank 5.
    f.env.session.image.at(5, 1, Frequency) = QStringLiteral("0150.0000");
    f.showAndWaitForOpening();
    QTest::mouseClick(f.child<QRadioButton>("Option3D2_0"), Qt::LeftButton);
    QTest::mouseClick(f.child<QPushButton>("command1"), Qt::LeftButton);
    // Waits, for at most about four seconds, until the simulator has seen MA003. The read is then
    // under way but still early, and the options frame must already be disabled.
    for (int i = 0; i < 400 && !sim->commands().contains("MA003"); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(f.child<QWidget>("Frame3D6")->isEnabled());
    // command3d1 stops the running read. Unlike a finished read, a stop leaves the dialog open and
    // enables the options again.
    QTest::mouseClick(f.child<QPushButton>("command3d1"), Qt::LeftButton);
    f.waitJob();

    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(f.dialog->lastOutcome(), Outcome::Stopped);
    EXPECT_TRUE(f.child<QWidget>("Frame3D6")->isEnabled());
    // Channels read before the stop stay in the image, while MA030 never reaching the simulator
    // shows the stop took effect before the last channel.
    EXPECT_EQ(f.env.session.image.at(0, 1, Frequency), "0155.0001");
    EXPECT_EQ(f.env.session.image.at(0, 2, Tag), "Ch");
    EXPECT_EQ(f.env.session.image.at(5, 1, Frequency), "Empty"); // All Banks cleared it, never read
    EXPECT_FALSE(sim->commands().contains("MA030"));
    // Rejecting the dialog releases the port, which turns transferOpen back to false.
    f.dialog->reject();
    EXPECT_FALSE(f.env.session.transferOpen);
}

TEST(TransferDialog, UnavailablePortIsReportedOnceAndTheDialogStaysUsable)
{
    // The nonexistent path makes the opening job fail quickly, so showAndWaitForOpening returns
    // without reaching any scanner.
    DialogFixture f(TransferMode::Send, QStringLiteral("/dev/korvel-no-such-port"));
    f.showAndWaitForOpening();
    // Comparing against a one-element list proves the failure is reported exactly once. The dialog
    // then keeps the options and sendButton usable but disables command1 and hides Check3D5.
    EXPECT_EQ(f.env.prompter.texts(),
              QStringList({"The selected comport is already in use or not available in your system!"}));
    EXPECT_TRUE(f.child<QWidget>("Frame3D6")->isEnabled());
    EXPECT_FALSE(f.child<QPushButton>("command1")->isEnabled());
    EXPECT_TRUE(f.child<QPushButton>("sendButton")->isEnabled());
    EXPECT_FALSE(f.child<QCheckBox>("Check3D5")->isVisible());
    f.dialog->reject();
}

// A send with "Verify after sending" ticked reads the channels back; what the scanner did not
// keep goes into the report: its summary in the status box, and a box listing the failures.
TEST(TransferDialog, SendReportShowsFailuresInTheStatusAndInABox)
{
    auto sim = freshScanner();
    // A Forget rule makes the simulator drop the first command matching this text, once. Per the
    // expected report, this leaves channel 2's tag empty on read-back.
    FaultRule forget;
    forget.kind = FaultRule::Forget;
    forget.match = "TA C 002";
    forget.times = 1;
    sim->addFault(forget);
    DialogFixture f(TransferMode::Send);
    // expert is set after the fixture built its dialog, so the dialog is rebuilt on the next line.
    // The rebuilt dialog is the one whose verifyAfterSend box must be visible.
    f.env.session.settings.expert = 1;
    for (int c = 1; c <= 2; ++c) {
        // For c = 1 and 2 the frequencies are "0155.1000" and "0155.2000", with tags "Ch 1" and
        // "Ch 2".
        f.env.session.image.at(0, c, Frequency) = QStringLiteral("0155.%1000").arg(c);
        f.env.session.image.at(0, c, Tag) = QStringLiteral("Ch %1").arg(c);
    }
    f.dialog = std::make_unique<TransferDialog>(f.env.session, TransferMode::Send, f.memory);
    f.showAndWaitForOpening();
    auto *verify = f.child<QCheckBox>("verifyAfterSend");
    ASSERT_TRUE(verify->isVisible());
    EXPECT_FALSE(verify->isChecked()); // off by default
    verify->setChecked(true);
    QTest::mouseClick(f.child<QRadioButton>("Option3D2_2"), Qt::LeftButton);
    f.child<QLineEdit>("Text10_0")->setText("1");
    f.child<QLineEdit>("Text10_1")->setText("2");
    QTest::mouseClick(f.child<QPushButton>("sendButton"), Qt::LeftButton);
    f.waitJob();

    EXPECT_EQ(f.dialog->lastOutcome(), Outcome::Done);
    // The status box carries only the summary line. The box shown to the user adds one line per
    // failure after a CRLF, naming the channel, the field, what was read back and what was sent.
    EXPECT_EQ(f.child<QLineEdit>("Text3")->text(), "Send: 1 channels went through; 1 failed.");
    ASSERT_FALSE(f.env.prompter.shown.isEmpty());
    EXPECT_EQ(f.env.prompter.shown.last().title, "Transfer report");
    EXPECT_EQ(f.env.prompter.shown.last().text, "Send: 1 channels went through; 1 failed.\r\n"
                                                "channel 2: verify: tag reads back '', sent 'Ch 2'");
    EXPECT_EQ(f.dialog->lastReport().failed(TransferReport::Channels), 1);
    // A screenshot is saved only when KORVEL_SCREENSHOTS names a directory. Otherwise the test
    // writes nothing.
    if (!qEnvironmentVariableIsEmpty("KORVEL_SCREENSHOTS"))
        f.dialog->grab().save(qEnvironmentVariable("KORVEL_SCREENSHOTS") + "/senddialog.png");
}

// A clean read tells in the status box how many channels went through, and that they came from
// the built-in demo scanner, and shows no box.
TEST(TransferDialog, CleanReadShowsNoReportBox)
{
    auto sim = freshScanner();
    DialogFixture f(TransferMode::Read);
    f.showAndWaitForOpening();
    // Messages from opening are dropped here, so the final isEmpty check covers only the read.
    f.env.prompter.shown.clear();
    QTest::mouseClick(f.child<QRadioButton>("Option3D2_2"), Qt::LeftButton);
    f.child<QLineEdit>("Text10_0")->setText("1");
    f.child<QLineEdit>("Text10_1")->setText("3");
    QTest::mouseClick(f.child<QPushButton>("command1"), Qt::LeftButton);
    f.waitJob();
    // The summary names the demo scanner as the source and counts the three channels of the range
    // 1..3.
    EXPECT_EQ(f.dialog->lastReport().summary(), "Read from the built-in demo scanner BC796D: 3 channels went through.");
    EXPECT_EQ(f.child<QLineEdit>("Text3")->text(), f.dialog->lastReport().summary());
    EXPECT_TRUE(f.env.prompter.shown.isEmpty());
}

TEST(TransferDialog, BankListMarksBanksWithoutData)
{
    MemoryImage im;
    // Every channel starts cleared, so only the two frequencies set below can count as data.
    im.clearAllChannels();
    // Bank 0 has a frequency in its last channel, so it is not marked. Bank 9's only entry is the
    // all-zero frequency, which the list treats as no data and marks "  -  EMPTY".
    im.at(0, 100, Frequency) = QStringLiteral("0162.5500");
    im.at(9, 1, Frequency) = QStringLiteral("0000.0000");
    im.bankTags[0] = QStringLiteral("Police");
    im.bankTags[9] = QStringLiteral("Air");
    const QStringList items = TransferDialog::sendBankItems(im);
    ASSERT_EQ(items.size(), 10);
    // Each item is the one-based bank number, an optional empty marker, the bank's channel range
    // and its tag. Bank index 9 covers channels 9*100+1 = 901 to 1000.
    EXPECT_EQ(items[0], "1  / 1 - 100 / Police");
    EXPECT_EQ(items[9], "10  -  EMPTY / 901 - 1000 / Air");
}

// Before the bank names are read the list names the banks' channels; afterwards it adds the
// scanner's names.
TEST(TransferDialog, ReadBankListNamesTheScannersBanksOnceRead)
{
    ScannerInfo scanner;
    scanner.names[0] = QStringLiteral("Police");
    scanner.names[4] = QStringLiteral("_");
    struct Case
    {
        const ScannerInfo *names;
        int bank;
        QString item;
    };
    // A null ScannerInfo means the names are not read yet, so items have no third part. Once they
    // are read, an unset name still adds " / " with nothing after it, and "_" is shown as it
    // stands.
    const Case cases[] = {{nullptr, 0, "1 / 1 - 100"},
                          {nullptr, 9, "10 / 901 - 1000"},
                          {&scanner, 0, "1 / 1 - 100 / Police"},
                          {&scanner, 4, "5 / 401 - 500 / _"},
                          {&scanner, 9, "10 / 901 - 1000 / "}};
    for (const Case &c : cases) {
        const QStringList items = TransferDialog::readBankItems(c.names);
        ASSERT_EQ(items.size(), 10);
        EXPECT_EQ(items[c.bank], c.item);
    }
}

TEST(TransferDialog, DelayBelowTwentyFiveIsRaised)
{
    DialogFixture f(TransferMode::Read);
    // The first dialog is destroyed before the setting changes, so the new one is constructed with
    // delay1 = 10.
    f.dialog.reset();
    f.env.session.settings.delay1 = 10;
    f.dialog = std::make_unique<TransferDialog>(f.env.session, TransferMode::Read, f.memory);
    // The constructor raises the delay both in its Text6 field and in the session settings, so the
    // raised value outlives the dialog.
    EXPECT_EQ(f.child<QLineEdit>("Text6")->text(), "25");
    EXPECT_EQ(f.env.session.settings.delay1, 25);
}

} // namespace
} // namespace korvel::test
