/*
 * Drives AudioRecorder through its 25 ms tick on a manual clock, using a ClockSource that yields
 * samples in step with that clock, and checks the WAV files left in a temporary folder: how many
 * there are, their names, rate, sample format and length. readWav reads a result back through
 * libsndfile and reduces it to rate, channels, format, frame count and RMS level, and runPattern
 * turns a list of busy intervals into ticks. Each recorder gets setSettings and setOn(true) before
 * it is ticked. One test starts a private PulseAudio daemon and reruns this binary filtered to the
 * child test, which records through QtAudioSampleSource and leaves a file for the parent to check.
 */
#include "clocksource.h"
#include "panelfixture.h"

#include "panel/audiorecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

using namespace korvel;
using namespace korvel::test;

namespace {

// When the file cannot be opened, readWav returns this untouched, so all fields stay zero.
struct WavInfo
{
    // format holds libsndfile's combined container and sample-encoding bits, which the tests
    // compare against values such as SF_FORMAT_WAV | SF_FORMAT_PCM_16.
    int rate = 0, channels = 0, format = 0;
    qint64 frames = 0;
    // Root mean square of the samples read as doubles, which libsndfile scales to about -1..1; the
    // tone test expects more than 0.1.
    double rms = 0;
};

WavInfo readWav(const QString &path)
{
    WavInfo w;
    SF_INFO info{};
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return w;
    w.rate = info.samplerate;
    w.channels = info.channels;
    w.format = info.format;
    w.frames = info.frames;
    // Sized in frames, which equals samples for the mono files these tests read; it has at least
    // one element, so data() is usable for an empty file.
    std::vector<double> samples(size_t(std::max<sf_count_t>(info.frames, 1)));
    const sf_count_t n = sf_read_double(f, samples.data(), info.frames);
    double sum = 0;
    for (sf_count_t i = 0; i < n; ++i)
        sum += samples[size_t(i)] * samples[size_t(i)];
    // n is the count actually read, so a short read averages only what arrived; zero samples give
    // an rms of 0 instead of dividing by zero.
    w.rms = n > 0 ? std::sqrt(sum / double(n)) : 0;
    sf_close(f);
    return w;
}

// A recorder on the manual clock, its file names dated on the same clock.
std::unique_ptr<AudioRecorder> recorder(ManualPanelClock &clock, std::unique_ptr<AudioSampleSource> source)
{
    // The wall-clock lambda captures clock by reference, so clock must outlive the returned
    // recorder.
    auto r = std::make_unique<AudioRecorder>(std::move(source), &clock);
    const QDateTime origin(QDate(2026, 12, 13), QTime(9, 0, 0));
    // Wall time is a fixed origin plus the manual clock's milliseconds, so file names are
    // predictable: at 1000 ms the stamp reads one second after the origin.
    r->setWallClock([&clock, origin] { return origin.addMSecs(clock.nowMs()); });
    return r;
}

PanelState busyState(bool busy)
{
    PanelState s;
    s.busy = busy;
    s.frequency = QStringLiteral("0155.0150");
    s.lines[2].text = QStringLiteral("County Dispatch ");
    s.lines[3].text = QStringLiteral("Police          ");
    return s;
}

// Runs the 25 ms trigger over a BUSY pattern: (from ms, to ms) pairs.
void runPattern(AudioRecorder &r, ManualPanelClock &clock, const QVector<QPair<int, int>> &busy, int until)
{
    // Ticks at 0, 25, ... up to and including until. Intervals are half-open, so at an interval's
    // end the state is already not busy: for {{0,2000},{2500,4000}}, ticks 0..1975 and 2500..3975
    // are busy.
    for (int t = 0; t <= until; t += 25) {
        clock.setMs(t);
        bool on = false;
        for (const auto &b : busy)
            on = on || (t >= b.first && t < b.second);
        r.tick(busyState(on), false);
    }
}

QStringList wavFiles(const QString &folder)
{
    // Plain *.wav files sorted by name, so files[0] is the first by name; hidden files are not
    // listed.
    return QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
}

} // namespace

