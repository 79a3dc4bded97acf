/*
 * Runs one read, send or bank delete against the scanner on the job's copy of the data, and
 * records each step in the report. open() wakes the scanner, stores its version text, learns the
 * model family and polls bank names and trunk types. read() and send() detect the model, fix the
 * channel span with checkRange(), move each channel through ChannelReader or ChannelWriter (and
 * optionally ChannelVerifier), then run the ticked trunk, ID and search phases and finalStep().
 * The methods share m_request, m_mode, m_first/m_last, m_firstBank/m_lastBank, m_sendList and
 * m_bankHasTrunk, so checkRange() must succeed before any channel loop uses the span.
 */
#include "transferjob.h"

#include "bankpolls.h"
#include "channelreader.h"
#include "channelverifier.h"
#include "channelwriter.h"

#include <QDir>
#include <QElapsedTimer>

namespace korvel {

namespace {

const QString crlf = QStringLiteral("\r\n");

} // namespace

// Each bound is parsed and held to 1..1000, then the two are swapped if reversed: "1200" and "50"
// become 1000 and 50, then 50 to 1000.
ChannelSpan clampChannelRange(const QString &start, const QString &end)
{
    auto clamp = [](int v) { return v < 1 ? 1 : (v > 1000 ? 1000 : v); };
    ChannelSpan s{clamp(parseInt(start)), clamp(parseInt(end))};
    if (s.last < s.first)
        std::swap(s.first, s.last);
    return s;
}

TransferJob::TransferJob(LineTransport &transport, TransferData &data, JobUi &ui,
                         const QString &programFolder)
    : m_link(transport, data, ui), m_t(transport), m_data(data), m_ui(ui), m_folder(programFolder)
{
}

// An empty program folder leaves the bare name, which Qt resolves against the current working
// directory.
QString TransferJob::programFile(const QString &name) const
{
    return m_folder.isEmpty() ? name : QDir(m_folder).filePath(name);
}

// Returns 1 as soon as any channel of the bank has a frequency that parses above zero, otherwise
// 0. sendChannels() uses this to refuse a single-bank send of an empty bank.
int TransferJob::bankHasData(const MemoryImage &image, int bank)
{
    if (bank < 0 || bank > 10)
        return 0;
    for (int c = 1; c <= ChannelsPerBank; ++c)
        if (parseNumber(image.channels[Frequency][c][bank]) > 0)
            return 1;
    return 0;
}

// True when any channel of the bank has its Trunk field set to exactly "1". The result is cached
// in m_bankHasTrunk for ChannelWriter.
bool TransferJob::bankHasTrunk(const MemoryImage &image, int bank)
{
    for (int c = 1; c <= ChannelsPerBank; ++c)
        if (image.channels[Trunk][c][bank] == QLatin1String("1"))
            return true;
    return false;
}

// ---------------------------------------------------------------- opening

Outcome TransferJob::open(TransferMode mode)
{
    // Stored so that runDataPhases() and finalStep() know the direction of the session.
    m_mode = mode;
    m_ui.busy(true);
    // A failed open only warns, and only when the device reports itself unavailable; the opening
    // goes on either way. Each false waitDelay() ends the opening as Stopped.
    if (!m_t.open() && m_t.port().deviceUnavailable())
        m_ui.message(
            QStringLiteral("The selected comport is already in use or not available in your system!"));
    m_t.flushInput();
    if (!m_t.waitDelay())
        return Outcome::Stopped;
    for (const QString &c : cmd::wakeUpSequence(m_data.settings.family())) {
        m_t.send(c);
        if (!m_t.waitDelay())
            return Outcome::Stopped;
    }
    // Input is flushed before the two queries, so the readInput() below holds their replies and
    // not the wake-up echoes.
    m_t.flushInput();
    m_t.send(cmd::versionQuery());
    if (!m_t.waitDelay())
        return Outcome::Stopped;
    m_t.send(cmd::modelQuery());
    if (!m_t.waitDelay())
        return Outcome::Stopped;
    QByteArray version = m_t.readInput();
    // The reply is flattened to one line and trimmed. If version.ini cannot be opened, the step is
    // skipped without a message.
    QFile ini(programFile(QStringLiteral("version.ini")));
    if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QByteArray line = version;
        line.replace('\r', ' ').replace('\n', ' ');
        ini.write(line.trimmed() + "\r\n");
    }
    // The current family is passed in, so it is used when the version text does not settle the
    // question.
    m_data.settings.flags.bc785d = cmd::familyFromVersionText(version, m_data.settings.family());
    m_ui.communicationCaption(m_data.settings.family() == 1 ? QStringLiteral("Communication BC7xxD")
                                                            : QStringLiteral("Communication BC2xxD"));
    for (int b = 0; b < 10; ++b)
        m_bankHasTrunk[b] = bankHasTrunk(m_data.image, b);

