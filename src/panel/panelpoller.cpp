/*
 * Drives the scanner link from one single-shot QTimer, or from process() calls in manual driving,
 * over seven armed due times, each a time on the PanelClock or -1. start() queues the wake-up
 * stages, and readModel() then starts polling. pollTick() writes one poll command and arms the
 * watchdog. replyTick() gathers the reply until it is complete and decodes it into m_state. The
 * watchdog either queues a retry through the stage queue or gives up. Key presses go out at once
 * through send(), or as timed steps through runSequence().
 */
#include "panelpoller.h"

#include "core/settings.h"
#include "core/textfile.h"
#include "link/setup/comsetup.h"

#include <QFileInfo>

namespace korvel {

// Copies the speed, the three delays, the model, the four encryption settings and the fast-link
// flag; every other field keeps its PanelConfig default.
PanelConfig panelConfigFrom(const Settings &s)
{
    PanelConfig config;
    config.baud = s.baud;
    config.commandDelayMs = s.delay1;
    config.delay2 = s.delay2;
    config.delay3 = s.delay3;
    config.model = s.scannerModel();
    config.enc = {s.enc1, s.enc2, s.enc3, s.enc4};
    config.fastReplies = s.fastlink == 1;
    return config;
}

// The checks run in a fixed order: a missing device, then a permission refusal, then a busy port,
// then the system's error text.
QString portOpenMessage(const QString &device, bool unavailable, const QString &error,
                        const std::function<QString(const QString &)> &permission)
{
    // A "demo:" device skips the existence and permission checks, so it can only get the busy
    // warning or the generic message.
    const bool demo = device.startsWith(QLatin1String("demo:"), Qt::CaseInsensitive);
    if (!demo && !QFileInfo::exists(device))
        return QStringLiteral("The port %1 does not exist. Check that the scanner's cable is plugged in and "
                              "choose the port in the communication setup.")
            .arg(device);
    if (!demo && permission) {
        const QString denied = permission(device);
        if (!denied.isEmpty())
            return denied;
    }
    if (unavailable)
        return QStringLiteral("WARNING: Comport is already used by another application.");
    return QStringLiteral("The port %1 could not be opened: %2").arg(device, error);
}

namespace {

const QString NoCommunication =
    QStringLiteral("No communication, check baudrate, comsettings. Press HOLD to try again.");
const QString NoCommunicationStatus = QStringLiteral("No communication, Press HOLD to try again.");

// The poll command for a step and the reply step that follows it.
struct PollCommand
{
    const char *command;
    int next;
};

// A step names the reply now expected, and it also picks the command sent at the next tick. The
// full cycle is LCD, ST, SQ, SG, SQ, MD, RM, SQ, AT, IS, SB, CB, TB and back to step 0; step 12
// reaches the default.
PollCommand normalPoll(int step)
{
    switch (step) {
    case 0:
        return {"LCD", 1};
    case 1:
        return {"ST", 2};
    case 2:
        return {"SQ", 10};
    case 10:
        return {"SG", 3};
    case 3:
        return {"SQ", 4};
    case 4:
        return {"MD", 5};
    case 5:
        return {"RM", 6};
    case 6:
        return {"SQ", 11};
    case 11:
        return {"AT", 7};
    case 7:
        return {"IS", 8};
    case 8:
        return {"SB", 9};
    case 9:
        return {"CB", 12};
    default:
        return {"TB", 0};
    }
}

// Cycles LCD, MD, TB. A step left over from the normal cycle, other than 1 or 5, restarts at LCD;
// for example step 4 sends LCD and moves to step 1.
PollCommand fastPoll(int step)
{
    if (step == 1)
        return {"MD", 5};
    if (step == 5)
        return {"TB", 0};
    return {"LCD", 1};
}

} // namespace

// A null clock makes the poller create and own a steady clock; a clock passed in is only borrowed.
// Every timer starts disarmed.
PanelPoller::PanelPoller(LinePort &port, const PanelConfig &config, PanelClock *clock, QObject *parent)
    : QObject(parent), m_port(port), m_config(config)
{
    if (!clock) {
        m_ownClock = std::make_unique<SteadyPanelClock>();
        clock = m_ownClock.get();
    }
    m_clock = clock;
    m_due.fill(-1);
    m_permission = comsetup::permissionProblem;
    m_state.model.model = config.model;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PanelPoller::process);
}

