// The connection doctor's checks with the system replaced by seams and scanners simulated in
// process, its dialog, and the communication setup's "Diagnose..." button.

#include "link/windows/comsetupdialog.h"
#include "link/setup/connectiondoctor.h"
#include "link/windows/doctordialog.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

using doctor::ConnectionDoctor;
using doctor::ProbeResult;

// This turns lines into their text form, so whole reports can be compared as string lists.
QStringList formatted(const QList<doctor::Line> &lines)
{
    QStringList out;
    for (const doctor::Line &l : lines)
        out << doctor::formatLine(l);
    return out;
}

TEST(Doctor, ClassifiesWhatAnsweredSi)
{
    struct Case
    {
        QByteArray reply;
        int baud;
        ProbeResult::Kind kind;
        bool echoed;
        std::optional<Model> model;
    };
    // An echo of the command alone, with or without LF, is an Echo with no model. An echo followed
    // by a scanner reply is a Scanner with echoed set, and bytes that are not text, ERR, or a
    // model at a speed it lacks are Unreadable.
    const Case cases[] = {
        {"", 19200, ProbeResult::Nothing, false, std::nullopt},
        {"SI BC796D\rSI BC796D\r", 19200, ProbeResult::Scanner, false, Model::BC796D},
        {"SI\r\nSI\r\n", 4800, ProbeResult::Echo, true, std::nullopt},
        {"SI\rSI\r", 4800, ProbeResult::Echo, true, std::nullopt}, // a loopback that drops LF
        {"SI\r\nSI BC785D\rSI\r\nSI BC785D\r", 9600, ProbeResult::Scanner, true, Model::BC785D},
        {"\xf0\x80\x1e", 4800, ProbeResult::Unreadable, false, std::nullopt},
        {"SI\r\n\xf8\x80", 4800, ProbeResult::Unreadable, true, std::nullopt},
        {"SI BC785D\r", 38400, ProbeResult::Unreadable, false, std::nullopt}, // the BC785D stops at 19200
        {"ERR\r", 19200, ProbeResult::Unreadable, false, std::nullopt},
    };
    for (const Case &c : cases) {
        // The reply is traced in hex because some replies hold bytes that would not print.
        SCOPED_TRACE(c.reply.toHex().constData());
        const ProbeResult r = doctor::classifyReply(c.reply, c.baud);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.echoed, c.echoed);
        EXPECT_EQ(r.model, c.model);
    }
}

// A USB adapter held by another program, with a BC785D behind it set to 9600 while the
// settings say a BC796D at 19200.
TEST(Doctor, LinesForAListedPortInOrder)
{
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    sim->setScannerBaud(9600);
    Settings settings;
    settings.device = QStringLiteral("/dev/ttyUSB0");
    settings.baud = 19200;
    settings.flags = ModelFlags::fromModel(Model::BC796D);
    // Each system lookup below is replaced by a lambda, so the run depends only on these answers
    // and the simulator.
    ConnectionDoctor doc(settings);
    doc.listPorts = [] {
        comsetup::SystemPort p;
        p.device = QStringLiteral("/dev/ttyUSB0");
        p.description = QStringLiteral("FT232R USB UART");
        p.usbId = QStringLiteral("0403:6001");
        return QList<comsetup::SystemPort>{p};
    };
    doc.driverOf = [](const QString &) { return QStringLiteral("ftdi_sio"); };
    doc.exists = [](const QString &) { return true; };
    doc.permission = [](const QString &) { return QString(); };
    // A holder gives a problem line, but the probes still run on the port.
    doc.holders = [](const QString &) { return QList<doctor::Holder>{{4242, QStringLiteral("minicom")}}; };
    // Every speed's probe opens the same simulator, which answers only at 9600.
    doc.makePort = [sim](const QString &d) { return std::make_unique<SimulatorLinePort>(sim, d); };
    QStringList streamed;
    doc.onLine = [&](const doctor::Line &l) { streamed << doctor::formatLine(l); };
    StopFlag stop;
    // run returns true here because a scanner answered, even though the report holds problems.
    ASSERT_TRUE(doc.run(QString(), stop));

    const QString d = QStringLiteral("/dev/ttyUSB0");
    const QStringList expected{
        "OK      ports: /dev/ttyUSB0 (FT232R USB UART, USB 0403:6001, driver ftdi_sio)",
        "OK      " + d + ": exists and you may open it",
        "PROBLEM " + d + ": held by minicom (PID 4242); close that program (or stop its service) and try again",
        "OK      " + d + " at 4800 baud: SI: no answer",
        "PROBLEM " + d + " at 9600 baud: SI: BC785D answered (\"SI BC785D\\rSI BC785D\\r\"), but com250.ini says "
                         "19200 baud; set 9600 baud in the communication setup",
        "OK      " + d + " at 19200 baud: SI: no answer",
        "OK      " + d + " at 38400 baud: SI: no answer",
        "OK      " + d + " at 57600 baud: SI: no answer",
        "PROBLEM scanner: BC785D answered on " + d + " at 9600 baud, but com250.ini says 19200 baud and the model "
                                                    "setting is BC796D; run AutoDetect in the communication setup and "
                                                    "press Ok (or korvel-cli detect --write)",
    };
    EXPECT_EQ(formatted(doc.lines()), expected);
    // onLine is called once for each line, in the same order as lines().
    EXPECT_EQ(streamed, expected);
    ASSERT_TRUE(doc.found());
    EXPECT_EQ(doc.found()->baud, 9600);
    // The probe that answered: "SI" twice, as AutoDetect asks.
    EXPECT_EQ(sim->commands(), (QVector<QByteArray>{"SI", "SI"}));
}