    // In Read mode namesReadOk is cleared first, so a failed name poll never leaves an earlier
    // true. A failed poll returns Stopped if a stop was requested, otherwise Released.
    BankPolls polls(m_link);
    if (mode == TransferMode::Read) {
        m_data.scanner.namesReadOk = false;
        if (!polls.readBankNames())
            return m_t.stopRequested() ? Outcome::Stopped : Outcome::Released;
    }
    if (!polls.readTrunkTypes(mode == TransferMode::Read))
        return m_t.stopRequested() ? Outcome::Stopped : Outcome::Released;
    return Outcome::Done;
}

// ---------------------------------------------------------------- model detection

bool TransferJob::detectScanner(cmd::DetectPurpose purpose)
{
    m_ui.busy(true);
    // A closed port only produces a warning; the query is still sent, and detection fails later if
    // nothing answers.
    if (!m_t.port().isOpen())
        m_ui.message(cmd::portBusyDuringQueryMessage(), QString(), Prompter::Icon::Critical);
    m_t.flushInput();
    // The model query goes out twice with 0.3 s pauses, and both replies are judged together from
    // one read of the input.
    m_t.send(cmd::modelQuery());
    m_t.waitSeconds(0.3);
    m_t.send(cmd::modelQuery());
    m_t.waitSeconds(0.3);
    const cmd::ModelDetection d = cmd::detectModel(m_t.readInput(), m_data.settings.flags);
    // A stop is checked before the no-scanner message, so a stopped job shows no error box.
    if (m_t.stopRequested())
        return false;
    if (!d.detected) {
        m_ui.busy(false);
        m_ui.message(cmd::noScannerMessage(purpose, m_t.port().portName(), m_t.baud()), QString(),
                     Prompter::Icon::Critical);
        return false;
    }
    // A failed query leaves the model flags alone (nothing was learned about the model).
    m_data.settings.flags = d.flags;
    return true;
}

// Sets the absolute channel span and bank bounds for the request. A send span starts one channel
// early because the send loop runs from m_first+1. For example, SingleBank with bank 2 gives
// 200..300 on upload (channels 201..300 sent) and 201..300 on download. A channel range always
// keeps banks 0..9.
bool TransferJob::checkRange(bool upload)
{
    const TransferRequest &r = m_request;
    if (r.option == RangeOption::None) {
        m_ui.message(QStringLiteral("Please select All Banks or Single Bank."));
        return false;
    }
    if (r.option == RangeOption::SingleBank && (r.bank < 0 || r.bank > 9)) {
        m_ui.message(upload ? QStringLiteral("Please select which bank you want to upload.")
                            : QStringLiteral("Please select which bank you want to download."));
        return false;
    }
    const int before = upload ? 1 : 0; // the send range starts at the channel before the first
    switch (r.option) {
    case RangeOption::AllBanks:
        m_first = 1 - before;
        m_last = 1000;
        m_firstBank = 0;
        m_lastBank = 9;
        break;
    case RangeOption::SingleBank:
        m_first = r.bank * 100 + 1 - before;
        m_last = r.bank * 100 + 100;
        m_firstBank = m_lastBank = r.bank;
        break;
    case RangeOption::ChannelRange: {
        const ChannelSpan span = clampChannelRange(r.start, r.end);
        m_first = span.first - before;
        m_last = span.last;
        m_firstBank = 0;
        m_lastBank = 9;
        break;
    }
    // Not reached: None was already refused above.
    case RangeOption::None:
        break;
    }
    return true;
}

// ---------------------------------------------------------------- shared steps