PanelPoller::~PanelPoller()
{
    close();
}

// ------------------------------------------------------------------------------ the engine

void PanelPoller::setManualDriving(bool on)
{
    m_manual = on;
    if (on)
        m_timer.stop();
    else
        schedule();
}

void PanelPoller::arm(Timer t, qint64 delayMs, qint64 intervalMs)
{
    // A negative delay counts as zero. While process() is running, the rescheduling is left to
    // process()'s own final schedule() call.
    m_due[t] = m_clock->nowMs() + std::max<qint64>(0, delayMs);
    m_interval[t] = intervalMs;
    if (!m_inProcess)
        schedule();
}

qint64 PanelPoller::nextDueMs() const
{
    qint64 next = -1;
    for (qint64 d : m_due)
        if (d >= 0 && (next < 0 || d < next))
            next = d;
    return next;
}

void PanelPoller::schedule()
{
    // In manual driving the caller runs process(), and after close() nothing is woken again.
    if (m_manual || m_closed)
        return;
    const qint64 next = nextDueMs();
    if (next < 0) {
        m_timer.stop();
        return;
    }
    // The wait is clamped to 0..60000 ms, so a due time already past fires on the next event loop
    // turn.
    m_timer.start(int(std::clamp<qint64>(next - m_clock->nowMs(), 0, 60000)));
}

void PanelPoller::process()
{
    // Guards against reentry when an action sets off process() again.
    if (m_inProcess)
        return;
    m_inProcess = true;
    // Everything due by now, earliest first; a timer that comes due again while we are at
    // it waits for the next round, so a late call never turns into a burst.
    const qint64 now = m_clock->nowMs();
    // At most 64 firings run in one round. Because now is fixed and a periodic timer moves to at
    // least now + 1, each periodic timer fires at most once per round.
    for (int guard = 0; guard < 64 && !m_closed; ++guard) {
        int best = -1;
        for (int t = 0; t < TimerCount; ++t)
            if (m_due[t] >= 0 && m_due[t] <= now && (best < 0 || m_due[t] < m_due[best]))
                best = t;
        if (best < 0)
            break;
        const Timer t = Timer(best);
        // A one-shot timer is disarmed before its handler runs, so the handler may arm it again.
        if (m_interval[t] > 0)
            m_due[t] = std::max(m_due[t] + m_interval[t], now + 1);
        else
            m_due[t] = -1;
        fire(t);
    }
    m_inProcess = false;
    schedule();
}

void PanelPoller::fire(Timer t)
{
    switch (t) {
    case Reply:
        replyTick();
        break;
    case Poll:
        pollTick();
        break;
    case Watchdog:
        watchdog();
        break;
    case Stage:
        nextStage();
        break;
    case Sequence:
        nextSequenceStep();
        break;
    case HalfSecond:
        halfSecondTick();
        break;
    case AutoResume:
        autoResumeTick();
        break;
    case TimerCount:
        break;
    }
}

void PanelPoller::queueStages(std::vector<Step> steps)
{
    // Only an empty queue arms the Stage timer; a queue that is already running picks up the
    // appended steps as it goes.
    const bool idle = m_stages.empty();
    for (Step &s : steps)
        m_stages.push_back(std::move(s));
    if (idle && !m_stages.empty())
        arm(Stage, m_stages.front().delayMs);
}

void PanelPoller::nextStage()
{
    if (m_stages.empty())
        return;
    // The next stage is armed before the current action runs, so an action that queues more stages
    // adds them behind the ones left.
    Step s = std::move(m_stages.front());
    m_stages.pop_front();
    if (!m_stages.empty())
        arm(Stage, m_stages.front().delayMs);
    if (s.action)
        s.action();
}

