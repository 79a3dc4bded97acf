// Communication setup: the port and speed rules of "Ok", the dialog's opening, model
// recognition, AutoDetect over simulated ports, the permission message, and the dialog
// driven offscreen.

#include "link/setup/comsetup.h"
#include "link/windows/comsetupdialog.h"
#include "link/port/seriallineport.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include "core/settingsfiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel::test::comsetup_test {
namespace {

using namespace comsetup;

Choice otherChoice(const QString &text, Model model, int baud)
{
    // This builds a Choice of the typed port option. speedIndex comes from the position of the
    // baud rate in speeds(), and is -1 when the rate is not listed.
    Choice c;
    c.portOption = OtherOption;
    c.otherText = text;
    c.model = model;
    c.speedIndex = speeds().indexOf(baud);
    return c;
}

TEST(ComSetup, OkClampsThePortAndCorrectsTheSpeed)
{
    struct Case
    {
        // This is the text typed in the other-port box.
        QString other;
        Model model;
        int baud;
        QStringList file;     // com250.ini as written
        QStringList messages; // shown before
    };
    const QString slow = slowModelMessage();
    const QString ubc = ubc3300SpeedMessage();
    // The numeric port is kept between 1 and 19: "25" becomes 19, and "0" or empty becomes 1. A
    // speed the model cannot use becomes 19200 and shows a message, with the UBC3300 getting its
    // own message.
    const Case cases[] = {
        {"25", Model::BC785D, 19200, {"[com]", "port=19", "baud=19200", "usbc=0"}, {}},
        {"0", Model::BC785D, 19200, {"[com]", "port=1", "baud=19200", "usbc=0"}, {}},
        {"", Model::BC250D, 9600, {"[com]", "port=1", "baud=9600", "usbc=0"}, {}},
        {"12", Model::BC785D, 57600, {"[com]", "port=12", "baud=19200", "usbc=0"}, {slow}},
        {"3", Model::BC250D, 38400, {"[com]", "port=3", "baud=19200", "usbc=0"}, {slow}},
        {"3", Model::UBC3300, 38400, {"[com]", "port=3", "baud=19200", "usbc=0"}, {ubc}},
        {"9", Model::BC796D, 57600, {"[com]", "port=9", "baud=57600", "usbc=0"}, {}},
        {"9", Model::BC296D, 38400, {"[com]", "port=9", "baud=38400", "usbc=0"}, {}},
        // Linux device names: COM n stays a number; anything else is kept as device=.
        {"/dev/ttyS3", Model::BC785D, 19200, {"[com]", "port=4", "baud=19200", "usbc=0"}, {}},
        {"/dev/ttyUSB0", Model::BC785D, 19200, {"[com]", "port=2", "baud=19200", "usbc=0", "device=/dev/ttyUSB0"}, {}},
        {"demo:BC796D", Model::BC796D, 9600, {"[com]", "port=2", "baud=9600", "usbc=0", "device=demo:BC796D"}, {}},
    };
    for (const Case &c : cases) {
        TestEnv env;
        // The port is preset to 2 so that the device= rows show the earlier number kept.
        env.session.settings.port = 2;
        ASSERT_TRUE(applyOk(otherChoice(c.other, c.model, c.baud), env.session.settings, env.session.paths,
                            env.prompter));
        // The file uses CRLF line ends. Empty pieces are dropped so that only the lines themselves
        // are compared.
        EXPECT_EQ(env.readHomeFile("com250.ini").split("\r\n", Qt::SkipEmptyParts), c.file) << qPrintable(c.other);
        EXPECT_EQ(env.prompter.texts(), c.messages) << qPrintable(c.other);
        EXPECT_EQ(env.session.settings.flags.model(), c.model);
    }
}

TEST(ComSetup, OkSetsFlagsDelaysAndTheUbc3300BandPlan)
{
    TestEnv env;
    Settings &s = env.session.settings;
    s.flags = ModelFlags::fromModel(Model::BC785D);
    s.bandplan = 1;
    Choice c;
    // Port option 4 is saved as port 5, one more than the option's index.
    c.portOption = 4;
    c.usb = true;
    c.model = Model::UBC3300;
    ASSERT_TRUE(applyOk(c, s, env.session.paths, env.prompter));
    // One rule for the UBC3300, chosen or detected: x96 1, ubc33 1, family 0.
    EXPECT_EQ(s.flags.ubc33, 1);
    EXPECT_EQ(s.flags.x96, 1);
    EXPECT_EQ(s.flags.bc785d, 0);
    // Choosing the UBC3300 forces band plan 3. The USB box sets usbc=1 and the delays 200, 200,
    // 400.
    EXPECT_EQ(s.bandplan, 3);
    EXPECT_EQ(s.port, 5);
    EXPECT_EQ(s.usbc, 1);
    EXPECT_EQ((std::array{s.delay1, s.delay2, s.delay3}), (std::array{200, 200, 400}));

    // Unticking the USB box brings the normal delays back; the band plan stays the user's.
    s.bandplan = 5;
    c.usb = false;
    // A second Ok with the same model on the same settings shows that only the USB delays and usbc
    // follow the box.
    ASSERT_TRUE(applyOk(c, s, env.session.paths, env.prompter));
    EXPECT_EQ((std::array{s.delay1, s.delay2, s.delay3}), (std::array{100, 200, 400}));
    EXPECT_EQ(s.bandplan, 5);
    EXPECT_EQ(s.usbc, 0);
}

TEST(ComSetup, OpeningSelectsPortModelAndSpeed)
{
    struct Case
    {
        int port;
        QString device;
        Model model;
        int baud;
        int option;
        QString other;
        int speed;
    };
    // Port 3 opens as option 2, and port 12, which has no option of its own, opens as the other
    // box with "12". /dev/ttyS5 opens as option 5, like COM6, while /dev/ttyACM0 goes to the other
    // box as typed.
    const Case cases[] = {
        {3, "", Model::BC785D, 9600, 2, "", 9600},
        {12, "", Model::BC296D, 57600, OtherOption, "12", 57600},
        // A speed the model cannot use opens as 19200.
        {1, "", Model::BC250D, 38400, 0, "", 19200},
        {1, "", Model::UBC3300, 57600, 0, "", 19200},
        {1, "/dev/ttyS5", Model::BC796D, 19200, 5, "", 19200},
        {1, "/dev/ttyACM0", Model::BC796D, 4800, OtherOption, "/dev/ttyACM0", 4800},
    };
    for (const Case &c : cases) {
        Settings s;
        s.port = c.port;
        s.device = c.device;
        s.flags = ModelFlags::fromModel(c.model);
        s.baud = c.baud;
        const Choice ch = opening(s);
        EXPECT_EQ(ch.portOption, c.option) << c.port << qPrintable(c.device);
        EXPECT_EQ(ch.otherText, c.other);
        EXPECT_EQ(ch.model, c.model);
        // QList::value yields 0 for an index outside the list, so a missing speed would fail this
        // check rather than crash.
        EXPECT_EQ(speeds().value(ch.speedIndex), c.speed);
    }
}

TEST(ComSetup, RecognisesModelsByTheirNumbers)
{
    struct Case
    {
        const char *reply;
        int baud;
        std::optional<Model> model;
    };
    // A doubled SI reply still counts. A reply from a model at a speed it cannot use, ERR, or
    // silence gives no model.
    const Case cases[] = {
        {"SI BC250D\rSI BC250D\r", 19200, Model::BC250D},
        {"SI BC785D\r", 4800, Model::BC785D},
        {"SI BC296D\r", 57600, Model::BC296D},
        {"SI BC796D\r", 38400, Model::BC796D},
        {"SI UBC3300\r", 9600, Model::UBC3300},
        // At the fast speeds only the x96 models count.
        {"SI BC785D\r", 38400, std::nullopt},
        {"SI UBC3300\r", 57600, std::nullopt},
        {"ERR\r", 19200, std::nullopt},
        {"", 19200, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(recogniseModel(c.reply, c.baud), c.model) << c.reply << c.baud;
}

// One line with a scanner behind it that answers at each of the given speeds (a scanner per
// speed, each set to its speed and deaf to the others).
class MultiSpeedPort : public LinePort
{
public:
    // One simulator is made for each rate, each set to answer only at its own rate. Each gets its
    // own line port, so at any opening speed at most the matching one replies.
    MultiSpeedPort(Model model, std::initializer_list<int> bauds)
    {
        for (int b : bauds) {
            auto sim = std::make_shared<ScannerSimulator>(model);
            sim->setScannerBaud(b);
            m_ports.push_back(std::make_unique<SimulatorLinePort>(sim, QStringLiteral("multi")));
        }
    }
    // Every inner port opens at the same requested speed. The result is true whatever the inner
    // ports report.
    bool open(int baud) override
    {
        for (auto &p : m_ports)
            p->open(baud);
        return true;
    }
    void close() override
    {
        for (auto &p : m_ports)
            p->close();
    }
    // This answers for the first inner port only, so the list of rates must not be empty.
    bool isOpen() const override { return m_ports.front()->isOpen(); }
    QString portName() const override { return QStringLiteral("multi"); }
    QString errorString() const override { return {}; }
    // Every command goes to every simulator, and readAll joins whatever replies came back.
    void write(const QByteArray &bytes) override
    {
        for (auto &p : m_ports)
            p->write(bytes);
    }
    QByteArray readAll() override
    {
        QByteArray out;
        for (auto &p : m_ports)
            out += p->readAll();
        return out;
    }
    bool waitForReadyRead(int timeoutMs) override
    {
        // The full timeout always passes before the inner ports are polled with no wait, so each
        // wait costs timeoutMs even when a reply is already there.
        QThread::msleep(timeoutMs);
        for (auto &p : m_ports)
            if (p->waitForReadyRead(0))
                return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<SimulatorLinePort>> m_ports;
};

TEST(AutoDetect, TheLastSpeedThatAnswersWins)
{
    // Only "bc296" gets the two-speed scanner. The other name gets a real serial port on a path
    // that does not exist.
    AutoDetect detector([](const QString &device) -> std::unique_ptr<LinePort> {
        if (device == QLatin1String("bc296"))
            return std::make_unique<MultiSpeedPort>(Model::BC296D, std::initializer_list<int>{9600, 38400});
        return std::make_unique<SerialLinePort>(device);
    });
    QStringList seen;
    detector.onProgress = [&seen](const QString &d, int baud, int, int) { seen << d + ' ' + QString::number(baud); };
    StopFlag stop;
    const Report r = detector.run({"/nonexistent/ttyS0", "bc296"}, stop);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.found->device, "bc296");
    EXPECT_EQ(r.found->baud, 38400);
    EXPECT_EQ(r.found->model, Model::BC296D);
    EXPECT_EQ(r.present, QStringList{"bc296"}); // the absent port is skipped before any probe
    // The scanner answers at 9600 and at 38400, and all five speeds are still probed. Detection
    // does not stop at the first answer, and the later 38400 is the one reported.
    EXPECT_EQ(seen, (QStringList{"bc296 4800", "bc296 9600", "bc296 19200", "bc296 38400", "bc296 57600"}));
    EXPECT_TRUE(r.denied.isEmpty());
}

// A demo scanner always answers: AutoDetect never asks one, so it cannot pass for the user's
// scanner, whether a real port answers or not.
TEST(AutoDetect, DemoScannersAreNeverProbed)
{
    auto real = std::make_shared<ScannerSimulator>(Model::BC785D);
    // The real scanner answers only at 4800, the first speed probed.
    real->setScannerBaud(4800);
    QStringList made;
    AutoDetect detector([real, &made](const QString &device) -> std::unique_ptr<LinePort> {
        made << device;
        if (device == QLatin1String("real"))
            return std::make_unique<SimulatorLinePort>(real, device);
        // Any other name would get a BC796D simulator that answers. The factory is never called
        // for a demo name, so this branch is never used.
        return std::make_unique<SimulatorLinePort>(std::make_shared<ScannerSimulator>(Model::BC796D), device);
    });
    StopFlag stop;
    Report r = detector.run({"real", "demo:BC796D"}, stop);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.found->device, "real");
    EXPECT_EQ(r.found->baud, 4800);
    // Only the real port produced a hit, and the demo name is not even counted as present.
    EXPECT_EQ(r.hits.size(), 1);
    EXPECT_EQ(r.present, QStringList{"real"});

    // With the real scanner silent, a demo probe would be the only answer. The second run shows
    // none happens, and the upper-case "DEMO:" shows the prefix match ignores case.
    real->goSilent();
    made.clear();
    r = detector.run({"real", "DEMO:BC796D"}, stop);
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.hits.isEmpty());
    EXPECT_FALSE(made.join(' ').contains("demo", Qt::CaseInsensitive)) << qPrintable(made.join(' '));
}

TEST(AutoDetect, StopCancelsBetweenProbes)
{
    AutoDetect detector([](const QString &d) -> std::unique_ptr<LinePort> {
        return std::make_unique<SimulatorLinePort>(std::make_shared<ScannerSimulator>(Model::BC250D), d);
    });
    StopFlag stop;
    int probes = 0;
    // Stop is requested from inside the second progress callback. The run must check the flag
    // before starting any further probe, so the count stays at 2.
    detector.onProgress = [&](const QString &, int, int, int) {
        if (++probes == 2)
            stop.request();
    };
    const Report r = detector.run({"a", "b"}, stop);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(probes, 2);
    EXPECT_FALSE(r.found);
}

TEST(AutoDetect, PermissionDeniedNamesTheOwningGroup)
{
    // Root opens anything, so the check runs in a child that drops to an ordinary user, on a
    // device file of the group dialout without access for others.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString device = dir.filePath("ttyUSB7");
    {
        QFile f(device);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const group *dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    const QByteArray path = QFile::encodeName(device);
    // Setting the owner to root and the group to dialout needs root, so this test assumes it runs
    // as root.
    ASSERT_EQ(::chown(path.constData(), 0, dialout->gr_gid), 0);
    // Mode 0660 gives owner and group access and none to others, so an ordinary user outside
    // dialout is denied.
    ASSERT_EQ(::chmod(path.constData(), 0660), 0);

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // Supplementary groups and the group are dropped before the user id, because after setuid
        // the process can no longer change its groups. Exit code 3 marks a failed drop.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const QByteArray text = permissionProblem(device).toUtf8();
        // The message goes back to the parent through the pipe. Exit code 4 marks a short write,
        // and _exit avoids running the parent's atexit handlers in the child.
        const ssize_t n = ::write(fds[1], text.constData(), size_t(text.size()));
        ::_exit(n == text.size() ? 0 : 4);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        got.append(buf, int(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // The child must have run permissionProblem and written the whole message; otherwise the text
    // comparison below would mean nothing.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(QString::fromUtf8(got), permissionDeniedMessage(device, "dialout"));
    EXPECT_TRUE(QString::fromUtf8(got).contains("sudo usermod -aG dialout $USER"));

    // Root itself has no problem with the device, and an absent device is no permission case.
    EXPECT_EQ(permissionProblem(device), QString());
    EXPECT_EQ(permissionProblem(dir.filePath("absent")), QString());
}

TEST(AutoDetect, ReportsDeniedPortsInsteadOfSkippingThemSilently)
{
    AutoDetect detector([](const QString &d) -> std::unique_ptr<LinePort> {
        return std::make_unique<SerialLinePort>(d);
    });
    // This stub denies any name ending in "1", so only the second of the two absent paths is
    // reported.
    detector.setPermissionCheck([](const QString &d) {
        return d.endsWith("1") ? permissionDeniedMessage(d, "uucp") : QString();
    });
    StopFlag stop;
    const Report r = detector.run({"/nonexistent/tty0", "/nonexistent/tty1"}, stop);
    EXPECT_FALSE(r.found);
    // Only the denied port appears in denied; the absent one is left out.
    EXPECT_EQ(r.denied, QStringList{permissionDeniedMessage("/nonexistent/tty1", "uucp")});
}

// ------------------------------------------------------------------------------- the dialog

TEST(ComSetupDialog, AutoDetectFindsTheScannerOnARealPortAndOkWritesIt)
{
    TestEnv env;
    env.session.settings.flags = ModelFlags::fromModel(Model::BC250D);
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    sim->setScannerBaud(9600);
    ComSetupDialog dialog(env.session);
    // The dialog probes only these sources: a path that does not exist, and a simulated BC785D set
    // to 9600.
    dialog.setDetectSources({"/nonexistent/ttyS0", "/dev/ttyUSB3"}, [sim](const QString &d) -> std::unique_ptr<LinePort> {
        if (d == QLatin1String("/dev/ttyUSB3"))
            return std::make_unique<SimulatorLinePort>(sim, d);
        return std::make_unique<SerialLinePort>(d);
    });
    EXPECT_FALSE(dialog.okButton()->isEnabled()); // until a port option is chosen
    QSignalSpy finished(&dialog, &ComSetupDialog::detectFinished);
    QTest::mouseClick(dialog.autoDetectButton(), Qt::LeftButton);
    // Detection is still running right after the click, so it runs without blocking the dialog.
    // The spy waits for its end for up to 20 seconds.
    EXPECT_TRUE(dialog.detecting());
    ASSERT_TRUE(finished.wait(20000));
    const QStringList texts = env.prompter.texts();
    // Three messages are shown: the intro, the finding with model, device and speed, and the
    // performance hint.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], autoDetectIntro());
    EXPECT_EQ(texts[1], detectedMessage() + "\r\nBC785D on /dev/ttyUSB3 at 9600 baud");
    EXPECT_EQ(texts[2], bestPerformanceMessage());
    EXPECT_TRUE(dialog.portOption(OtherOption)->isChecked());
    EXPECT_EQ(dialog.otherBox()->text(), "/dev/ttyUSB3");
    EXPECT_TRUE(dialog.modelOption(1)->isChecked()); // BC785D
    EXPECT_EQ(dialog.speedList()->currentText(), "9600");
    // Nothing is written before Ok.
    EXPECT_FALSE(QFile::exists(env.home("com250.ini")));
    EXPECT_EQ(env.session.settings.flags.model(), Model::BC250D);

    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // On Ok, the detected device is written as device= next to port=1, and the model in the
    // settings changes only now.
    EXPECT_EQ(env.readHomeFile("com250.ini").split("\r\n", Qt::SkipEmptyParts),
              (QStringList{"[com]", "port=1", "baud=9600", "usbc=0", "device=/dev/ttyUSB3"}));
    EXPECT_EQ(env.session.settings.flags.model(), Model::BC785D);
    EXPECT_EQ(env.session.settings.portName(), "/dev/ttyUSB3");
}

// With no scanner on any of the ports the window asks by itself, AutoDetect says so, names
// the demo scanners of the port list, and keeps the port, speed and model: the demo scanner of
// the chosen model never answers for the user's scanner.
TEST(ComSetupDialog, NothingFoundKeepsTheSelectionAndSaysSo)
{
    TestEnv env;
    // Port 3 corresponds to option 2, and model option 3 is the BC796D, so the checks below show
    // that the earlier selection survives.
    env.session.settings.port = 3;
    env.session.settings.flags = ModelFlags::fromModel(Model::BC796D);
    env.session.settings.baud = 38400;
    ComSetupDialog dialog(env.session);
    QSignalSpy finished(&dialog, &ComSetupDialog::detectFinished);
    dialog.autoDetect();
    // No sources are set here, so the dialog's own port list is probed. The longer wait allows for
    // every port and speed.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(env.prompter.texts().last(), notDetectedMessage() + "\r\n" + demoHintLine());
    EXPECT_TRUE(dialog.portOption(2)->isChecked());
    EXPECT_TRUE(dialog.modelOption(3)->isChecked());
    EXPECT_EQ(dialog.speedList()->currentText(), "38400");
    EXPECT_EQ(dialog.otherBox()->text(), "");
    EXPECT_FALSE(QFile::exists(env.home("com250.ini")));
}

TEST(ComSetupDialog, TypedPortNumberIsClampedOnOk)
{
    TestEnv env;
    ComSetupDialog dialog(env.session);
    dialog.otherBox()->setFocus();
    QTest::keyClicks(dialog.otherBox(), "25");
    // Typing selects the other option and enables Ok. Return alone does not press Ok, which is
    // done explicitly below.
    QTest::keyClick(dialog.otherBox(), Qt::Key_Return); // ignored: the dialog stays open
    EXPECT_TRUE(dialog.portOption(OtherOption)->isChecked());
    ASSERT_TRUE(dialog.okButton()->isEnabled());
    dialog.modelOption(1)->click();      // BC785D
    // Index 4 is 57600, too fast for a BC785D, so Ok shows the slow-model message and writes
    // 19200, and the port 25 is written as 19.
    dialog.speedList()->setCurrentIndex(4); // 57600
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(env.prompter.texts(), QStringList{slowModelMessage()});
    EXPECT_EQ(env.readHomeFile("com250.ini").split("\r\n", Qt::SkipEmptyParts),
              (QStringList{"[com]", "port=19", "baud=19200", "usbc=0"}));
}

TEST(ComSetupDialog, CancelChangesNothing)
{
    TestEnv env;
    const Settings before = env.session.settings;
    ComSetupDialog dialog(env.session);
    // Port option 5 and model option 0 are clicked before Cancel, so a leak into the settings or
    // the file would show.
    dialog.portOption(5)->click();
    dialog.modelOption(0)->click();
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(env.home("com250.ini")));
    EXPECT_EQ(env.session.settings.port, before.port);
    EXPECT_EQ(env.session.settings.flags.model(), before.flags.model());
}

} // namespace
} // namespace korvel::test::comsetup_test