Outcome TransferJob::stopOutcome(Exchange s)
{
    // The common end of every interrupted step: the report gets the interruption, the retry count
    // is reset and the logs are closed.
    m_link.interrupted(s, QString());
    m_link.resetRetries();
    m_link.closeLogs();
    return Outcome::Stopped;
}

// "PC "+b, then 0.1 s later whatever has come: the reply that names the bank. A slow scanner's
// reply is waited for up to the response time-out; replies of other banks (late ones) are
// discarded, so a slow line never shifts the priority channels by one bank.
std::optional<int> TransferJob::readPriority(int bank)
{
    m_t.send(cmd::priorityQuery(bank));
    // On a fast link the 0.1 s pause is skipped and the first read takes whatever has already
    // arrived.
    if (!m_link.fast())
        m_t.waitSeconds(0.1);
    QByteArray text = m_t.readInput();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        for (const QByteArray &line : cmd::replyLines(text))
            if (cmd::priorityReplyBelongs(line, bank))
                return cmd::parsePriority(line);
        // Only complete lines are judged: a line still arriving is waited for.
        const int keep = text.lastIndexOf('\r') + 1;
        // When there is no '\r' at all, lastIndexOf gives -1, keep becomes 0 and the whole text is
        // kept.
        text = text.mid(keep);
        // The time-out counts from the first read, so each later wait gets only the time that is
        // left.
        const qint64 left = m_t.responseTimeoutMs() - clock.elapsed();
        if (left <= 0 || m_t.stopRequested())
            return std::nullopt;
        QByteArray more;
        if (m_t.awaitReply(more, int(left)) != LineTransport::Reply::Ok)
            return std::nullopt;
        text += more;
    }
}

// Resets the retries and closes and reopens the port.
void TransferJob::afterStop()
{
    m_link.resetRetries();
    m_t.close();
    m_t.open();
}

// Reading runs the IDs before the bank settings, and sending runs them the other way round; search
// data is always last. Only ticked kinds run, each with the first phase of that kind in m_phases.
// Any failure or stop returns false, which the callers turn into Stopped.
bool TransferJob::runDataPhases()
{
    using K = DataPhase::Kind;
    const bool read = m_mode == TransferMode::Read;
    const K order[3] = {read ? K::TrunkIds : K::TrunkBankSettings, read ? K::TrunkBankSettings : K::TrunkIds,
                        K::SearchEvents};
    for (K kind : order) {
        const bool ticked = kind == K::TrunkIds            ? m_request.trunkIds
                            : kind == K::TrunkBankSettings ? m_request.trunkBankSettings
                                                           : m_request.searchEvents;
        if (!ticked)
            continue;
        for (const auto &phase : m_phases) {
            if (phase && phase->kind() == kind) {
                if (!read && m_request.changes) {
                    if (!sendChangedPhase(*phase))
                        return false;
                    break;
                }
                if (!(read ? phase->read(*this) : phase->send(*this)) || m_t.stopRequested())
                    return false;
                break;
            }
        }
    }
    return true;
}

// "Only what changed": a phase goes whole when every bank changed (or for the search data),
// bank by bank for the banks that changed, and not at all when nothing did.
bool TransferJob::sendChangedPhase(DataPhase &phase)
{
    // Unchanged search data counts as success without sending anything.
    const ChangedSet &changes = *m_request.changes;
    if (phase.kind() == DataPhase::SearchEvents)
        return !changes.search || (phase.send(*this) && !m_t.stopRequested());
    const std::array<bool, 10> &banks =
        phase.kind() == DataPhase::TrunkIds ? changes.idBanks : changes.trunkBanks;
    // If no bank changed, count is 0, the loop below sends nothing and the result is true.
    int count = 0;
    for (bool b : banks)
        count += b ? 1 : 0;
    if (count == 10)
        return phase.send(*this) && !m_t.stopRequested();
    // Each changed bank is sent as a single-bank request. The loop ends at the first failure or
    // stop. Afterwards the request is restored and the bank bounds are reset to 0..9.
    const TransferRequest whole = m_request;
    bool ok = true;
    for (int b = 0; b < 10 && ok; ++b) {
        if (!banks[b])
            continue;
        m_request.option = RangeOption::SingleBank;
        m_request.bank = b;
        m_firstBank = m_lastBank = b;
        ok = phase.send(*this) && !m_t.stopRequested();
    }
    m_request = whole;
    m_firstBank = 0;
    m_lastBank = 9;
    return ok;
}