TEST(AudioRecorder, ReleaseDelayKeepsShortGapsInOneFile)
{
    QTemporaryDir dir;
    ManualPanelClock clock;
    auto source = std::make_unique<ClockSource>(clock);
    auto owned = recorder(clock, std::move(source));
    AudioRecorder &r = *owned;
    // Across these tests, a first field of 1 yields 11025 Hz 16-bit files and 0 yields 6000 Hz
    // unsigned 8-bit; the second field is the release time in ms, and a true last field turns on
    // the record-out rule.
    r.setSettings({1, 1000, dir.path(), false});
    r.setOn(true);
    // Busy 0..2 s, a half-second gap, busy 2.5..4 s; the file closes a second later.
    runPattern(r, clock, {{0, 2000}, {2500, 4000}}, 6000);
    const QStringList files = wavFiles(dir.path());
    // The 500 ms gap is shorter than the 1000 ms release, so both busy spells land in one file.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("audio_freq-0155.0150_County_Dispatch_Police_"))) << files[0].toStdString();
    EXPECT_TRUE(files[0].contains(QStringLiteral("_to_")));
    // The time stamps use dashes, so the name carries no colon, which some file systems reject.
    EXPECT_FALSE(files[0].contains(QLatin1Char(':')));
    const WavInfo w = readWav(dir.filePath(files[0]));
    EXPECT_EQ(w.rate, 11025);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_NEAR(double(w.frames), 5.0 * 11025, 11025 * 0.05); // 0 .. 4 s + 1 s release
    // No *.part file may remain once the recording is closed, hidden ones included.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(AudioRecorder, ShortDelaySplitsLowQualityAndRecordOut)
{
    QTemporaryDir dir;
    ManualPanelClock clock;
    auto owned = recorder(clock, std::make_unique<ClockSource>(clock));
    AudioRecorder &r = *owned;
    r.setSettings({0, 100, dir.path(), false});
    r.setOn(true);
    // With a 100 ms release the 500 ms gap ends the first file, and the second spell closes before
    // 3000 ms, giving two files.
    runPattern(r, clock, {{0, 1000}, {1500, 2000}}, 3000);
    const QStringList files = wavFiles(dir.path());
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    const WavInfo w = readWav(dir.filePath(files[0]));
    EXPECT_EQ(w.rate, 6000);
    EXPECT_EQ(w.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);

    // With "Use Record Out parameter" only channels whose record flag is set are recorded.
    QTemporaryDir out;
    auto ownedFlagged = recorder(clock, std::make_unique<ClockSource>(clock));
    AudioRecorder &flagged = *ownedFlagged;
    flagged.setSettings({0, 100, out.path(), true});
    flagged.setOn(true);
    for (int t = 3000; t < 4000; t += 25) {
        clock.setMs(t);
        flagged.tick(busyState(true), false);
    }
    // These ticks pass false as the second argument, the per-channel record flag, so with
    // record-out on nothing is written.
    EXPECT_TRUE(wavFiles(out.path()).isEmpty());
    // Switching recording off saves what is being recorded, once.
    for (int t = 4000; t < 4500; t += 25) {
        clock.setMs(t);
        // Now the record flag is true, so recording starts and a file is open when recording is
        // switched off.
        flagged.tick(busyState(true), true);
    }
    flagged.setOn(false);
    // A second setOn(false) must not save again; the count stays at one.
    flagged.setOn(false);
    EXPECT_EQ(wavFiles(out.path()).size(), 1);
}

TEST(AudioRecorder, MissingInputGivesOneMessageAndDisables)
{
    ManualPanelClock clock;
    auto source = std::make_unique<ClockSource>(clock);
    // present false makes available() report no device.
    source->present = false;
    ClockSource *raw = source.get();
    // Built without the recorder() helper, so no wall clock is set; no file is expected here.
    AudioRecorder r(std::move(source), &clock);
    QStringList messages;
    QObject::connect(&r, &AudioRecorder::message, [&](const QString &m) { messages << m; });
    r.setOn(true);
    runPattern(r, clock, {{0, 1000}}, 2000);
    // Forty busy ticks yield exactly one message, not one per tick.
    EXPECT_EQ(messages, QStringList({"No audio device, recording disabled"}));
    EXPECT_TRUE(r.isDisabled());
    // The source is never started once the device is missing.
    EXPECT_EQ(raw->starts, 0);
    // fileName is static. A non-empty second argument appears as an id- part ahead of freq- (the
    // next test shows an empty one left out), and " / " becomes "_-_".
    EXPECT_EQ(AudioRecorder::fileName(QStringLiteral("0460.1250"), QStringLiteral("02416"), QStringLiteral("Fire / EMS"),
                                      QStringLiteral("Metro"), QDateTime(QDate(2026, 12, 13), QTime(1, 2, 3)),
                                      QDateTime(QDate(2026, 12, 13), QTime(1, 2, 9))),
              QStringLiteral("audio_id-02416_freq-0460.1250_Fire_-_EMS_Metro_2026-12-13_01-02-03_to_2026-12-13_01-02-09.wav"));
}

// Each case feeds one channel tag through fileName with the rest fixed. Spaces become underscores;
// backslashes, slashes next to spaces, wildcards, quotes, angle brackets, pipes, backticks and
// control characters become '-'; letters, including Latin-1 ones, digits and ( ) $ # & % , . stay.
TEST(AudioRecorder, FileNamesKeepOnlyHarmlessCharacters)
{
    // Tags and IDs come from the scanner's display and the user's memory: any character.
    struct Case
    {
        QString channelTag;
        QString expected; // the channel tag's part of the name
    };
    const Case cases[] = {
        {QStringLiteral("Fire / EMS"), QStringLiteral("Fire_-_EMS")},
        {QStringLiteral("..\\..\\etc"), QStringLiteral("..-..-etc")},
        {QStringLiteral("Who?*"), QStringLiteral("Who--")},
        {QStringLiteral("\"Q\"<a>|b"), QStringLiteral("-Q--a--b")},
        {QStringLiteral("Tab\there"), QStringLiteral("Tab-here")},
        {QString::fromUtf8("Nul\0x", 5), QStringLiteral("Nul-x")},
        {QStringLiteral("Bell\x07\x7f\u0085"), QStringLiteral("Bell---")},
        {QStringLiteral("$(rm -rf)`x`"), QStringLiteral("$(rm_-rf)-x-")},
        {QString::fromLatin1("K\xf6ln Fire (1)"), QString::fromLatin1("K\xf6ln_Fire_(1)")},
        {QStringLiteral("#12 & Co., 100%"), QStringLiteral("#12_&_Co.,_100%")},
    };
    const QDateTime start(QDate(2026, 12, 13), QTime(1, 2, 3));
    const QDateTime stop(QDate(2026, 12, 13), QTime(1, 2, 9));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channelTag.toStdString());
        EXPECT_EQ(AudioRecorder::fileName(QStringLiteral("0460.1250"), QString(), c.channelTag, QStringLiteral("Metro"),
                                          start, stop),
                  QStringLiteral("audio_freq-0460.1250_") + c.expected +
                      QStringLiteral("_Metro_2026-12-13_01-02-03_to_2026-12-13_01-02-09.wav"));
    }
}