void PanelPoller::runSequence(const KeySequence &sequence, bool pause)
{
    if (m_closed || sequence.isEmpty())
        return;
    const bool idle = m_sequence.empty();
    // With pause set, the commands are wrapped between pausePolling() and resumePolling() steps,
    // so no poll reply mixes with the sequence's output.
    if (pause)
        m_sequence.push_back({0, [this] { pausePolling(); }});
    for (const KeyStep &k : sequence) {
        const QByteArray c = k.command;
        // Each delay counts from the step before it. A step with an empty command only waits.
        m_sequence.push_back({k.pauseBeforeMs, [this, c] {
                                  if (!c.isEmpty())
                                      send(c);
                              }});
    }
    if (pause)
        m_sequence.push_back({0, [this] { resumePolling(); }});
    if (idle) {
        // The first step goes out at once when it has no pause before it.
        if (m_sequence.front().delayMs == 0) {
            // Runs every leading step with no delay at once, for example the pausePolling step and
            // a first command with zero delay.
            while (!m_sequence.empty() && m_sequence.front().delayMs == 0) {
                Step s = std::move(m_sequence.front());
                m_sequence.pop_front();
                s.action();
            }
        }
        if (!m_sequence.empty())
            arm(Sequence, m_sequence.front().delayMs);
    }
}

void PanelPoller::nextSequenceStep()
{
    if (m_sequence.empty())
        return;
    Step s = std::move(m_sequence.front());
    m_sequence.pop_front();
    s.action();
    // Steps with no delay that follow run in the same tick, so a run of zero-pause commands goes
    // out together.
    while (!m_sequence.empty() && m_sequence.front().delayMs == 0) {
        Step n = std::move(m_sequence.front());
        m_sequence.pop_front();
        n.action();
    }
    if (!m_sequence.empty())
        arm(Sequence, m_sequence.front().delayMs);
}

// ------------------------------------------------------------------------------ the port

void PanelPoller::write(const QByteArray &bytes)
{
    // Writes are silently dropped after close() or while the port is shut, for example between the
    // retry's close and reopen.
    if (!m_closed && m_port.isOpen())
        m_port.write(bytes);
}

void PanelPoller::discardInput()
{
    if (m_port.isOpen())
        m_port.readAll();
}

void PanelPoller::openPort()
{
    // Each call reopens the port from scratch, even one that is already open.
    if (m_port.isOpen())
        m_port.close();
    // Every retry reopens the port: what keeps it from opening is said once, not each time.
    if (m_port.open(m_config.baud) || m_openProblemSaid)
        return;
    m_openProblemSaid = true;
    emit message(portOpenMessage(m_port.portName(), m_port.deviceUnavailable(), m_port.errorString(), m_permission));
}

void PanelPoller::send(const QByteArray &command)
{
    // commandSent is emitted even when write() drops the bytes.
    write(command + "\r\n");
    emit commandSent(command);
}

// ----------------------------------------------------------------------------- start / stop

void PanelPoller::start()
{
    m_closed = false;
    m_gaveUp = false;
    m_answered = false;
    m_openProblemSaid = false;
    openPort();
    // With d = 100 the stages run at 0 (IDF), 100 (CDF), 200 (QUF), 300 (discard, then VR), 400
    // (SI) and 500 ms (readModel).
    const int d = m_config.commandDelayMs;
    auto sendStage = [this](const char *c) { return [this, c] { send(c); }; };
    queueStages({{0, sendStage("IDF")},
                 {d, sendStage("CDF")},
                 {d, sendStage("QUF")},
                 {d, [this] { discardInput(); }},
                 {0, sendStage("VR")},
                 {d, sendStage("SI")},
                 {d, [this] { readModel(); }}});
}

void PanelPoller::readModel()
{
    // Reads whatever came in since the discard at the VR stage, that is the VR and SI replies.
    m_modelReply = m_port.isOpen() ? m_port.readAll() : QByteArray();
    if (!m_config.versionFile.isEmpty()) {
        QByteArray line = m_modelReply;
        // The version file gets the reply as one line, with CR LF added at its end.
        line.replace('\r', ' ').replace('\n', ' ');
        writeFileBytes(m_config.versionFile, line.trimmed() + "\r\n");
    }
    const QByteArray &r = m_modelReply;
    Model m = m_config.model;
    // The first name found wins. A reply that names none keeps the model from the settings.
    if (r.contains("UBC33"))
        m = Model::UBC3300;
    else if (r.contains("BC296D"))
        m = Model::BC296D;
    else if (r.contains("BC250D"))
        m = Model::BC250D;
    else if (r.contains("BC796D"))
        m = Model::BC796D;
    else if (r.contains("BC785D"))
        m = Model::BC785D;
    m_state.model.model = m;
    emit modelDetected();
    // Polling begins only here, once the start-up stages are done.
    resumePolling();
}

