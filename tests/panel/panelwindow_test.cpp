#include "panelfixture.h"

#include "panel/lcdwidget.h"
#include "panel/panelwindow.h"
#include "support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

struct WindowFixture
{
    TestEnv env;
    ManualPanelClock clock;
    std::shared_ptr<ScannerSimulator> sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    ManualLineClock lineClock{clock, sim->created()};
    std::unique_ptr<PanelWindow> window;

    WindowFixture()
    {
        env.session.settings.flags = ModelFlags::fromModel(Model::BC785D);
        env.session.settings.delay1 = 25;
        env.session.settings.qview = 0;
        sim->setPacing(true);
        sim->setChannel(1, panelChannel(1550150, "County Dispatch", 3));
        sim->setChannel(2, panelChannel(1554750, "NLEEC", 0));
        sim->setBankName(0, "Police");
        sim->setScanBank(0, true);
        SimTransmission t;
        t.startS = 4;
        t.durationS = 4;
        t.frequency = 1550150;
        sim->module<PanelSimModule>()->setActivity({t});
        auto port = std::make_unique<SimulatorLinePort>(sim, QStringLiteral("test"));
        port->setClock(lineClock);
        window = std::make_unique<PanelWindow>(env.session, std::move(port), &clock);
    }

    void runUntil(qint64 ms)
    {
        PanelPoller &p = window->poller();
        for (;;) {
            const qint64 next = p.nextDueMs();
            if (next < 0 || next > ms)
                break;
            clock.setMs(std::max(next, clock.nowMs()));
            p.process();
        }
        clock.setMs(std::max(ms, clock.nowMs()));
    }

    QByteArrayList commandsSince(int from) const
    {
        QByteArrayList out;
        const auto all = sim->commands();
        for (int i = from; i < all.size(); ++i)
            out << all[i];
        return out;
    }
};

} // namespace

TEST(PanelWindow, ShowsTheScannerAndDrivesItsKeys)
{
    WindowFixture f;
    PanelWindow &w = *f.window;
    w.show();
    w.start();
    EXPECT_TRUE(f.env.session.panelRunning);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KORVEL - Virtual Control"));
    f.runUntil(2500);
    EXPECT_EQ(w.display()->lines()[1].text, QStringLiteral("SCANNING"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("statusLine"))->text(), QStringLiteral("Scan Mode"));
    EXPECT_TRUE(w.modeKey(KeyScan)->property("lit").toBool());
    EXPECT_FALSE(w.functionKey(FnLight)->isVisible()) << "no LIGHT key on the BC785D";
    EXPECT_TRUE(w.functionKey(FnChFreq)->isVisible());

    // Traffic: BUSY, the signal bar and the channel on the display.
    f.runUntil(6000);
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("busyIndicator"))->property("busy").toBool());
    EXPECT_GT(w.findChild<QProgressBar *>(QStringLiteral("signalBar"))->value(), 0);
    EXPECT_EQ(w.display()->lines()[1].text.left(9), QStringLiteral("0155.0150"));
    EXPECT_EQ(w.display()->lines()[2].text.trimmed(), QStringLiteral("County Dispatch"));
    if (qEnvironmentVariableIsSet("KORVEL_SCREENSHOTS"))
        w.grab().save(qEnvironmentVariable("KORVEL_SCREENSHOTS") + QStringLiteral("/panel.png"));

    // HOLD: manual mode on the channel, the key lit after the next MD reply.
    int mark = f.sim->commands().size();
    QTest::mouseClick(w.modeKey(KeyHold), Qt::LeftButton);
    EXPECT_EQ(f.commandsSince(mark).value(0), QByteArray("KEY07"));
    f.runUntil(8000);
    EXPECT_TRUE(w.modeKey(KeyManual)->property("lit").toBool());
    EXPECT_FALSE(w.modeKey(KeyScan)->property("lit").toBool());

    // Direct tune from the keyboard.
    auto *box = w.findChild<QLineEdit *>(QStringLiteral("directTune"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("154.43"));
    mark = f.sim->commands().size();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("0154.4300"));
    EXPECT_EQ(f.commandsSince(mark), QByteArrayList({"MA999", "RF01544300"}));
    f.runUntil(10000);
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("statusLine"))->text(), QStringLiteral("VFO"));

    // A double-click on scan bank 3 adds it.
    mark = f.sim->commands().size();
    QTest::mouseDClick(w.findChild<QWidget *>(QStringLiteral("scanBank3")), Qt::LeftButton);
    EXPECT_EQ(f.commandsSince(mark), QByteArrayList({"SB AC"}));
    EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("scanBank3"))->property("active").toBool());

    // The keypad from the keyboard: Ctrl+7.
    mark = f.sim->commands().size();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(f.commandsSince(mark), QByteArrayList({"KEY02 7"}));

    // MENU: the menu layout.
    QTest::mouseClick(w.modeKey(KeyMenu), Qt::LeftButton);
    f.runUntil(12000);
    EXPECT_EQ(w.modeKey(KeyMenu)->text(), QStringLiteral("BACK"));
    EXPECT_EQ(w.modeKey(KeyManual)->text(), QStringLiteral("EXIT MENU"));
    EXPECT_FALSE(w.modeKey(KeyScan)->isVisible());
    EXPECT_FALSE(w.functionKey(FnPri)->isVisible());
    mark = f.sim->commands().size();
    QTest::mouseClick(w.modeKey(KeyManual), Qt::LeftButton);
    f.runUntil(12300);
    QByteArrayList keys;
    for (const QByteArray &c : f.commandsSince(mark))
        if (c.startsWith("KEY"))
            keys << c;
    EXPECT_EQ(keys, QByteArrayList({"KEY01", "KEY07"}));
    f.runUntil(14000);
    EXPECT_EQ(w.modeKey(KeyManual)->text(), QStringLiteral("MANUAL"));

    w.close();
    EXPECT_FALSE(f.env.session.panelRunning);
    const QString vfo = f.env.readHomeFile(QStringLiteral("vfo.ini"));
    EXPECT_TRUE(vfo.startsWith(QStringLiteral("KORVEL-VFO ini data v1.01\r\n[statuswindow]\r\n")));
    EXPECT_TRUE(vfo.contains(QStringLiteral("filename = ") + f.env.home(QStringLiteral("log.csv"))));
    EXPECT_TRUE(vfo.contains(QStringLiteral("option10= 0\r\n")));
    EXPECT_EQ(f.env.readHomeFile(QStringLiteral("audio.ini")),
              QStringLiteral("Krv-VFO ini data v1.00\r\n[setup]\r\nqual=0\r\ndelay=100\r\ntrigger=0\r\n"));
    const int after = f.sim->commands().size();
    f.runUntil(20000);
    EXPECT_EQ(f.sim->commands().size(), after) << "nothing is sent after closing";
}