void TransferJob::clearChannel(int bank, int channel)
{
    // A cleared channel holds "Empty" as its frequency and a single space in every other field and
    // in its comment.
    for (int f = 0; f < FieldCount; ++f)
        m_data.image.channels[f][channel][bank] =
            f == Frequency ? QStringLiteral("Empty") : QStringLiteral(" ");
    m_data.image.comments[channel][bank] = QStringLiteral(" ");
}

// ---------------------------------------------------------------- reading

Outcome TransferJob::read(const TransferRequest &request)
{
    m_request = request;
    m_mode = TransferMode::Read;
    // The stop flag and the report are reset for each operation, so a stop from an earlier job
    // does not carry over.
    m_t.stopFlag().clear();
    m_data.report.begin(TransferReport::Read);
    m_link.startPacing(m_data.settings.fastlink == 1);
    if (!detectScanner(cmd::DetectPurpose::Read))
        return m_t.stopRequested() ? Outcome::Stopped : Outcome::NoScanner;
    // The built-in demo scanner answers like a real one; what it gave must never pass for the
    // user's own scanner's memory.
    const QString portName = m_t.port().portName();
    // The text after the five-character "demo:" prefix names the demo model in the report subject
    // and status.
    if (portName.startsWith(QLatin1String("demo:"), Qt::CaseInsensitive)) {
        const QString demo = QStringLiteral("the built-in demo scanner ") + portName.mid(5);
        m_data.report.setSubject(QStringLiteral("from ") + demo);
        m_ui.status(QStringLiteral("Reading ") + demo);
    }
    // When frequencies are not requested, only the trunk, ID and search phases run.
    const Outcome o = request.frequencies ? readChannels() : transferOtherData(false);
    keepReport(QStringLiteral("rxdat.txt"), o);
    return o;
}

// The report goes to the end of the operation's log.
void TransferJob::keepReport(const QString &logName, Outcome o)
{
    // A stop marks the report as interrupted even when nothing is written to a log.
    if (o == Outcome::Stopped)
        m_data.report.setInterrupted(QStringLiteral("stopped"));
    // The logs are created by the channel phase; without it there is none of this operation.
    if (o == Outcome::Refused || o == Outcome::NoScanner || !m_request.frequencies)
        return;
    QFile f(programFile(logName));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    for (const QString &line : m_data.report.lines())
        f.write(QStringLiteral("Report: ").toLatin1() + line.toLatin1() + "\r\n");
}

// A transfer without the channels: only the trunk, ID and search phases that are ticked.
Outcome TransferJob::transferOtherData(bool sending)
{
    if (!(m_request.trunkIds || m_request.trunkBankSettings || m_request.searchEvents)) {
        m_ui.busy(false);
        m_ui.message(sending ? QStringLiteral("Please select which data you want to upload.")
                             : QStringLiteral("Please select which data you want to download."));
        return Outcome::Refused;
    }
    // Search data has no bank range: "Search Events" alone needs no range option.
    if ((m_request.trunkIds || m_request.trunkBankSettings) && !checkRange(sending))
        return Outcome::Refused;
    // A failed phase is reported as a stop.
    if (!runDataPhases())
        return stopOutcome(Exchange::Stopped);
    finalStep();
    return Outcome::Done;
}

