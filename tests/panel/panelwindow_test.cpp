/*
 * Drives PanelWindow end to end. WindowFixture prepares the test session, a paced scanner
 * simulator and a simulator line port that share one manual clock, then builds the window.
 * runUntil advances that clock over every due poll. The tests click keys, type into the tune box,
 * and double-click banks, lists and preset rows. They check the commands the simulator received
 * against the widgets' text and properties. They also cover the status window shown while the
 * panel is minimised, colours and fonts, the volume knob's repeat, and the ini files written on
 * close.
 */
#include "clocksource.h"
#include "panelfixture.h"

#include "panel/lcdwidget.h"
#include "panel/panelstatuswindow.h"
#include "panel/panelwindow.h"
#include "panel/volumeknobwidget.h"
#include "core/folderfiles.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace korvel;
using namespace korvel::test;

namespace {

// One fixture per test. The window owns the line port, while the simulator is shared so the test
// can inspect its transcript.
struct WindowFixture
{
    TestEnv env;
    ManualPanelClock clock;
    std::shared_ptr<ScannerSimulator> sim;
    // Built from the panel clock and the simulator's creation time, so line timing and poll timing
    // advance together.
    ManualLineClock lineClock;
    std::unique_ptr<PanelWindow> window;

    // before runs ahead of the window's construction (settings, files of the program folder).
    // demo: the demo scanner's memory and its minute of traffic.
    explicit WindowFixture(Model model = Model::BC785D, const std::function<void(TestEnv &)> &before = {},
                           bool demo = false)
        : sim(std::make_shared<ScannerSimulator>(model)), lineClock(clock, sim->created())
    {
        // The defaults are set first so that `before` can override them. delay1 of 25 is the
        // command pause that the preset tests count in steps of 25 ms.
        env.session.settings.flags = ModelFlags::fromModel(model);
        env.session.settings.delay1 = 25;
        env.session.settings.baud = 19200;
        env.session.settings.qview = 0;
        if (before)
            before(env);
        // Pacing is enabled before any data is loaded.
        sim->setPacing(true);
        if (demo) {
            loadDemoMemory(*sim);
            sim->module<PanelSimModule>()->setActivity(demoActivity());
            makeWindow();
            return;
        }
        // The default scenario is channel 1 in bank 1, scanned, with one 4 s transmission on it
        // starting at 4 s.
        sim->setChannel(1, panelChannel(1550150, "County Dispatch", 3));
        sim->setChannel(2, panelChannel(1554750, "NLEEC", 0));
        sim->setBankName(0, "Police");
        sim->setScanBank(0, true);
        SimTransmission t;
        t.startS = 4;
        t.durationS = 4;
        t.frequency = 1550150;
        sim->module<PanelSimModule>()->setActivity({t});
        makeWindow();
    }

    // This is used again after the window is reset, to open a fresh panel on the same session.
    void makeWindow()
    {
        auto port = std::make_unique<SimulatorLinePort>(sim, QStringLiteral("test"));
        port->setClock(lineClock);
        window = std::make_unique<PanelWindow>(env.session, std::move(port), &clock);
    }

    // Each due poll is processed at its own time, and the clock never moves backwards. The clock
    // still ends at ms when nothing is due, so timed UI effects see the target time.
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

    void runFor(qint64 ms) { runUntil(clock.nowMs() + ms); }

    // from is an index into the simulator's full command list, normally a value taken earlier with
    // mark().
    QByteArrayList commandsSince(int from) const
    {
        QByteArrayList out;
        const auto all = sim->commands();
        for (int i = from; i < all.size(); ++i)
            out << all[i];
        return out;
    }
    // Only the key presses among them (the polls left out).
    QByteArrayList keysSince(int from) const
    {
        QByteArrayList keys;
        for (const QByteArray &c : commandsSince(from))
            if (c.startsWith("KEY"))
                keys << c;
        return keys;
    }
    int mark() const { return int(sim->commands().size()); }
};

} // namespace