void PanelPoller::close()
{
    // Safe to call twice; the destructor calls it as well.
    if (m_closed)
        return;
    m_closed = true;
    // Disarms every timer and drops all pending stages and sequence steps, so nothing queued runs
    // later.
    m_due.fill(-1);
    m_stages.clear();
    m_sequence.clear();
    m_timer.stop();
    m_port.close();
}

void PanelPoller::startPollTimers()
{
    // The first poll goes out one interval (25 ms) after arming.
    arm(Poll, PollIntervalMs, PollIntervalMs);
    const int replyMs = m_config.fastReplies ? FastReplyIntervalMs : ReplyIntervalMs;
    arm(Reply, replyMs, replyMs);
}

void PanelPoller::pausePolling()
{
    // Setting MaxRetries is below pollTick()'s cut-off of MaxRetries + 1, so this does not block
    // polling by itself. It does meet pressModeKey()'s restart test (above 18).
    m_state.retryCount = MaxRetries;
    discardInput();
    disarm(Poll);
    disarm(Watchdog);
}

void PanelPoller::resumePolling()
{
    // Sequence steps and stages are cleared by close(), but a direct call could still arrive after
    // it.
    if (m_closed)
        return;
    m_state.retryCount = 0;
    m_gaveUp = false;
    if (!m_port.isOpen())
        openPort();
    discardInput();
    m_state.replyBuffer.clear();
    m_state.awaitingReply = false;
    // Polling starts again from LCD with an empty buffer, so no reply half-read before the pause
    // gets decoded.
    m_state.pollStep = 0;
    m_state.fastPoll = false;
    startPollTimers();
    // HalfSecond and AutoResume are armed only when not already armed, so repeated resumes keep
    // their phase.
    if (m_due[HalfSecond] < 0)
        arm(HalfSecond, 500, 500);
    if (m_due[AutoResume] < 0)
        arm(AutoResume, 100, 100);
}

// ------------------------------------------------------------------------------- polling

void PanelPoller::pollTick()
{
    // Only one poll is outstanding at a time. Past 21 retries polling stops unless keepRetrying is
    // set.
    if (m_state.awaitingReply || (m_state.retryCount > MaxRetries + 1 && !m_config.keepRetrying))
        return;
    discardInput();
    m_state.replyBuffer.clear();
    const PollCommand c = m_state.fastPoll ? fastPoll(m_state.pollStep) : normalPoll(m_state.pollStep);
    // Poll commands end with CR alone, unlike key commands.
    write(QByteArray(c.command) + '\r');
    m_state.pollStep = c.next;
    m_state.awaitingReply = true;
    arm(Watchdog, WatchdogMs);
}

void PanelPoller::replyTick()
{
    // Input is read at every tick even when no poll awaits a reply; pollTick() throws it away
    // before the next poll.
    if (m_port.isOpen())
        m_state.replyBuffer += m_port.readAll();
    if (!m_state.awaitingReply || !replyComplete(m_state.pollStep, m_state.replyBuffer))
        return;
    handleReply();
    m_state.awaitingReply = false;
    disarm(Watchdog);
    m_state.replyBuffer.clear();
}

void PanelPoller::handleReply()
{
    const int step = m_state.pollStep;
    m_answered = true;
    // Only an LCD reply clears the retry count. The other replies clear it only indirectly, by
    // disarming the watchdog in replyTick().
    if (step == ReplyLcd) {
        m_state.retryCount = 0;
        afterDisplay(decodeDisplay(m_state.replyBuffer, m_state));
        emit displayChanged();
    } else {
        const QString before = m_state.statusText;
        // Before the MD reply is decoded, the status text is set back to the mode text. While the
        // notice lasts, the decoded mode text is saved in m_modeStatus and the notice stays on the
        // line. Once the notice has expired, the mode text takes over and m_noticeUntilMs goes
        // back to -1.
        const bool notice = m_noticeUntilMs >= 0 && m_clock->nowMs() < m_noticeUntilMs;
        if (step == ReplyMd && m_noticeUntilMs >= 0)
            m_state.statusText = m_modeStatus;
        decodeReply(step, m_state.replyBuffer, m_state);
        if (step == ReplyMd) {
            if (notice) {
                m_modeStatus = m_state.statusText;
                m_state.statusText = m_notice;
            } else {
                m_noticeUntilMs = -1;
            }
            if (m_state.statusText != before)
                emit statusTextChanged(m_state.statusText);
        }
    }
    emit statusChanged();
}