TEST(PanelWindow, SettingsFilesAndAppearance)
{
    TestEnv env;
    env.writeHomeFile(QStringLiteral("vfo.ini"),
                      {"[log]", "filename = c:\\log.csv", "audiopath = c:\\", "[options]", "option8 = 1",
                       "option12 = 1", "[color]", "custom= 1"});
    VfoSettings v = readVfoSettings(env.session.paths, 0);
    EXPECT_EQ(v.logFile, env.home(QStringLiteral("log.csv")));
    EXPECT_EQ(v.audioPath, env.session.paths.home);
    EXPECT_EQ(v.options[8], 0) << "no record out on the BC250D family";
    EXPECT_EQ(v.options[12], 1);
    EXPECT_EQ(readVfoSettings(env.session.paths, 1).options[8], 1);

    env.writeHomeFile(QStringLiteral("audio.ini"), {"[setup]", "qual=1", "delay=1500", "trigger=1"});
    const AudioSettings a = readAudioSettings(env.session.paths);
    EXPECT_EQ(a.quality, 1);
    EXPECT_EQ(a.delayMs, 100) << "a delay outside 101..1000 keeps the default";
    EXPECT_EQ(a.trigger, 1);

    // A three-letter font falls back to Terminal, size 30 is used as 24; the defaults apply
    // while custom settings are off.
    PanelAppearance look;
    look.fontName = QStringLiteral("Ari");
    look.fontSize = 30;
    look.foreground = QColor(255, 128, 0);
    writePanelAppearance(env.session.paths, look);
    const PanelAppearance back = readPanelAppearance(env.session.paths, true);
    EXPECT_EQ(back.fontName, QStringLiteral("Terminal"));
    EXPECT_EQ(back.fontSize, 24);
    EXPECT_EQ(back.foreground, QColor(255, 128, 0));
    EXPECT_EQ(readPanelAppearance(env.session.paths, false).effective().foreground, QColor(Qt::cyan));
}