TEST(PanelWindow, ShowsTheScannerAndDrivesItsKeys)
{
    WindowFixture f;
    PanelWindow &w = *f.window;
    w.show();
    w.start();
    // start() marks the panel as running in the session, and close() clears the flag again.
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
    // value(0) yields an empty array when nothing was sent, so the check fails instead of indexing
    // out of range.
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
    // An accepted entry is replaced in the box by its normalised form.
    EXPECT_EQ(box->text(), QStringLiteral("0154.4300"));
    EXPECT_EQ(f.commandsSince(mark), QByteArrayList({"MA999", "RF01544300"}));
    f.runUntil(10000);
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("statusLine"))->text(), QStringLiteral("VFO"));
    // Nonsense sends nothing, stays in the box to be mended and is explained on the status line.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("1.2.3"));
    mark = f.sim->commands().size();
    QTest::keyClick(box, Qt::Key_Return);
    // A refused entry stays in the box unchanged, so it can be corrected.
    EXPECT_EQ(box->text(), QStringLiteral("1.2.3"));
    f.runUntil(11000);
    for (const QByteArray &c : f.commandsSince(mark))
        EXPECT_FALSE(c.startsWith("MA") || c.startsWith("RF")) << c.constData();
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("statusLine"))->text(),
              QStringLiteral("Not tuned: \"1.2.3\" is not a frequency; type MHz with one point, e.g. 154.4300."));
    f.runUntil(16000);
    // By 16 s the notice time has passed and the mode text is back.
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("statusLine"))->text(), QStringLiteral("VFO"));

    // A double-click on scan bank 3 adds it.
    mark = f.sim->commands().size();
    QTest::mouseDClick(w.findChild<QWidget *>(QStringLiteral("scanBank3")), Qt::LeftButton);
    // Bank 1 is already scanned, so adding bank 3 sends "SB AC". The label's active property
    // changes at once, without waiting for the SB poll.
    EXPECT_EQ(f.commandsSince(mark), QByteArrayList({"SB AC"}));
    EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("scanBank3"))->property("active").toBool());

    // The keypad from the keyboard: Ctrl+7.
    mark = f.sim->commands().size();
    // The window must be active for the Ctrl+digit shortcut to reach it.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(f.commandsSince(mark), QByteArrayList({"KEY02 7"}));

    // MENU: the menu layout.
    QTest::mouseClick(w.modeKey(KeyMenu), Qt::LeftButton);
    f.runFor(2000);
    EXPECT_EQ(w.modeKey(KeyMenu)->text(), QStringLiteral("BACK"));
    EXPECT_EQ(w.modeKey(KeyManual)->text(), QStringLiteral("EXIT MENU"));
    EXPECT_FALSE(w.modeKey(KeyScan)->isVisible());
    EXPECT_FALSE(w.functionKey(FnPri)->isVisible());
    mark = f.sim->commands().size();
    QTest::mouseClick(w.modeKey(KeyManual), Qt::LeftButton);
    f.runFor(300);
    QByteArrayList keys;
    for (const QByteArray &c : f.commandsSince(mark))
        if (c.startsWith("KEY"))
            keys << c;
    // EXIT MENU sends KEY01 and then KEY07.
    EXPECT_EQ(keys, QByteArrayList({"KEY01", "KEY07"}));
    f.runFor(1700);
    EXPECT_EQ(w.modeKey(KeyManual)->text(), QStringLiteral("MANUAL"));

    w.close();
    EXPECT_FALSE(f.env.session.panelRunning);
    const QString vfo = f.env.readHomeFile(QStringLiteral("vfo.ini"));
    EXPECT_TRUE(vfo.startsWith(QStringLiteral("KORVEL-VFO ini data v1.01\r\n[statuswindow]\r\n")));
    EXPECT_TRUE(vfo.contains(QStringLiteral("filename = ") + f.env.home(QStringLiteral("log.csv"))));
    // The exact "option10= 0" spacing is part of the file format that is checked.
    EXPECT_TRUE(vfo.contains(QStringLiteral("option10= 0\r\n")));
    EXPECT_EQ(f.env.readHomeFile(QStringLiteral("audio.ini")),
              QStringLiteral("Krv-VFO ini data v1.00\r\n[setup]\r\nqual=0\r\ndelay=100\r\ntrigger=0\r\n"));
    const int after = f.sim->commands().size();
    f.runFor(6000);
    // Six more seconds of clock after close produce no commands, so polling has stopped.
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
    // effective() returns the default colours when custom colours are off, whatever is stored.
    EXPECT_EQ(readPanelAppearance(env.session.paths, false).effective().foreground, QColor(Qt::cyan));
}

