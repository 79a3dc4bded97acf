#pragma once
// PanelPoller: the control panel's link to the scanner. A small event-driven state machine on
// the thread that owns it (the user-interface thread): it opens the port, wakes the scanner
// and reads its model, then sends one status poll every 25 ms tick while no reply is awaited
// (LCD, ST, SQ, SG, SQ, MD, RM, SQ, AT, IS, SB, CB, TB; only LCD, MD and TB while the scanner
// scans or searches), collects replies every 50 ms and decodes each into the PanelState.
// A reply that does not come within 1000 ms starts a retry (a lone CR, 0.3 s, close, 0.3 s,
// reopen); after 21 time-outs in a row the poller gives up until HOLD or MANUAL is pressed,
// unless it is told to keep retrying. Key commands go out at once with CR LF; command
// sequences with pauses run from the same timers. Nothing ever waits: every pause is a due
// time that the next timer event picks up.
//
// Time comes from a PanelClock. By default a QTimer drives the machine at the next due
// time; a test or benchmark switches that off (setManualDriving) and calls process() at
// the times nextDueMs() names, with a clock of its own, so minutes of polling take
// milliseconds.

#include "displaydecoder.h"
#include "panelkeys.h"
#include "panelstate.h"

#include "core/lineclock.h"
#include "core/lineport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <functional>

namespace korvel {

struct Settings;

class PanelClock
{
public:
    virtual ~PanelClock() = default;
    virtual qint64 nowMs() const = 0;
};

// The steady clock of the running program.
class SteadyPanelClock : public PanelClock
{
public:
    SteadyPanelClock() { m_timer.start(); }
    qint64 nowMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

// A clock that moves only when told (tests, benchmarks).
class ManualPanelClock : public PanelClock
{
public:
    qint64 nowMs() const override { return m_ms; }
    void setMs(qint64 ms) { m_ms = ms; }

private:
    qint64 m_ms = 0;
};

// A manual panel clock seen as a line clock counted from an origin, for a simulated port that
// must read the same time as the poller. The poller never waits on its port, so sleeping only
// moves the manual clock forward.
class ManualLineClock : public LineClock
{
public:
    ManualLineClock(ManualPanelClock &clock, TimePoint origin) : m_clock(clock), m_origin(origin) {}
    TimePoint now() const override { return m_origin + std::chrono::milliseconds(m_clock.nowMs()); }
    void sleepUntil(TimePoint t) override
    {
        const qint64 ms = std::chrono::ceil<std::chrono::milliseconds>(t - m_origin).count();
        m_clock.setMs(std::max(ms, m_clock.nowMs()));
    }

private:
    ManualPanelClock &m_clock;
    TimePoint m_origin;
};

struct PanelConfig
{
    int baud = 19200;
    int commandDelayMs = 100;  // the configured command delay (delay1)
    int delay2 = 200, delay3 = 400;
    bool keepRetrying = false; // vfo.ini option12
    Model model = Model::BC785D; // from the settings; the SI reply refines it
    bool autoResume = false;     // option2
    int autoResumeSeconds = 5;
    // The fast transfer option: replies are collected every FastReplyIntervalMs instead of
    // every ReplyIntervalMs, so a reply is read about as it arrives. What is sent, and in
    // which order, stays the same.
    bool fastReplies = false;
    std::array<int, 4> enc{1, 1, 1, 1};
    QString versionFile;         // version.ini; empty = not written
};

// The configuration the program's settings give (speed, delays, model, encryption skipping);
// the panel's own options (vfo.ini) are the caller's.
PanelConfig panelConfigFrom(const Settings &settings);

// What the panel says when its port does not open, from the device's name, whether the
// port called it unavailable and the system's reason: a device that is not there is named,
// one the user may not open gets the permission advice of the communication setup
// (permission() gives it, empty when the user may), one in use gets the classic warning.
QString portOpenMessage(const QString &device, bool unavailable, const QString &error,
                        const std::function<QString(const QString &)> &permission);

class PanelPoller : public QObject
{
    Q_OBJECT
public:
    PanelPoller(LinePort &port, const PanelConfig &config, PanelClock *clock = nullptr,
                QObject *parent = nullptr);
    ~PanelPoller() override;

    static constexpr int PollIntervalMs = 25;
    static constexpr int ReplyIntervalMs = 50;
    static constexpr int FastReplyIntervalMs = 2;
    static constexpr int WatchdogMs = 1000;
    static constexpr int RetryPauseMs = 300;
    static constexpr int MaxRetries = 20;

