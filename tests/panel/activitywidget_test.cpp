// The activity page of the control panel on the simulated scanner: the history fills with the
// hits of an activity timeline, the log file and the saved history are written through the
// page's own buttons, and the recorder makes one WAV per transmission.

#include "clocksource.h"
#include "panelfixture.h"

#include "core/registry.h"
#include "panel/activitywidget.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

struct ActivityPage
{
    TestEnv env;
    PanelFixture f;
    VfoSettings vfo;
    AudioSettings audio;
    ClockSource *source = nullptr;
    std::unique_ptr<ActivityWidget> page;

    ActivityPage()
    {
        f.sim->setChannel(1, panelChannel(1550150, "County Dispatch", 3, 0));
        f.sim->setChannel(2, panelChannel(4601250, "City PD", 0, 0));
        f.sim->setBankName(0, "Police");
        f.sim->setScanBank(0, true);
        SimTransmission a, b;
        a.startS = 3, a.durationS = 3, a.frequency = 1550150;
        b.startS = 9, b.durationS = 2, b.frequency = 4601250;
        f.panelSim().setActivity({a, b});
        vfo.logFile = env.home(QStringLiteral("act.csv"));
        vfo.audioPath = env.home(QStringLiteral("audio"));
        QDir().mkpath(vfo.audioPath);
        auto s = std::make_unique<ClockSource>(f.clock);
        source = s.get();
        page = std::make_unique<ActivityWidget>(env.session, *f.poller, vfo, audio, std::move(s), &f.clock);
        // File names dated on the simulated clock, so two short recordings never share a second.
        const QDateTime origin(QDate(2026, 12, 13), QTime(10, 0, 0));
        page->recorder().setWallClock([this, origin] { return origin.addMSecs(f.clock.nowMs()); });
    }

    // The poller and the page's 25 ms recording trigger, side by side on the simulated clock.
    void runUntil(qint64 ms)
    {
        for (qint64 t = f.clock.nowMs(); t <= ms; t += 25) {
            f.runUntil(t);
            page->triggerTick();
        }
    }

    QStringList wavFiles() const
    {
        return QDir(vfo.audioPath).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    }
};

} // namespace

TEST(ActivityPage, HistoryLogFileAndOneRecordingPerTransmission)
{
    ActivityPage p;
    p.page->findChild<QCheckBox *>(QStringLiteral("logToDisk"))->setChecked(true);
    p.page->findChild<QPushButton *>(QStringLiteral("audioStart"))->click();
    EXPECT_TRUE(p.page->recorder().isOn());
    p.f.poller->start();
    p.runUntil(14000);

    // The grid: the newest hit on top.
    QTableWidget *grid = p.page->historyGrid();
    EXPECT_EQ(grid->item(0, 3)->text().trimmed(), QStringLiteral("0460.1250"));
    EXPECT_EQ(grid->item(0, 2)->text().trimmed(), QStringLiteral("0002:City PD"));
    EXPECT_EQ(grid->item(1, 3)->text().trimmed(), QStringLiteral("0155.0150"));
    EXPECT_EQ(grid->item(1, 1)->text().trimmed(), QStringLiteral("1:Police"));
    EXPECT_TRUE(grid->item(2, 3)->text().isEmpty());
    // Every value fits its column (the default widths are narrow for this font).
    for (int c = 0; c < 9; ++c)
        EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(grid->item(0, c)->text())) << c;

    // The log file, written while the box is ticked; unticking closes it.
    p.page->findChild<QCheckBox *>(QStringLiteral("logToDisk"))->setChecked(false);
    const QStringList log = p.env.readHomeFile(QStringLiteral("act.csv")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 3) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log[0], QStringLiteral("KORVEL,Vandrel, The Netherlands"));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("SCAN , 1:Police , 0001:County Dispatch , 0155.0150 ,")));
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("SCAN , 1:Police , 0002:City PD , 0460.1250 ,")));

    // One WAV per transmission, named after what was on the display.
    const QStringList wavs = p.wavFiles();
    ASSERT_EQ(wavs.size(), 2) << wavs.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(wavs[0].startsWith(QStringLiteral("audio_freq-0155.0150_County_Dispatch_Police_2026-12-13_10-00-0")));
    EXPECT_TRUE(wavs[1].startsWith(QStringLiteral("audio_freq-0460.1250_City_PD_Police_2026-12-13_10-00-")));

    // "Save current history": the name gets ".csv"; the file has 100 rows after its first line.
    p.env.files.answers << p.env.home(QStringLiteral("saved"));
    p.page->findChild<QPushButton *>(QStringLiteral("saveHistory"))->click();
    const QStringList saved = p.env.readHomeFile(QStringLiteral("saved.csv")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(saved.size(), 101);
    EXPECT_EQ(saved[0], QStringLiteral("KORVEL,logdata,Vandrel,The Netherlands"));
    EXPECT_TRUE(saved[1].contains(QStringLiteral("0460.1250")));

    // "Clear History" empties the grid; Stop saves nothing more.
    p.page->findChild<QPushButton *>(QStringLiteral("clearHistory"))->click();
    EXPECT_TRUE(grid->item(0, 3)->text().isEmpty());
    p.page->findChild<QPushButton *>(QStringLiteral("audioStop"))->click();
    EXPECT_FALSE(p.page->recorder().isOn());
    EXPECT_EQ(p.wavFiles().size(), 2);
}

TEST(ActivityPage, TheChosenSoundInputIsKeptAndUsed)
{
    ActivityPage p;
    QComboBox *input = p.page->inputChooser();
    ASSERT_GE(input->count(), 1);
    EXPECT_EQ(input->itemText(0), QStringLiteral("System default"));
    // A device the system no longer offers falls back to the default; a known one is used.
    input->addItem(QStringLiteral("USB line in"), QByteArray("usb-line-in"));
    input->setCurrentIndex(input->count() - 1);
    EXPECT_EQ(p.source->device, QByteArray("usb-line-in"));
    EXPECT_EQ(p.page->recorder().inputDevice(), QByteArray("usb-line-in"));

    // Switching the input while recording saves what was recorded and listens on the new one.
    p.page->findChild<QPushButton *>(QStringLiteral("audioStart"))->click();
    const int startsBefore = p.source->starts;
    input->setCurrentIndex(0);
    EXPECT_EQ(p.source->device, QByteArray());
    EXPECT_EQ(p.source->starts, startsBefore + 1);
    EXPECT_TRUE(p.page->recorder().isOn());

    // The choice is a setting: a new page selects it again when the system offers it.
    input->setCurrentIndex(input->count() - 1);
    EXPECT_EQ(readRegistryText(p.env.session.paths, QStringLiteral("audiodevice"), QString()), QStringLiteral("usb-line-in"));
    ActivityWidget again(p.env.session, *p.f.poller, p.vfo, p.audio, std::make_unique<ClockSource>(p.f.clock), &p.f.clock);
    EXPECT_EQ(again.inputChooser()->currentIndex(), 0) << "usb-line-in is not among the system's inputs";
    EXPECT_EQ(again.recorder().inputDevice(), QByteArray());
}