Outcome TransferJob::readChannels()
{
    if (!checkRange(false)) {
        m_ui.busy(false);
        return Outcome::Refused;
    }
    MemoryImage &image = m_data.image;
    // Without merge, an all-bank read clears every channel and a single-bank read clears its bank
    // before anything arrives. A channel range clears nothing, so channels that are not read keep
    // their contents.
    switch (m_request.option) {
    case RangeOption::AllBanks:
        m_data.lastReadSingleBank = false;
        if (!m_request.merge)
            for (int b = 0; b < 10; ++b)
                for (int c = 1; c <= ChannelsPerBank; ++c)
                    clearChannel(b, c);
        break;
    case RangeOption::SingleBank: {
        const int k = m_request.bank;
        m_data.lastReadSingleBank = true;
        m_ui.status(QStringLiteral("Reading priority channel"));
        // On no reply, the bank's priority channel keeps its old value.
        if (const auto p = readPriority(k))
            image.priorityChannels[k] = *p;
        if (!m_request.merge)
            for (int c = 1; c <= ChannelsPerBank; ++c)
                clearChannel(k, c);
        break;
    }
    default:
        m_data.lastReadSingleBank = false;
        break;
    }

    m_link.resetRetries();
    m_ui.busy(true);
    m_t.flushInput();
    m_link.startLog(m_link.readLog(), programFile(QStringLiteral("rxdat.txt")));
    ChannelReader reader(m_link);
    // Each channel shows up in progress and position. The first non-Ok exchange reports the rest
    // of the span as not read and ends the job.
    for (int n = m_first; n <= m_last; ++n) {
        m_link.showChannel(n);
        m_ui.progress(percentOf(n, m_first, m_last));
        m_ui.position(n - m_first + 1, m_last - m_first + 1);
        const Exchange s = reader.read(n, image);
        if (s != Exchange::Ok) {
            m_link.interrupted(s, QStringLiteral("channels %1 to %2 not read").arg(n).arg(m_last));
            return stopOutcome(s);
        }
        // A channel the reader already marked as failed is not also counted as done.
        if (!m_data.report.channelFailed(n))
            m_data.report.addDoneChannel(n);
        // The retry count starts fresh for each channel.
        m_link.resetRetries();
    }
    m_ui.progress(0);
    if (!runDataPhases())
        return stopOutcome(Exchange::Stopped);
    finalStep();
    return Outcome::Done;
}

// The logs are closed first, so the priority reads and tag sends below are never logged.
void TransferJob::finalStep()
{
    m_link.closeLogs();
    m_t.flushInput();
    MemoryImage &image = m_data.image;
    if (m_mode == TransferMode::Read) {
        if (!m_request.frequencies)
            return;
        m_ui.status(QStringLiteral("Reading Prio Channels"));
        // All ten banks are polled, even after a single-bank read. A missing reply is listed as a
        // failure and the old value stays.
        for (int b = 0; b < 10; ++b) {
            if (const auto p = readPriority(b))
                image.priorityChannels[b] = *p;
            else
                m_data.report.addFailure(QStringLiteral("priority channels"),
                                         QStringLiteral("priority channel of bank %1").arg(cmd::bankLetter(b)),
                                         QStringLiteral("no reply, kept as it was"));
        }
        return;
    }
    // Bank names and priority channels are sent only when synctagst is 1 and the request is all
    // banks or one bank. A ChangedSet limits both loops to the banks it marks.
    if (m_data.settings.synctagst == 1 &&
        (m_request.option == RangeOption::AllBanks || m_request.option == RangeOption::SingleBank)) {
        const int first = m_request.option == RangeOption::AllBanks ? 0 : m_request.bank;
        const int last = m_request.option == RangeOption::AllBanks ? 9 : m_request.bank;
        const ChangedSet *changes = m_request.changes.get();
        for (int b = first; b <= last; ++b) {
            if (changes && !changes->bankTags[b])
                continue;
            m_t.send(cmd::bankNameCommand(b, image.bankTags[b]));
            // The pause after a bank name is the transport delay in seconds; after a priority
            // channel it is a fixed 0.2 s.
            m_link.awaitAnswerOrPause(m_t.delayMs() / 1000.0);
        }
        for (int b = first; b <= last; ++b) {
            if (changes && !changes->priorityChannels[b])
                continue;
            m_t.send(cmd::priorityCommand(b, image.priorityChannels[b]));
            m_link.awaitAnswerOrPause(0.2);
        }
    }
    m_t.flushInput();
}

// ---------------------------------------------------------------- sending