TEST(AudioRecorder, AFailedRenameKeepsTheRecordingAndSaysWhere)
{
    QTemporaryDir dir;
    ManualPanelClock clock;
    auto owned = recorder(clock, std::make_unique<ClockSource>(clock));
    AudioRecorder &r = *owned;
    QStringList messages;
    QObject::connect(&r, &AudioRecorder::message, [&](const QString &m) { messages << m; });
    // With busy 0..1000 and a 100 ms release, the file closes near 1100 ms, which the wall clock
    // stamps one second after the origin: the name built in final below.
    r.setSettings({1, 100, dir.path(), false});
    r.setOn(true);
    // The final name is taken by a folder with something in it: the rename cannot replace it.
    const QString final = QStringLiteral("audio_freq-0155.0150_County_Dispatch_Police_2026-12-13_09-00-00_to_2026-12-13_"
                                         "09-00-01.wav");
    // A non-empty directory at the target name makes the rename fail without that directory being
    // removed.
    ASSERT_TRUE(QDir(dir.path()).mkpath(final + QStringLiteral("/inside")));
    runPattern(r, clock, {{0, 1000}}, 1500);
    ASSERT_EQ(messages.size(), 1);
    // The recording survives under a korvel-recording-*.wav name, and the one message names both
    // paths.
    const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("korvel-recording-*.wav")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Saving file failed, file name was: ") + dir.filePath(final)))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("The recording was kept as: ") + dir.filePath(kept[0])))
        << messages[0].toStdString();
    EXPECT_EQ(r.lastSavedFile(), dir.filePath(kept[0]));
    // 1.1 s is one second busy plus the 100 ms release.
    EXPECT_NEAR(double(readWav(dir.filePath(kept[0])).frames), 1.1 * 11025, 11025 * 0.05);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(final + QStringLiteral("/inside")))) << "nothing deleted";

    // A file of the final name is replaced by the next recording of that name, in one step.
    QTemporaryDir again;
    QFile old(again.filePath(final));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    auto second = recorder(clock, std::make_unique<ClockSource>(clock));
    second->setSettings({1, 100, again.path(), false});
    second->setOn(true);
    runPattern(*second, clock, {{0, 1000}}, 1500);
    EXPECT_EQ(wavFiles(again.path()), QStringList({final}));
    // The old file held three bytes, so more than 10000 frames shows the new recording replaced
    // it.
    EXPECT_GT(readWav(again.filePath(final)).frames, 10000);
}