void PanelPoller::afterDisplay(bool fast)
{
    // When the scanner starts scanning or searching, the busy, ID, lockout and attenuator state is
    // cleared and the auto-resume count restarts. fastPollStarted is emitted once for each such
    // change.
    if (fast && !m_state.fastPoll) {
        m_state.busy = false;
        m_state.talkGroupId.clear();
        m_state.idListLocation.clear();
        m_state.idTag.clear();
        m_state.lockout = false;
        m_state.attenuator = false;
        m_busyStartS = 0;
        m_state.fastPoll = true;
        emit fastPollStarted();
    }
    m_state.fastPoll = fast;
    const QString indicator = encryptionIndicator(m_state);
    // An immediate encryption check runs only when the indicator changes; halfSecondTick() also
    // checks it every 500 ms.
    if (indicator != m_lastIndicator) {
        m_lastIndicator = indicator;
        checkEncryption();
    }
}

void PanelPoller::setStatusText(const QString &text)
{
    m_state.statusText = text;
    emit statusTextChanged(text);
}

void PanelPoller::watchdog()
{
    setStatusText(QStringLiteral("Retry:") + QString::number(m_state.retryCount));
    // Disarming Reply also stops reading replies until the reopen stage calls startPollTimers().
    disarm(Poll);
    disarm(Reply);
    m_state.awaitingReply = false;
    ++m_state.retryCount;
    // Counting from 0, time-outs 1..20 each queue a retry: a lone CR, 300 ms, close, 300 ms,
    // reopen and restart at LCD. The 21st time-out gives up.
    if (m_state.retryCount <= MaxRetries || m_config.keepRetrying) {
        queueStages({{0, [this] { write("\r"); }},
                     {RetryPauseMs, [this] { m_port.close(); }},
                     {RetryPauseMs, [this] {
                          if (m_closed)
                              return;
                          openPort();
                          discardInput();
                          m_state.replyBuffer.clear();
                          m_state.pollStep = 0;
                          startPollTimers();
                      }}});
        return;
    }
    // After giving up, no poll is armed, and only restartAfterGivingUp() or resumePolling() starts
    // polling again.
    m_gaveUp = true;
    emit message(NoCommunication);
    setStatusText(NoCommunicationStatus);
}

void PanelPoller::restartAfterGivingUp()
{
    // Drops any pending retry stages, so that an old reopen cannot restart the poll timers a
    // second time.
    m_stages.clear();
    disarm(Stage);
    disarm(Poll);
    disarm(Reply);
    disarm(Watchdog);
    m_state.retryCount = 0;
    m_state.awaitingReply = false;
    m_gaveUp = false;
    openPort();
    discardInput();
    m_state.replyBuffer.clear();
    m_state.pollStep = 0;
    startPollTimers();
}

void PanelPoller::halfSecondTick()
{
    checkEncryption();
    // The tag of the talk-group ID on the display.
    const PanelState &s = m_state;
    // The tag is looked up again every half second while the ID is valid and shown in a trunking
    // mode on a bank. Once conditions fail, the tag is kept only while the same ID stays on the
    // display.
    if (m_idLookup && s.busy && s.idValid && s.idShown && s.trunkBankNumber >= 1 &&
        modeIn(s.modeCode, {10, 11, 14, 15, 18, 19}) && s.currentBank >= 1 && !s.model.class296()) {
        m_state.idTag = m_idLookup(s.currentBank, s.talkGroupId);
        m_idTagFor = s.talkGroupId;
    } else if (s.talkGroupId != m_idTagFor) {
        m_state.idTag.clear(); // the tag of an ID no longer on the display
    }
    emit halfSecond();
}

