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
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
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
        SimTransmission a, b, c;
        a.startS = 3, a.durationS = 3, a.frequency = 1550150;
        b.startS = 9, b.durationS = 2, b.frequency = 4601250;
        c.startS = 16, c.durationS = 4, c.frequency = 1550150;
        f.panelSim().setActivity({a, b, c});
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

    // "Clear History" empties the grid.
    p.page->findChild<QPushButton *>(QStringLiteral("clearHistory"))->click();
    EXPECT_TRUE(grid->item(0, 3)->text().isEmpty());

    // Stop in the middle of the third transmission saves that recording, once, and records
    // nothing after it.
    p.runUntil(17500);
    ASSERT_TRUE(p.page->recorder().isRecording());
    p.page->findChild<QPushButton *>(QStringLiteral("audioStop"))->click();
    EXPECT_FALSE(p.page->recorder().isOn());
    EXPECT_FALSE(p.page->recorder().isRecording());
    const QStringList afterStop = p.wavFiles();
    ASSERT_EQ(afterStop.size(), 3) << afterStop.join(QLatin1Char(' ')).toStdString();
    const QString third = p.page->recorder().lastSavedFile();
    EXPECT_TRUE(QFileInfo(third).fileName().startsWith(QStringLiteral("audio_freq-0155.0150_County_Dispatch_Police_2026-12-13_10-00-1")))
        << third.toStdString();
    const qint64 thirdSize = QFileInfo(third).size();
    EXPECT_GT(thirdSize, 1000);
    p.runUntil(22000);
    p.page->findChild<QPushButton *>(QStringLiteral("audioStop"))->click();
    EXPECT_EQ(p.wavFiles(), afterStop);
    EXPECT_EQ(QFileInfo(third).size(), thirdSize) << "the saved recording is left as it was";
}

TEST(ActivityPage, LogFileProblemsAreSaidAndNothingIsOverwrittenUnasked)
{
    // The log box onto a log of an earlier session: Yes overwrites, No adds, Cancel leaves it.
    struct Case
    {
        Prompter::Button answer;
        bool ticked;
        QStringList firstLines; // the file's first lines after a stop has been logged
    };
    const QString header = QStringLiteral("KORVEL,Vandrel, The Netherlands");
    const QString earlier = QStringLiteral("SCAN , 1:Police , 0009:Earlier , 0151.0000 ,");
    const Case cases[] = {
        {Prompter::Yes, true, {header, QStringLiteral("SCAN , 1:Police , 0001:County Dispatch")}},
        {Prompter::No, true, {header, earlier, QStringLiteral("SCAN , 1:Police , 0001:County Dispatch")}},
        {Prompter::Cancel, false, {header, earlier}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        ActivityPage p;
        p.env.writeHomeFile(QStringLiteral("act.csv"), {header, earlier});
        p.env.prompter.answer(c.answer);
        QCheckBox *box = p.page->findChild<QCheckBox *>(QStringLiteral("logToDisk"));
        box->setChecked(true);
        ASSERT_EQ(p.env.prompter.shown.size(), 1);
        EXPECT_EQ(p.env.prompter.shown[0].text,
                  QStringLiteral("The log file %1 already exists.\r\nYes: overwrite it. No: add the new records to it. "
                                 "Cancel: do not log.")
                      .arg(p.vfo.logFile));
        EXPECT_EQ(p.env.prompter.shown[0].buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
        EXPECT_EQ(box->isChecked(), c.ticked);
        p.f.poller->start();
        p.runUntil(5000);
        box->setChecked(false);
        const QStringList lines =
            p.env.readHomeFile(QStringLiteral("act.csv")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.firstLines.size()) << lines.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.firstLines[i])) << lines[i].toStdString();
        EXPECT_EQ(p.env.prompter.shown.size(), 1) << "nothing more is said";
    }

    // A log file that cannot be written: the box unticks itself and says why, once.
    ActivityPage p;
    p.vfo.logFile = p.env.home(QStringLiteral("no-such-folder/act.csv"));
    QCheckBox *box = p.page->findChild<QCheckBox *>(QStringLiteral("logToDisk"));
    box->setChecked(true);
    EXPECT_FALSE(box->isChecked());
    ASSERT_EQ(p.env.prompter.shown.size(), 1);
    EXPECT_TRUE(p.env.prompter.shown[0].text.startsWith(QStringLiteral("The log file %1 could not be opened:\r\n").arg(p.vfo.logFile)))
        << p.env.prompter.shown[0].text.toStdString();
    EXPECT_TRUE(p.env.prompter.shown[0].text.endsWith(QStringLiteral("\r\nLogging is off.")));

    // "Save current history" into a folder that is not there says so.
    p.env.files.answers << p.env.home(QStringLiteral("no-such-folder/saved"));
    p.page->findChild<QPushButton *>(QStringLiteral("saveHistory"))->click();
    ASSERT_EQ(p.env.prompter.shown.size(), 2);
    EXPECT_TRUE(p.env.prompter.shown[1].text.startsWith(
        QStringLiteral("The history could not be saved to %1:\r\n").arg(p.env.home(QStringLiteral("no-such-folder/saved.csv")))))
        << p.env.prompter.shown[1].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.env.home(QStringLiteral("no-such-folder/saved.csv"))));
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