TEST(Doctor, EveryListedPortAndTheConfiguredOneWhenNoneIsNamed)
{
    Settings settings;
    settings.device = QStringLiteral("/dev/ttyS0");
    QStringList asked;
    ConnectionDoctor doc(settings);
    doc.listPorts = [] {
        comsetup::SystemPort a, b;
        a.device = QStringLiteral("/dev/ttyACM0");
        b.device = QStringLiteral("/dev/ttyS0");
        return QList<comsetup::SystemPort>{a, b};
    };
    doc.driverOf = [](const QString &) { return QString(); };
    // Every port reported absent, so each is named once, and the run finds no scanner.
    doc.exists = [&](const QString &d) {
        asked << d;
        return false;
    };
    StopFlag stop;
    EXPECT_FALSE(doc.run(QString(), stop));
    // The configured /dev/ttyS0 is also listed, so it is checked only once.
    EXPECT_EQ(asked, (QStringList{"/dev/ttyACM0", "/dev/ttyS0"})) << "the configured port is not asked twice";
    const QStringList lines = formatted(doc.lines());
    // An empty driver name is shown as "driver unknown".
    EXPECT_EQ(lines.first(), "OK      ports: /dev/ttyACM0 (driver unknown)");
    EXPECT_TRUE(lines.contains("PROBLEM /dev/ttyACM0: does not exist; plug in the cable or adapter, or choose a port "
                               "the system lists"));
    EXPECT_TRUE(lines.last().startsWith("PROBLEM scanner: no scanner answered"));

    // Nothing listed and nothing named: that is the problem.
    ConnectionDoctor none(settings);
    none.listPorts = [] { return QList<comsetup::SystemPort>{}; };
    none.exists = [](const QString &) { return false; };
    EXPECT_FALSE(none.run(QString(), stop));
    EXPECT_EQ(formatted(none.lines()).first(),
              "PROBLEM ports: the system lists no serial port; connect the cable or USB adapter and check that its "
              "driver loaded (dmesg)");

    // STOP ends the checks before any port.
    stop.request();
    ConnectionDoctor stopped(settings);
    stopped.listPorts = [] { return QList<comsetup::SystemPort>{}; };
    EXPECT_FALSE(stopped.run(QStringLiteral("/dev/ttyS0"), stop));
    EXPECT_EQ(formatted(stopped.lines()).last(), "PROBLEM stopped");
}

TEST(Doctor, DialogShowsTheLinesOfTheDemoScanner)
{
    TestEnv env;
    env.session.settings.device = QStringLiteral("demo:BC785D");
    env.session.settings.baud = 19200;
    env.session.settings.flags = ModelFlags::fromModel(Model::BC785D);
    DoctorDialog dialog(env.session, QStringLiteral("demo:BC785D"));
    // The prepare hook runs on the dialog's doctor before it starts, emptying the port list so
    // that only the demo device is checked.
    dialog.setPrepare([](ConnectionDoctor &d) { d.listPorts = [] { return QList<comsetup::SystemPort>{}; }; });
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.running(), 20000);
    // Lines can reach the view after running() turns false, so the test waits for them separately.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.shownLines().size() >= 8, 2000);
    const QStringList lines = dialog.shownLines();
    EXPECT_EQ(lines[0], "OK      ports: the system lists no serial port");
    EXPECT_EQ(lines[1], "OK      demo:BC785D: the built-in demo scanner");
    // Index 4 is the third probe: ports and the device come first, then 4800 and 9600, so this is
    // the 19200 line.
    EXPECT_EQ(lines[4], "OK      demo:BC785D at 19200 baud: SI: BC785D answered (\"SI BC785D\\rSI BC785D\\r\")");
    EXPECT_EQ(lines.last(), "OK      scanner: BC785D answered on demo:BC785D at 19200 baud; com250.ini and the model "
                            "setting agree");
    EXPECT_TRUE(dialog.scannerAnswered());
}

TEST(Doctor, DiagnoseButtonChecksThePortTheSetupShows)
{
    TestEnv env;
    ComSetupDialog setup(env.session);
    setup.show();
    setup.portOption(comsetup::OtherOption)->setChecked(true);
    setup.otherBox()->setText(QStringLiteral("demo:BC250D"));
    QString title;
    QStringList lines;
    // Diagnose opens the doctor as a modal dialog and the click blocks inside it. The checks are
    // therefore queued to run within that dialog's event loop, and they close it so that the click
    // returns.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *doctorDialog = dynamic_cast<DoctorDialog *>(d);
        if (!doctorDialog)
            return;
        title = doctorDialog->windowTitle();
        QTRY_VERIFY_WITH_TIMEOUT(!doctorDialog->running(), 20000);
        // A short wait lets lines still queued for the view arrive before they are read.
        QTest::qWait(50);
        lines = doctorDialog->shownLines();
        QTest::mouseClick(doctorDialog->findChild<QPushButton *>("doctorClose"), Qt::LeftButton);
    });
    QTest::mouseClick(setup.diagnoseButton(), Qt::LeftButton);
    // The title names the device typed in the other box, even though Ok was never pressed.
    EXPECT_EQ(title, "Diagnose demo:BC250D");
    EXPECT_TRUE(lines.contains("OK      demo:BC250D: the built-in demo scanner")) << qPrintable(lines.join('\n'));
    // Exactly one scanner summary line is expected, whichever speed the demo scanner answered at.
    EXPECT_TRUE(lines.filter(QRegularExpression("^(OK|PROBLEM) scanner: BC250D answered on demo:BC250D at ")).size() == 1)
        << qPrintable(lines.join('\n'));
}

} // namespace
} // namespace korvel::test