    // Opens the port and runs the start-up sequence; polling follows by itself.
    void start();
    // Closes the port and stops every timer; nothing is sent afterwards.
    void close();
    bool isClosed() const { return m_closed; }
    // Suspends polling for a command sequence; resumePolling() starts it again (reopening
    // the port if it is closed).
    void pausePolling();
    void resumePolling();
    // True after the poller gave up (21 time-outs in a row).
    bool gaveUp() const { return m_gaveUp; }
    // True once the scanner answered a poll since start().
    bool answered() const { return m_answered; }
    // Replaces the check whether the user may open a device (tests).
    void setPermissionCheck(std::function<QString(const QString &)> check) { m_permission = std::move(check); }

    // Keys. HOLD and MANUAL restart a link the poller gave up on.
    void pressModeKey(int key, bool rightButton = false);
    void pressKeypad(int key);
    void pressFunctionKey(int key, bool rightButton = false);
    // Direct tune; returns the normalised text for the box. A text that is no frequency in
    // the scanner's range sends nothing and shows why on the status line (a notice).
    QString tune(const QString &text);
    // A message of the panel's own on the status line; the mode text of the MD replies takes
    // the line back after NoticeMs.
    void showNotice(const QString &text);
    static constexpr int NoticeMs = 5000;
    void toggleActive(ActiveGroup group, int number);
    void startPresetSearch(const SearchPreset &preset);
    // One command with CR LF, at once (between polls if need be).
    void send(const QByteArray &command);
    // Commands with pauses; with pause set, polling is suspended around them.
    void runSequence(const KeySequence &sequence, bool pause = false);
    // A new frequency was logged: the auto-resume count starts again.
    void resetBusyTimer() { m_busyStartS = 0; }

    void setAutoResume(bool on, int seconds);
    void setKeepRetrying(bool on) { m_config.keepRetrying = on; }
    void setEncryptionSkip(const std::array<int, 4> &enc) { m_config.enc = enc; }
    // The tag lookup of talk-group IDs (bank 1..10, displayed ID); none by default.
    void setIdTagLookup(std::function<QString(int, const QString &)> lookup) { m_idLookup = std::move(lookup); }

    const PanelState &state() const { return m_state; }
    const PanelConfig &config() const { return m_config; }
    QByteArray modelReply() const { return m_modelReply; }
    qint64 nowMs() const { return m_clock->nowMs(); }
    PanelClock *clock() const { return m_clock; }

    // Driving: by default a QTimer calls process() when something is due.
    void setManualDriving(bool on);
    // The earliest due time of anything pending; -1 when nothing is.
    qint64 nextDueMs() const;
    // Runs everything due by now.
    void process();

signals:
    void displayChanged();                  // an LCD reply was decoded
    void statusChanged();                   // any reply was decoded
    void statusTextChanged(const QString &text);
    void message(const QString &text);      // for a message box
    void modelDetected();
    void fastPollStarted();                 // the scanner went back to scanning or searching
    void halfSecond();                      // the 500 ms tick of the activity log
    void commandSent(const QByteArray &command);

private:
    enum Timer { Reply, Poll, Watchdog, Stage, Sequence, HalfSecond, AutoResume, TimerCount };
    struct Step
    {
        int delayMs = 0;
        std::function<void()> action;
    };

    void arm(Timer t, qint64 delayMs, qint64 intervalMs = 0);
    void disarm(Timer t) { m_due[t] = -1; }
    void fire(Timer t);
    void schedule();

    void pollTick();
    void replyTick();
    void watchdog();
    void halfSecondTick();
    void autoResumeTick();
    void handleReply();
    void afterDisplay(bool fast);
    void checkEncryption();
    void setStatusText(const QString &text);
    void restartAfterGivingUp();
    void startPollTimers();
    void openPort();
    void write(const QByteArray &bytes);
    void discardInput();
    void readModel();
    void queueStages(std::vector<Step> steps);
    void nextStage();
    void nextSequenceStep();

    LinePort &m_port;
    PanelConfig m_config;
    std::unique_ptr<PanelClock> m_ownClock;
    PanelClock *m_clock;
    QTimer m_timer;
    bool m_manual = false;
    bool m_closed = false;
    bool m_gaveUp = false;
    bool m_inProcess = false;
    bool m_answered = false;
    bool m_openProblemSaid = false; // a port that does not open is reported once per start
    std::function<QString(const QString &)> m_permission;

    std::array<qint64, TimerCount> m_due;
    std::array<qint64, TimerCount> m_interval{};
    std::deque<Step> m_stages;
    std::deque<Step> m_sequence;

    PanelState m_state;
    QByteArray m_modelReply;
    qint64 m_busyStartS = 0;
    QString m_notice;
    qint64 m_noticeUntilMs = -1;
    QString m_modeStatus; // the status text the MD replies give, kept while a notice shows
    QString m_lastIndicator;
    std::function<QString(int, const QString &)> m_idLookup;
    QString m_idTagFor; // the ID whose tag idTag holds
};

} // namespace korvel