void PanelPoller::checkEncryption()
{
    // "KEY00" goes out on every check that shouldSkipEncrypted() passes.
    if (shouldSkipEncrypted(m_state, m_config.enc))
        send("KEY00");
}

void PanelPoller::setAutoResume(bool on, int seconds)
{
    m_config.autoResume = on;
    m_config.autoResumeSeconds = seconds;
}

void PanelPoller::autoResumeTick()
{
    const QString &m = m_state.modeCode;
    // In the "Menu" and "01" modes the busy count is left as it is.
    if (m == QLatin1String("Menu") || m == QLatin1String("01"))
        return;
    // Whole seconds of the panel's clock, never 0 (0 means "not counting").
    const qint64 now = m_clock->nowMs() / 1000 + 1;
    if (m_state.busy && m_busyStartS == 0)
        m_busyStartS = now;
    const qint64 elapsed = m_busyStartS > 0 ? now - m_busyStartS : 0;
    // A count older than 99 s starts over from now.
    if (elapsed > 99)
        m_busyStartS = now;
    if ((m == QLatin1String("00") || m == QLatin1String("02")) && m_config.autoResume &&
        elapsed > m_config.autoResumeSeconds) {
        send("KEY00");
        m_busyStartS = 0;
    }
}

// ---------------------------------------------------------------------------------- keys

void PanelPoller::pressModeKey(int key, bool rightButton)
{
    runSequence(modeKeySequence(key, m_state, rightButton));
    // Runs the key's sequence first, then restarts the link if more than 18 retries have been
    // counted.
    if ((key == KeyHold || key == KeyManual) && m_state.retryCount > 18 && !m_closed)
        restartAfterGivingUp();
}

void PanelPoller::pressKeypad(int key)
{
    const QByteArray c = keypadCommand(key);
    if (!c.isEmpty())
        send(c);
}

void PanelPoller::pressFunctionKey(int key, bool rightButton)
{
    if (key == FnMode) {
        const QByteArray c = modulationCommand(m_state.modulation);
        if (c.isEmpty())
            return;
        // The pause and resume around the single command clear any reply in flight and restart the
        // poll cycle at LCD.
        pausePolling();
        send(c);
        resumePolling();
        return;
    }
    runSequence(functionKeySequence(key, m_state, rightButton));
}

QString PanelPoller::tune(const QString &text)
{
    QString normalised, problem;
    const QVector<QByteArray> commands = tuneCommands(text, &normalised, &problem);
    // A problem still leads to sending whatever commands tuneCommands() returned.
    if (!problem.isEmpty())
        showNotice(problem);
    for (const QByteArray &c : commands)
        send(c);
    return normalised;
}

void PanelPoller::showNotice(const QString &text)
{
    // Saves the mode text only for the first notice, so a notice shown on top of another one does
    // not save the first notice as the mode text.
    if (m_noticeUntilMs < 0)
        m_modeStatus = m_state.statusText;
    m_notice = text;
    m_noticeUntilMs = m_clock->nowMs() + NoticeMs;
    setStatusText(text);
}

void PanelPoller::toggleActive(ActiveGroup group, int number)
{
    std::array<bool, 10> &flags = group == ActiveGroup::ScanBanks     ? m_state.scanBanks
                                  : group == ActiveGroup::SearchBanks ? m_state.searchBanks
                                                                      : m_state.scanLists;
    // The command is built from the flags as they stand before the change. A number outside 1..10
    // leaves the flags unchanged, but the command is still sent.
    const QByteArray c = toggleCommand(group, flags, number);
    // Shown at once; the next SB, CB or IS poll redraws the row from the scanner's answer.
    if (number >= 1 && number <= 10)
        flags[number - 1] = !flags[number - 1];
    send(c);
    emit statusChanged();
}

void PanelPoller::startPresetSearch(const SearchPreset &preset)
{
    // For example, at 9600 baud the pause is delay2, 200 ms by default.
    const int d = presetPauseMs(m_config.baud, m_config.commandDelayMs, m_config.delay2, m_config.delay3);
    runSequence(presetSearchSequence(preset, d), true);
}

} // namespace korvel