namespace {

// Screenshots are saved only when KORVEL_SCREENSHOTS names a folder, so normal runs write nothing.
void saveScreenshot(QWidget &w, const char *name)
{
    if (qEnvironmentVariableIsSet("KORVEL_SCREENSHOTS"))
        w.grab().save(qEnvironmentVariable("KORVEL_SCREENSHOTS") + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

TEST(PanelWindow, StatusWindowStandsInForTheMinimisedPanel)
{
    // vcstat = 1 enables the status window, which appears only while the panel is minimised.
    WindowFixture f(Model::BC785D, [](TestEnv &env) { env.session.settings.vcstat = 1; });
    PanelWindow &w = *f.window;
    w.show();
    w.start();
    f.runUntil(6000); // stopped on the transmission
    PanelStatusWindow *st = w.statusWindow();
    ASSERT_NE(st, nullptr);
    EXPECT_FALSE(st->isVisible()) << "only while the panel is minimised";

    w.showMinimized();
    ASSERT_TRUE(st->isVisible());
    EXPECT_TRUE(st->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(st->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(st->pos(), st->defaultPosition()) << "bottom-right corner by default";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(st->frameGeometry().right(), screen.right());
    // Positions are kept in units of 1/15 pixel. The default gap of 500 units is therefore 33
    // pixels after integer division.
    EXPECT_EQ(screen.bottom() - st->frameGeometry().bottom(), 500 / 15);
    EXPECT_EQ(st->findChild<QLabel *>(QStringLiteral("statusLine1"))->font().pointSize(), 12);
    const QFontMetrics metrics(st->findChild<QLabel *>(QStringLiteral("statusLine1"))->font());
    // A fixed-width font is detected by "iiii" and "WWWW" having equal advances.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")))
        << "a fixed-width font, not " << qPrintable(st->fontFamily());
    EXPECT_TRUE(st->busy());
    EXPECT_EQ(st->lineText(1).left(9), QStringLiteral("0155.0150"));
    EXPECT_EQ(st->lineText(2).trimmed(), QStringLiteral("County Dispatch"));
    EXPECT_EQ(st->palette().color(QPalette::WindowText), QColor(Qt::cyan));
    saveScreenshot(*st, "statuswindow.png");

    // It follows the display: the transmission ends, the scanner scans again.
    f.runUntil(12000);
    EXPECT_FALSE(st->busy());
    EXPECT_EQ(st->lineText(1), QStringLiteral("SCANNING"));

    // A double click on a line brings the panel back and closes the status window.
    QTest::mouseDClick(st, Qt::LeftButton, {}, st->findChild<QLabel *>(QStringLiteral("statusLine2"))->geometry().center());
    EXPECT_FALSE(st->isVisible());
    EXPECT_FALSE(w.isMinimized());

    // Restoring the panel itself closes it too.
    w.showMinimized();
    EXPECT_TRUE(st->isVisible());
    w.showNormal();
    EXPECT_FALSE(st->isVisible());

    // Dragged by the user, then "X": the panel is back; the window comes back where it was
    // dragged to, and vfo.ini keeps that place.
    w.showMinimized();
    ASSERT_TRUE(st->isVisible());
    const QPoint corner = st->pos();
    // Pressing at (8,8) and releasing at (-292,-192) moves the window by (-300,-200).
    QTest::mousePress(st, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseMove(st, QPoint(8 - 300, 8 - 200));
    QTest::mouseRelease(st, Qt::LeftButton, {}, QPoint(8 - 300, 8 - 200));
    const QPoint dragged = corner - QPoint(300, 200);
    ASSERT_EQ(st->pos(), dragged);
    QTest::mouseClick(st->findChild<QWidget *>(QStringLiteral("statusClose")), Qt::LeftButton);
    EXPECT_FALSE(st->isVisible());
    EXPECT_FALSE(w.isMinimized());
    w.showMinimized();
    ASSERT_TRUE(st->isVisible());
    EXPECT_EQ(st->pos(), dragged);
    w.showNormal();

    w.close();
    const QString vfo = f.env.readHomeFile(QStringLiteral("vfo.ini"));
    // The place is stored multiplied by 15, with custom=1 recording that the user chose it.
    EXPECT_TRUE(vfo.contains(QStringLiteral("[statuswindow]\r\nleft=%1\r\ntop=%2\r\ncustom=1\r\n")
                                 .arg(dragged.x() * 15)
                                 .arg(dragged.y() * 15)))
        << qPrintable(vfo);
}

TEST(PanelWindow, ApplyRecoloursBusyAndTheSignalBar)
{
    // Custom colours stored from an earlier session.
    WindowFixture f(Model::BC785D, [](TestEnv &env) {
        // custom= 1 in vfo.ini is what makes the stored colours apply when the window opens.
        env.writeHomeFile(QStringLiteral("vfo.ini"), {"[color]", "custom= 1"});
        PanelAppearance look;
        look.foreground = QColor(0xff, 0xa0, 0x00);
        look.background = QColor(0x10, 0x20, 0x30);
        writePanelAppearance(env.session.paths, look);
    });
    PanelWindow &w = *f.window;
    w.show();
    w.start();
    f.runUntil(6000); // busy on the transmission
    auto *busy = w.findChild<QLabel *>(QStringLiteral("busyIndicator"));
    auto *signal = w.findChild<QProgressBar *>(QStringLiteral("signalBar"));
    ASSERT_TRUE(busy->property("busy").toBool());
    // While busy, the label uses the foreground on the background. The signal bar's chunk takes
    // the foreground and its body takes the background.
    EXPECT_TRUE(busy->styleSheet().contains(QStringLiteral("color: #ffa000; background: #102030;")))
        << busy->styleSheet().toStdString();
    EXPECT_TRUE(signal->styleSheet().contains(QStringLiteral("::chunk { background: #ffa000; }")))
        << signal->styleSheet().toStdString();
    EXPECT_TRUE(signal->styleSheet().contains(QStringLiteral("QProgressBar { background: #102030;")));

    // "Default" and the box off: cyan on black everywhere, BUSY and the bar included.
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Default"))
            b->click();
    // Default followed by Apply resets to cyan on black, and the busy label and signal bar are
    // restyled with it.
    w.findChild<QPushButton *>(QStringLiteral("applyColours"))->click();
    EXPECT_TRUE(busy->styleSheet().contains(QStringLiteral("color: #00ffff; background: #000000;")))
        << busy->styleSheet().toStdString();
    EXPECT_TRUE(signal->styleSheet().contains(QStringLiteral("::chunk { background: #00ffff; }")));
    f.runUntil(12000); // the transmission is over
    EXPECT_FALSE(busy->property("busy").toBool());
    // Once the squelch closes, the label drops the foreground colour but keeps the background.
    EXPECT_FALSE(busy->styleSheet().contains(QStringLiteral("color: #00ffff;"))) << "dark while the squelch is closed";
    EXPECT_TRUE(busy->styleSheet().contains(QStringLiteral("background: #000000;")));
}

TEST(PanelWindow, ShowsTheTagOfTheTalkGroupInIdSearch)
{
    // Bank 2 a Motorola system whose ID list names 02416 "Engine 7"; the scanner searches its IDs.
    WindowFixture f(Model::BC785D, [](TestEnv &env) {
        // Index 1 is bank 2. The session's ID list holds 02416 with its tag, and the simulator
        // gives bank 2 the matching trunk type.
        env.session.image.trunkType[1] = QStringLiteral("1");
        env.session.image.idEntries[1][3][0] = QStringLiteral("02416");
        env.session.image.idEntries[1][3][1] = QStringLiteral("Engine 7");
    });
    f.sim->setChannel(101, panelChannel(8510125, "Fire Main", 0, 0));
    f.sim->setTrunkType(1, 1);
    f.sim->setScanBank(0, false);
    f.sim->setScanBank(1, true);
    SimTransmission call;
    call.startS = 4;
    call.durationS = 4;
    call.frequency = 8510125;
    call.tone = SimTransmission::TalkGroup;
    call.toneText = "02416";
    f.sim->module<PanelSimModule>()->setActivity({call});
    PanelWindow &w = *f.window;
    w.show();
    w.start();
    f.runUntil(1000);
    // TRUNK and then SEARCH put the scanner into mode "10", where the talk-group ID is read.
    QTest::mouseClick(w.modeKey(KeyTrunk), Qt::LeftButton);
    f.runUntil(1500);
    QTest::mouseClick(w.modeKey(KeySearch), Qt::LeftButton);
    auto *tag = w.findChild<QLabel *>(QStringLiteral("idTagIndicator"));
    ASSERT_NE(tag, nullptr);
    f.runUntil(3500);
    EXPECT_TRUE(tag->text().isEmpty()) << "no talk-group yet";
    f.runUntil(6500);
    EXPECT_EQ(w.poller().state().modeCode, QStringLiteral("10"));
    EXPECT_EQ(w.poller().state().talkGroupId.trimmed(), QStringLiteral("02416"));
    // The tag comes from the session's ID list, matched on the trimmed talk-group ID.
    EXPECT_EQ(tag->text(), QStringLiteral("ID TAG: Engine 7"));
    f.runUntil(12000);
    EXPECT_TRUE(tag->text().isEmpty()) << "gone with the talk-group";
}

TEST(PanelWindow, StatusWindowPlaces)
{
    // Without vcstat the minimised panel shows nothing else.
    {
        WindowFixture f;
        f.window->show();
        f.window->start();
        f.window->showMinimized();
        EXPECT_FALSE(f.window->statusWindow()->isVisible());
    }
    // custom = 1: the saved place; custom = 0: the corner whatever is saved.
    for (int custom : {1, 0}) {
        WindowFixture f(Model::BC785D, [custom](TestEnv &env) {
            env.session.settings.vcstat = 1;
            env.writeHomeFile(QStringLiteral("vfo.ini"), {"[statuswindow]", "left=3000", "top=1500",
                                                          QStringLiteral("custom=%1").arg(custom)});
        });
        f.window->show();
        f.window->start();
        f.window->showMinimized();
        PanelStatusWindow *st = f.window->statusWindow();
        ASSERT_TRUE(st->isVisible());
        // The stored 3000,1500 divided by 15 gives (200,100). With custom=0 the default corner is
        // used instead.
        EXPECT_EQ(st->pos(), custom == 1 ? QPoint(200, 100) : st->defaultPosition()) << custom;
    }
}

TEST(PanelWindow, PresetSearchFromTheGrid)
{
    WindowFixture f(Model::BC785D, [](TestEnv &env) {
        // The first three lines are a header. Rows follow in file order, and a row starting at 0
        // stays blank.
        env.writeHomeFile(QStringLiteral("SEARCH.TXT"),
                          {"Search presets", "start,end,mode,step,tag", "---", "108,136.9917,AM,12.5,Air Band",
                           "0,0,FM,5,Nothing", "162.4,162.55,FM,25,NOAA Weather"});
    });
    PanelWindow &w = *f.window;
    QTableWidget *grid = w.presetGrid();
    ASSERT_NE(grid, nullptr);
    // The grid always has 200 rows, numbered from 1 in the vertical header, with frequencies shown
    // as 4.4 digits.
    EXPECT_EQ(grid->rowCount(), 200);
    const QStringList headers{"Start", "End", "Mode", "Step", "Tag"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), headers[c]);
    EXPECT_EQ(grid->verticalHeaderItem(199)->text(), QStringLiteral("200"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("0108.0000"));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("Air Band"));
    EXPECT_EQ(grid->item(1, 0), nullptr) << "a preset starting at 0 stays empty";
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("25"));
    EXPECT_EQ(grid->item(3, 0), nullptr);

    w.show();
    w.start();
    f.runUntil(2500);
    QTabWidget *tabs = w.findChild<QTabWidget *>(QStringLiteral("panelTabs"));
    tabs->setCurrentWidget(grid->parentWidget());
    saveScreenshot(w, "panel-presets.png");

    // An empty row starts nothing.
    int mark = f.mark();
    // Rows are counted from 1 here. Row 2 is the blank one and row 4 has no preset, so both return
    // false and send nothing.
    EXPECT_FALSE(w.startPresetSearch(2));
    EXPECT_FALSE(w.startPresetSearch(4));
    f.runUntil(3000);
    for (const QByteArray &c : f.commandsSince(mark))
        EXPECT_FALSE(c.startsWith("KEY") || c.startsWith("LL")) << c.constData();

    // A double click on row 3: polling pauses, the nine commands go out one pause apart (the
    // command delay at 19200 baud), then polling resumes.
    f.runUntil(3100);
    grid->scrollToItem(grid->item(2, 1));
    const QRect cell = grid->visualItemRect(grid->item(2, 1));
    mark = f.mark();
    // A real double click: the press selects the row, the second press double-clicks it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(f.commandsSince(mark).isEmpty()) << "the first command waits its pause";
    // Each command waits its 25 ms pause, so four have gone out just after 100 ms while the event
    // loop keeps running.
    f.runUntil(3100 + 25 * 4 + 5);
    EXPECT_EQ(f.commandsSince(mark), QByteArrayList({"KEY07", "LL01624000 J", "LU01625500 J", "TA S J NOAA Weather"}))
        << "the window is not blocked while the sequence runs";
    f.runUntil(3100 + 25 * 9 + 5);
    // 162.4 and 162.55 become eight digits in 100 Hz units, FM becomes "RM FM" and step 25 becomes
    // "ST 25K".
    const QByteArrayList expected{"KEY07",  "LL01624000 J", "LU01625500 J", "TA S J NOAA Weather", "KEY01",
                                  "KEY09",  "CB J",         "RM FM",        "ST 25K"};
    EXPECT_EQ(f.commandsSince(mark).mid(0, 9), expected);
    f.runUntil(6000);
    const QByteArrayList after = f.commandsSince(mark).mid(9);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.first(), QByteArray("LCD")) << "polling resumes from the display";
    EXPECT_TRUE(after.contains("MD"));
    EXPECT_EQ(w.poller().state().retryCount, 0);
    // The status line shows the mode the scanner reports once polling resumes.
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("statusLine"))->text(), QStringLiteral("Limit Search"));

    // From the keyboard: Enter on row 1.
    QApplication::setActiveWindow(&w);
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    mark = f.mark();
    // Enter on the current row (row 1) starts that row's preset in the same way.
    QTest::keyClick(grid, Qt::Key_Return);
    f.runFor(25 * 9 + 5);
    EXPECT_EQ(f.commandsSince(mark).mid(0, 9),
              QByteArrayList({"KEY07", "LL01080000 J", "LU01369917 J", "TA S J Air Band", "KEY01", "KEY09", "CB J",
                              "RM AM", "ST 12.5K"}));
    w.close();
}

TEST(PanelWindow, TrunkListsToggleOnlyTheirColour)
{
    WindowFixture f;
    PanelWindow &w = *f.window;
    w.show();
    w.start();
    f.runUntil(1500);
    auto *box = w.findChild<QWidget *>(QStringLiteral("trunkLists"));
    ASSERT_NE(box, nullptr);
    for (int bank = 1; bank <= 10; ++bank)
        for (int n = 1; n <= 10; ++n)
            ASSERT_NE(w.findChild<QLabel *>(QStringLiteral("trunkList%1_%2").arg(bank).arg(n)), nullptr);
    QLabel *l = w.findChild<QLabel *>(QStringLiteral("trunkList3_7"));
    QLabel *other = w.findChild<QLabel *>(QStringLiteral("trunkList3_8"));
    const bool before = l->property("active").toBool();
    const int mark = f.mark();
    // A double-click flips only this label and sends nothing. Later polls leave it as set.
    QTest::mouseDClick(l, Qt::LeftButton);
    EXPECT_NE(l->property("active").toBool(), before);
    EXPECT_EQ(other->property("active").toBool(), before);
    EXPECT_TRUE(f.commandsSince(mark).isEmpty()) << "nothing goes to the scanner";
    f.runUntil(4000); // polls do not touch it
    EXPECT_NE(l->property("active").toBool(), before);
    QTest::mouseDClick(l, Qt::LeftButton);
    EXPECT_EQ(l->property("active").toBool(), before);
    w.close();
}

TEST(PanelWindow, VolumeKnobRepeatsWhileHeld)
{
    struct Case
    {
        Model model;
        bool knob;
        QByteArray chFreq;
    };
    // The knob shows on three models, and each sends its own CH/FREQ command on a double-click.
    for (const Case &c : {Case{Model::BC296D, true, "KEY14H"}, Case{Model::UBC3300, true, "KEY07H"},
                          Case{Model::BC796D, true, "KEY14"}, Case{Model::BC785D, false, {}},
                          Case{Model::BC250D, false, {}}}) {
        SCOPED_TRACE(int(c.model));
        WindowFixture f(c.model);
        PanelWindow &w = *f.window;
        w.show();
        w.start();
        f.runUntil(2500);
        VolumeKnobWidget *knob = w.volumeKnob();
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->isVisible(), c.knob);
        if (!c.knob) {
            w.close();
            continue;
        }
        if (c.model == Model::BC296D)
            saveScreenshot(w, "panel-bc296d.png");

        // Left button held: V DOWN at once and then every 100 ms, 25 degrees each.
        int mark = f.mark();
        // A press sends KEY16 at once and turns the knob 25 degrees down, from 0 to 335.
        QTest::mousePress(knob, Qt::LeftButton);
        EXPECT_EQ(f.keysSince(mark), QByteArrayList({"KEY16"}));
        EXPECT_EQ(knob->angle(), 335);
        // Repeats run on a real timer, so the test waits in real time with a 5 s deadline.
        QDeadlineTimer deadline(5000);
        while (f.keysSince(mark).size() < 4 && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::mouseRelease(knob, Qt::LeftButton);
        const QByteArrayList down = f.keysSince(mark);
        ASSERT_GE(down.size(), 4);
        EXPECT_EQ(down, QByteArrayList(down.size(), "KEY16"));
        // The angle drops 25 degrees per key, wrapping at 360. Four keys give 260.
        EXPECT_EQ(knob->angle(), ((360 - 25 * int(down.size())) % 360 + 360) % 360);
        EXPECT_FALSE(knob->repeating());
        QTest::qWait(250);
        EXPECT_EQ(f.keysSince(mark).size(), down.size()) << "releasing stops";

        // Right button: V UP.
        mark = f.mark();
        const int angle = knob->angle();
        QTest::mousePress(knob, Qt::RightButton);
        deadline = QDeadlineTimer(5000);
        while (f.keysSince(mark).size() < 2 && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::mouseRelease(knob, Qt::RightButton);
        const QByteArrayList up = f.keysSince(mark);
        ASSERT_GE(up.size(), 2);
        EXPECT_EQ(up, QByteArrayList(up.size(), "KEY15"));
        // Each KEY15 adds 25 degrees, modulo 360.
        EXPECT_EQ(knob->angle(), (angle + 25 * int(up.size())) % 360);

        // A double click: CH/FREQ of the model, and no repeat left running.
        mark = f.mark();
        QTest::mouseDClick(knob, Qt::LeftButton);
        const QByteArrayList keys = f.keysSince(mark);
        ASSERT_FALSE(keys.isEmpty());
        EXPECT_EQ(keys.last(), c.chFreq);
        // The CH/FREQ command must be the last key and appear once, so the double-click's presses
        // leave no repeat running.
        EXPECT_EQ(keys.count(c.chFreq), 1);
        EXPECT_FALSE(knob->repeating());
        w.close();
    }
}

TEST(PanelWindow, DemoScannerWithEveryPart)
{
    // The demo scanner (its memory and its minute of traffic) behind a BC296D panel with the
    // program folder's default search presets; KORVEL_SCREENSHOTS=DIR saves the looks.
    WindowFixture f(
        Model::BC296D,
        [](TestEnv &env) {
            env.session.settings.vcstat = 1;
            // This copies the program folder's default presets into place before the window reads
            // them.
            installDefaultSearchPresets(env.session.paths);
        },
        true);
    PanelWindow &w = *f.window;
    w.show();
    w.start();
    // By 8 s the demo traffic has stopped the scanner on 155.4750.
    f.runUntil(8000);
    EXPECT_TRUE(w.poller().state().busy);
    EXPECT_EQ(w.display()->lines()[1].text.left(9), QStringLiteral("0155.4750"));
    EXPECT_TRUE(w.volumeKnob()->isVisible());
    EXPECT_NE(w.presetGrid()->item(0, 0), nullptr) << "the default presets are listed";
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("panelTabs"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        saveScreenshot(w, qPrintable(QStringLiteral("demo-panel-tab%1.png").arg(i)));
    }
    w.showMinimized();
    ASSERT_TRUE(w.statusWindow()->isVisible());
    EXPECT_TRUE(w.statusWindow()->busy());
    EXPECT_EQ(w.statusWindow()->lineText(1).left(9), QStringLiteral("0155.4750"));
    saveScreenshot(*w.statusWindow(), "demo-statuswindow.png");
    w.showNormal();
    w.close();
}

// "Audio Recording ON" ticked with no sound input: the failure is said once, the entry is
// unticked and grey, and a panel opened later in the same run shows it grey from the start.
TEST(PanelWindow, AudioRecordingOnGoesOffAndGreyWhenTheInputFails)
{
    WindowFixture f;
    // The fixture's window is dropped so a new one can be built with a sound source whose input is
    // absent.
    f.window.reset();
    auto source = std::make_unique<ClockSource>(f.clock);
    source->present = false;
    auto port = std::make_unique<SimulatorLinePort>(f.sim, QStringLiteral("test"));
    port->setClock(f.lineClock);
    f.window = std::make_unique<PanelWindow>(f.env.session, std::move(port), &f.clock, nullptr, std::move(source));
    auto *recordOn = f.window->findChild<QAction *>(QStringLiteral("actAudioRecordingOn"));
    ASSERT_NE(recordOn, nullptr);
    EXPECT_TRUE(recordOn->isEnabled());
    // Turning recording on fails, so the message is shown once and the action is unticked and
    // disabled.
    recordOn->trigger();
    EXPECT_EQ(f.env.prompter.texts(), QStringList({"No audio device, recording disabled"}));
    EXPECT_FALSE(recordOn->isChecked());
    EXPECT_FALSE(recordOn->isEnabled());

    f.window.reset();
    // The new window shares the session, so it starts with the action already unticked and
    // disabled.
    f.makeWindow();
    auto *later = f.window->findChild<QAction *>(QStringLiteral("actAudioRecordingOn"));
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->isEnabled());
    EXPECT_FALSE(later->isChecked());
}