Outcome TransferJob::send(const TransferRequest &request)
{
    m_request = request;
    m_mode = TransferMode::Send;
    m_t.stopFlag().clear();
    m_data.report.begin(TransferReport::Send);
    m_link.startPacing(m_data.settings.fastlink == 1);
    if (!detectScanner(cmd::DetectPurpose::Send))
        return m_t.stopRequested() ? Outcome::Stopped : Outcome::NoScanner;
    const Settings &s = m_data.settings;
    // With linkbank set, the scan and search bank commands go out before the channels. An empty
    // command, or one the ChangedSet marks as unchanged, is skipped, and 0.5 s later the input is
    // flushed.
    if (s.linkbank == 1) {
        const ChangedSet *changes = request.changes.get();
        const QString sb = cmd::scanBanksCommand(m_data.image.scanBankActive);
        if (!sb.isEmpty() && (!changes || changes->scanBanks))
            m_t.send(sb);
        const QString cb = cmd::searchBanksCommand(m_data.image.searchBankActive);
        if (!cb.isEmpty() && (!changes || changes->searchBanks))
            m_t.send(cb);
        m_t.waitSeconds(0.5);
        m_t.flushInput();
    }
    const Outcome o = request.frequencies ? sendChannels() : transferOtherData(true);
    keepReport(QStringLiteral("txlog.txt"), o);
    return o;
}

Outcome TransferJob::sendChannels()
{
    // Busy is cleared before the questions, so the user can answer them.
    m_ui.busy(false);
    if (!checkRange(true))
        return Outcome::Refused;
    const ChangedSet *changes = m_request.changes.get();
    if (!changes && m_request.option == RangeOption::SingleBank && bankHasData(m_data.image, m_request.bank) == 0) {
        m_ui.message(QStringLiteral("There is nothing to send!"));
        return Outcome::Refused;
    }
    m_sendList.clear();
    if (changes) {
        // A changes send follows the ChangedSet's channel order. Otherwise the list is
        // m_first+1..m_last: for all banks m_first is 0, so channels 1..1000.
        m_sendList = changes->channels;
    } else {
        for (int n = m_first + 1; n <= m_last; ++n)
            m_sendList.push_back(n);
    }
    if (!confirmSend())
        return Outcome::Refused;
    m_t.open();
    m_ui.busy(true);
    m_link.resetRetries();
    for (int b = 0; b < 10; ++b)
        m_bankHasTrunk[b] = bankHasTrunk(m_data.image, b);
    // KEY07 is sent twice with the transport delay after each; a stop during either pause ends the
    // job.
    m_t.send(QStringLiteral("KEY07"));
    if (!m_t.waitDelay())
        return stopOutcome(Exchange::Stopped);
    m_t.send(QStringLiteral("KEY07"));
    if (!m_t.waitDelay())
        return stopOutcome(Exchange::Stopped);
    m_t.flushInput();
    m_link.startLog(m_link.sendLog(), programFile(QStringLiteral("txlog.txt")));
    ChannelWriter writer(m_link, m_bankHasTrunk);
    const int total = int(m_sendList.size());
    for (int i = 0; i < total; ++i) {
        const int n = m_sendList[size_t(i)];
        m_ui.progress(percentOf(i + 1, 0, total));
        m_ui.position(i + 1, total);
        // A bank's trunk type and channel selection go before the first channel sent of it.
        const bool firstOfBank = i == 0 || bankOfAbsolute(m_sendList[size_t(i) - 1]) != bankOfAbsolute(n);
        // In a changes send, the bank data goes with the first listed channel of each bank; in a
        // full send it goes only with a channel numbered 1 within its bank.
        const Exchange s = writer.send(n, changes ? firstOfBank : channelOfAbsolute(n) == 1);
        if (s != Exchange::Ok) {
            // total - i counts the failed channel and every channel after it in the list.
            m_link.interrupted(s, changes ? QStringLiteral("%1 of the changed channels not sent, from channel %2")
                                         .arg(total - i)
                                         .arg(n)
                                   : QStringLiteral("channels %1 to %2 not sent").arg(n).arg(m_last));
            return stopOutcome(s);
        }
        if (!m_data.report.channelFailed(n))
            m_data.report.addDoneChannel(n);
    }
    m_ui.progress(0);
    if (m_request.verify) {
        const bool changesOnly = changes != nullptr;
        // The verifier walks the same list; the callback builds the message for the channels left
        // at the point of failure.
        const Exchange v = ChannelVerifier(m_link).verify(m_sendList, [this, changesOnly](int left, int n) {
            return changesOnly
                       ? QStringLiteral("%1 of the changed channels not verified, from channel %2").arg(left).arg(n)
                       : QStringLiteral("channels %1 to %2 not verified").arg(n).arg(m_last);
        });
        if (v != Exchange::Ok)
            return stopOutcome(v);
    }
    if (!runDataPhases())
        return stopOutcome(Exchange::Stopped);
    finalStep();
    return Outcome::Done;
}