// The real input path: a PulseAudio daemon with a null sink, a tone played into it, recorded
// from the sink's monitor through QAudioSource.
TEST(AudioRecorder, RecordsAToneFromARealAudioServer)
{
    // Without these three tools the test is skipped, not failed.
    const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    const QString paplay = QStandardPaths::findExecutable(QStringLiteral("paplay"));
    if (pulse.isEmpty() || pactl.isEmpty() || paplay.isEmpty())
        GTEST_SKIP() << "no audio server can be started: pulseaudio and pulseaudio-utils are not installed";
    // All server paths live under a fresh temporary runtime directory, so this daemon neither
    // meets nor disturbs a user's own server.
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/korvel-pulse-XXXXXX"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("HOME"), runtime.path());
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime.path() + QStringLiteral("/pulse"));
    const QString server = QStringLiteral("unix:") + runtime.path() + QStringLiteral("/pulse/native");
    // PULSE_SERVER points every process started with env, the child test included, at this
    // daemon's socket.
    env.insert(QStringLiteral("PULSE_SERVER"), server);
    QProcess daemon;
    daemon.setProcessEnvironment(env);
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    // -n loads no default configuration, so only the listed modules exist: anonymous access on the
    // socket, a mono 11025 Hz null sink and a source copied from its monitor.
    daemon.start(pulse, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "--use-pid-file=no",
                         "--system=no", "-L", "module-native-protocol-unix auth-anonymous=1", "-L",
                         "module-null-sink sink_name=korvel_null rate=11025 channels=1", "-L",
                         // Qt lists no monitor sources as inputs: a remapped copy of the monitor is one.
                         "module-remap-source source_name=korvel_in master=korvel_null.monitor"});
    // Runs a tool against the daemon for at most five seconds and counts as success only on a
    // normal exit with code 0.
    auto runTool = [&](const QString &tool, const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(tool, args);
        p.waitForFinished(5000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    bool up = false;
    // Polls pactl info every 100 ms for up to about five seconds, stopping early if the daemon has
    // exited.
    for (int i = 0; i < 50 && !up && daemon.state() != QProcess::NotRunning; ++i) {
        QThread::msleep(100);
        up = runTool(pactl, {"info"});
    }
    if (!up) {
        daemon.kill();
        daemon.waitForFinished(2000);
        GTEST_SKIP() << "no audio server can be started: " << daemon.readAll().toStdString();
    }
    ASSERT_TRUE(runTool(pactl, {"set-default-source", "korvel_in"}));
    ASSERT_TRUE(runTool(pactl, {"set-default-sink", "korvel_null"}));

    // A 440 Hz tone of four seconds at half scale.
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    {
        SF_INFO info{};
        info.samplerate = 11025;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE *f = sf_open(QFile::encodeName(tone).constData(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        std::vector<short> s(11025 * 8);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = short(16000 * std::sin(2 * M_PI * 440 * double(i) / 11025));
        sf_write_short(f, s.data(), sf_count_t(s.size()));
        sf_close(f);
    }
    QProcess player;
    player.setProcessEnvironment(env);
    // A short latency, or the null sink renders (and its monitor delivers) in two-second blocks.
    player.start(paplay, {"--latency-msec=50", "--device=korvel_null", tone});

    // Qt's sound system connects once per process, to the server its environment names when
    // first asked: the recording runs in a process of its own, started with this server.
    QDir out(dir.filePath(QStringLiteral("rec")));
    out.mkpath(QStringLiteral("."));
    QProcessEnvironment childEnv = env;
    childEnv.insert(QStringLiteral("KORVEL_RECORD_INTO"), out.path());
    QProcess child;
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this test binary with only the child test selected; KORVEL_RECORD_INTO tells it where
    // to record and keeps it from skipping.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=AudioRecorderChild.RecordsTwoSecondsOfBusy")});
    // The child gets up to a minute, and its merged output is read even on timeout so that a
    // failure can show it.
    const bool finished = child.waitForFinished(60000);
    const QByteArray childOutput = child.readAll();
    player.waitForFinished(5000);
    // The daemon is stopped before the assertions, because a failing ASSERT returns from the test
    // at once.
    daemon.terminate();
    daemon.waitForFinished(3000);
    ASSERT_TRUE(finished) << childOutput.toStdString();
    ASSERT_EQ(child.exitCode(), 0) << childOutput.toStdString();
    // A skipped child also exits with code 0, so the output must report one passed test.
    ASSERT_TRUE(childOutput.contains("[  PASSED  ] 1 test")) << childOutput.toStdString();
    const QStringList files = out.entryList({QStringLiteral("*.wav")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const WavInfo w = readWav(out.filePath(files[0]));
    EXPECT_EQ(w.rate, 11025);
    // The child records about two seconds of BUSY plus a 200 ms release, so anything between 1.2
    // and 3 seconds passes.
    EXPECT_GT(w.frames, 11025 * 1.2) << "about two seconds of sound";
    EXPECT_LT(w.frames, 11025 * 3.0);
    // A half-scale sine has an RMS of about 0.35; an input that delivered silence would be near 0.
    EXPECT_GT(w.rms, 0.1) << "the tone is in the recording";
}

// The recording half of the test above, in its own process; skipped when run on its own.
TEST(AudioRecorderChild, RecordsTwoSecondsOfBusy)
{
    const QString into = qEnvironmentVariable("KORVEL_RECORD_INTO");
    if (into.isEmpty())
        GTEST_SKIP() << "runs inside RecordsAToneFromARealAudioServer";
    SteadyPanelClock clock;
    // Here the real Qt input and a steady clock take the place of the test doubles.
    AudioRecorder r(std::make_unique<QtAudioSampleSource>(), &clock);
    QStringList messages;
    QObject::connect(&r, &AudioRecorder::message, [&](const QString &m) { messages << m; });
    r.setSettings({1, 200, into, false});
    // Recording is switched on well before the first transmission, as a user does: the sound
    // system needs a moment (about two seconds here) before the input delivers. Then two
    // seconds of BUSY.
    r.setOn(true);
    QElapsedTimer t;
    t.start();
    // Ticks roughly every 20 ms plus event processing for 5.3 s: idle until 3 s, busy from 3 s to
    // 5 s, then 300 ms for the 200 ms release to close the file.
    while (t.elapsed() < 5300) {
        r.tick(busyState(t.elapsed() >= 3000 && t.elapsed() < 5000), false);
        // Processing events lets Qt's audio input deliver data between ticks.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    // stopAndSave writes out whatever is still open at the end.
    r.stopAndSave();
    // Any message, such as a missing device or a failed save, fails the child and so the parent.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char(' ')).toStdString();
}