TEST(ActivityPage, RecorderControlsAndRecordingDisabledForTheRestOfTheRun)
{
    ActivityPage p;
    // "Reset" saves what is being recorded and opens the input anew.
    p.page->findChild<QPushButton *>(QStringLiteral("audioStart"))->click();
    p.f.poller->start();
    p.runUntil(4500);
    ASSERT_TRUE(p.page->recorder().isRecording());
    const int starts = p.source->starts;
    p.page->findChild<QPushButton *>(QStringLiteral("audioReset"))->click();
    EXPECT_FALSE(p.page->recorder().isRecording());
    EXPECT_EQ(p.wavFiles().size(), 1);
    EXPECT_EQ(p.source->starts, starts + 1);
    EXPECT_TRUE(p.page->recorder().isOn());

    // "Manual Audio File:" with "Browse": chosen and shown; recording still follows BUSY.
    auto *manual = p.page->findChild<QLineEdit *>(QStringLiteral("manualAudioFile"));
    ASSERT_NE(manual, nullptr);
    p.env.files.answers << p.env.home(QStringLiteral("manual.wav"));
    p.page->findChild<QPushButton *>(QStringLiteral("manualAudioBrowse"))->click();
    EXPECT_EQ(manual->text(), p.env.home(QStringLiteral("manual.wav")));
    ASSERT_EQ(p.env.files.requests.size(), 1);
    EXPECT_EQ(p.env.files.requests[0].filter, QStringLiteral("WAV Files|*.wav"));
    p.runUntil(12000);
    EXPECT_EQ(p.wavFiles().size(), 3) << "the rest of the first and the second transmission";

    // No sound input: said once, and a panel opened again in the same run does not try again.
    ActivityPage q;
    q.source->present = false;
    q.page->findChild<QPushButton *>(QStringLiteral("audioStart"))->click();
    EXPECT_TRUE(q.page->recorder().isDisabled());
    EXPECT_EQ(q.env.prompter.texts(), QStringList({"No audio device, recording disabled"}));
    EXPECT_TRUE(q.env.session.recordingDisabled);
    auto again = std::make_unique<ClockSource>(q.f.clock);
    ClockSource *againSource = again.get();
    ActivityWidget later(q.env.session, *q.f.poller, q.vfo, q.audio, std::move(again), &q.f.clock);
    EXPECT_TRUE(later.recorder().isDisabled());
    later.findChild<QPushButton *>(QStringLiteral("audioStart"))->click();
    q.f.poller->start();
    for (qint64 t = 0; t <= 6000; t += 25) {
        q.f.runUntil(t);
        later.triggerTick();
    }
    EXPECT_EQ(againSource->starts, 0);
    EXPECT_EQ(q.env.prompter.texts().size(), 1) << "nothing more is said";
}

// A sound input that fails when recording starts: recording is off again at once, Stop is not
// offered, and Start is grey for the rest of the run ("Audio Recording ON" follows the signal).
TEST(ActivityPage, FailedInputTurnsRecordingOffAndGreysStart)
{
    ActivityPage p;
    p.source->present = false;
    QSignalSpy on(p.page.get(), &ActivityWidget::recordingOnChanged);
    auto *start = p.page->findChild<QPushButton *>(QStringLiteral("audioStart"));
    auto *stop = p.page->findChild<QPushButton *>(QStringLiteral("audioStop"));
    start->click();
    EXPECT_TRUE(p.page->recorder().isDisabled());
    EXPECT_FALSE(p.page->recorder().isOn());
    ASSERT_FALSE(on.isEmpty());
    EXPECT_FALSE(on.last().at(0).toBool()) << "the last word is: off";
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(start->isHidden());
    EXPECT_TRUE(stop->isHidden());
}