// The questions before a send (experts are asked only the re-confirmation); false when one is
// not answered Yes.
bool TransferJob::confirmSend()
{
    const ChangedSet *changes = m_request.changes.get();
    // Non-experts confirm either the number of changed channels or the span m_first+1 / m_last.
    if (changes && m_data.settings.expert != 1) {
        const QString text = QStringLiteral("Please confirm data upload.") + crlf +
                             QStringLiteral("Changed channels: %1").arg(int(changes->channels.size())) + crlf +
                             QStringLiteral("Are you sure?");
        if (m_ui.ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No,
                     Prompter::Icon::Critical) != Prompter::Yes)
            return false;
    } else if (m_data.settings.expert != 1) {
        const QString text = QStringLiteral("Please confirm data upload.") + crlf +
                             QStringLiteral("Channels: ") + QString::number(m_first + 1) +
                             QStringLiteral(" / ") + QString::number(m_last) + crlf +
                             QStringLiteral("Are you sure?");
        if (m_ui.ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No,
                     Prompter::Icon::Critical) != Prompter::Yes)
            return false;
    }
    // An all-bank full send right after a single-bank read needs one more Yes. The flag is then
    // cleared, so the question comes once per such read.
    if (!changes && m_request.option == RangeOption::AllBanks && m_data.lastReadSingleBank) {
        m_ui.beep();
        const QString text =
            QStringLiteral("WARNING: Please re-confirm data upload.") + crlf +
            QStringLiteral("You previously downloaded 1 bank and now you want to upload all banks.") + crlf +
            QStringLiteral("All remaining channels will be cleared!") + crlf +
            QStringLiteral("Are you sure?");
        if (m_ui.ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No,
                     Prompter::Icon::Critical) != Prompter::Yes)
            return false;
        m_data.lastReadSingleBank = false;
    }
    return true;
}

// ---------------------------------------------------------------- Delete Bank

Outcome TransferJob::deleteBank(const TransferRequest &request)
{
    m_request = request;
    m_t.stopFlag().clear();
    m_data.report.begin(TransferReport::DeleteBank);
    // Detection runs before the bank check, and m_mode is left as it was.
    if (!detectScanner(cmd::DetectPurpose::DeleteBank))
        return m_t.stopRequested() ? Outcome::Stopped : Outcome::NoScanner;
    m_ui.busy(false);
    if (request.option != RangeOption::SingleBank || request.bank < 0 || request.bank > 9) {
        m_ui.message(QStringLiteral("Please select which bank you want to delete."));
        return Outcome::Refused;
    }
    const int k = request.bank;
    // For example, bank 3 covers channels 301..400; the message numbers the bank as 4.
    const int first = k * 100 + 1;
    const int last = first + 99;
    if (m_data.settings.expert != 1) {
        const QString text = QStringLiteral("You selected to delete all data in bank %1.").arg(k + 1) + crlf +
                             QStringLiteral("%1 / %2").arg(first).arg(last) + crlf +
                             QStringLiteral("Are you sure?");
        if (m_ui.ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No,
                     Prompter::Icon::Critical) != Prompter::Yes)
            return Outcome::Refused;
    }
    m_ui.busy(true);
    for (int n = first; n <= last; ++n) {
        // Each clear waits 0.2 s first. A stop during the wait records the channels not yet
        // cleared and ends as Stopped.
        if (!m_t.waitSeconds(0.2)) {
            m_data.report.setInterrupted(QStringLiteral("stopped; channels %1 to %2 not deleted").arg(n).arg(last));
            return Outcome::Stopped;
        }
        m_ui.status(QStringLiteral("Delete Channel %1").arg(n));
        m_ui.channelBox(QString::number(n));
        // No reply is read for the clear command; every channel sent is counted as done.
        m_t.send(cmd::clearChannel(n));
        m_data.report.addDone(TransferReport::Channels);
    }
    m_t.flushInput();
    m_ui.status(QString());
    m_ui.channelBox(QStringLiteral("0"));
    return Outcome::Done;
}

} // namespace korvel
