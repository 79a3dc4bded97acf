#include "transferjob.h"

#include <QDir>
#include <QElapsedTimer>

namespace korvel {

namespace {

const QString crlf = QStringLiteral("\r\n");

QString three(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString chopCr(const QByteArray &reply)
{
    QString s = QString::fromLatin1(reply);
    while (s.endsWith(QLatin1Char('\r')) || s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s;
}

int percentOf(int value, int first, int last)
{
    if (last <= first)
        return 0;
    const int p = (value - first) * 100 / (last - first);
    return p < 0 ? 0 : (p > 100 ? 100 : p);
}

} // namespace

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
    : m_t(transport), m_data(data), m_ui(ui), m_folder(programFolder)
{
}

QString TransferJob::programFile(const QString &name) const
{
    return m_folder.isEmpty() ? name : QDir(m_folder).filePath(name);
}

int TransferJob::bankHasData(const MemoryImage &image, int bank)
{
    if (bank < 0 || bank > 10)
        return 0;
    for (int c = 1; c <= ChannelsPerBank; ++c)
        if (parseNumber(image.channels[Frequency][c][bank]) > 0)
            return 1;
    return 0;
}

bool TransferJob::bankHasTrunk(const MemoryImage &image, int bank)
{
    for (int c = 1; c <= ChannelsPerBank; ++c)
        if (image.channels[Trunk][c][bank] == QLatin1String("1"))
            return true;
    return false;
}

QStringList TransferJob::readBankItems(const ScannerInfo *names)
{
    QStringList items;
    for (int b = 0; b < 10; ++b) {
        QString item = QStringLiteral("%1 / %2 - %3").arg(b + 1).arg(b * 100 + 1).arg(b * 100 + 100);
        if (names)
            item += QStringLiteral(" / ") + names->names[b];
        items << item;
    }
    return items;
}

QStringList TransferJob::sendBankItems(const MemoryImage &image)
{
    QStringList items;
    for (int b = 0; b < 10; ++b) {
        const QString marker =
            bankHasData(image, b) == 1 ? QStringLiteral(" ") : QStringLiteral("  -  EMPTY");
        items << QStringLiteral("%1%2 / %3 - %4 / %5")
                     .arg(b + 1)
                     .arg(marker)
                     .arg(b * 100 + 1)
                     .arg(b * 100 + 100)
                     .arg(image.bankTags[b]);
    }
    return items;
}

void TransferJob::log(QFile &file, const QString &line)
{
    if (file.isOpen())
        file.write(line.toLatin1() + "\r\n");
}

void TransferJob::sendLogged(QFile &file, const QString &command, const QString &logLine)
{
    log(file, logLine);
    m_t.send(command);
}

void TransferJob::showChannel(int n)
{
    m_ui.channelBox(three(n));
}

// ---------------------------------------------------------------- opening

Outcome TransferJob::open(TransferMode mode)
{
    m_mode = mode;
    m_ui.busy(true);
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
    m_t.flushInput();
    m_t.send(cmd::versionQuery());
    if (!m_t.waitDelay())
        return Outcome::Stopped;
    m_t.send(cmd::modelQuery());
    if (!m_t.waitDelay())
        return Outcome::Stopped;
    QByteArray version = m_t.readInput();
    QFile ini(programFile(QStringLiteral("version.ini")));
    if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QByteArray line = version;
        line.replace('\r', ' ').replace('\n', ' ');
        ini.write(line.trimmed() + "\r\n");
    }
    m_data.settings.flags.bc785d = cmd::familyFromVersionText(version, m_data.settings.family());
    m_ui.communicationCaption(m_data.settings.family() == 1 ? QStringLiteral("Communication BC7xxD")
                                                            : QStringLiteral("Communication BC2xxD"));
    for (int b = 0; b < 10; ++b)
        m_bankHasTrunk[b] = bankHasTrunk(m_data.image, b);

    if (mode == TransferMode::Read) {
        m_ui.bankList(readBankItems(nullptr));
        m_data.scanner.namesReadOk = false;
        if (!readBankNames())
            return m_t.stopRequested() ? Outcome::Stopped : Outcome::Released;
    } else {
        m_ui.bankList(sendBankItems(m_data.image));
    }
    if (!readTrunkTypes(mode))
        return m_t.stopRequested() ? Outcome::Stopped : Outcome::Released;
    return Outcome::Done;
}

// The bank polls ("TA B", "TB"): the first requests one whole-second pause apart, then, once
// the scanner answers (a scanner silent for 3 s gives the options back), one request per
// communication delay ("A" .. "J", then "K") until the replies of bank A and bank J have both
// arrived, for at most eleven rounds.
TransferJob::Poll TransferJob::pollBanks(const BankPoll &poll, QByteArray &buffer)
{
    m_t.open();
    m_t.flushInput();
    for (int b = 0; b < poll.firstRequests; ++b) {
        m_t.send(poll.query(b));
        if (!m_t.waitSeconds(m_t.wholeSecondPause()))
            return Poll::Abandoned;
    }
    if (m_t.awaitFirstByte(3000) != LineTransport::Reply::Ok) {
        m_ui.status(QString());
        return Poll::Abandoned;
    }
    m_ui.diagnostic(poll.replyState);
    for (int counter = 1;; ++counter) {
        if (!m_t.waitDelay())
            return Poll::Abandoned;
        buffer += m_t.readInput();
        m_ui.status(poll.progress.arg(counter));
        if (counter > 11)
            return Poll::Exhausted;
        if (buffer.contains(poll.firstMarker) && buffer.contains(poll.lastMarker))
            return Poll::Complete;
        m_t.send(poll.query(counter - 1));
    }
}

// Bank names: one restart, then "Reading banknames failed.".
bool TransferJob::readBankNames()
{
    const BankPoll poll{cmd::bankNameQuery, 2, QStringLiteral("33"), "TA B A ", "TA B J ",
                        QStringLiteral("Read Bank Names/ %1")};
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_ui.status(QStringLiteral("Reading bank names"));
        QByteArray buffer;
        const Poll result = pollBanks(poll, buffer);
        if (result == Poll::Abandoned)
            return false;
        if (result == Poll::Complete) {
            m_ui.status(QStringLiteral("Names Read Ok"));
            m_data.scanner.namesReadOk = true;
            for (int b = 0; b < 10; ++b)
                if (auto name = cmd::parseBankName(buffer, b))
                    m_data.scanner.names[b] = *name;
            m_ui.bankList(readBankItems(&m_data.scanner));
            return true;
        }
    }
    m_data.scanner.namesReadOk = false;
    m_t.flushInput();
    m_ui.status(QStringLiteral("Reading banknames failed."));
    return false;
}

bool TransferJob::readTrunkTypes(TransferMode mode)
{
    const BankPoll poll{cmd::trunkTypeQuery, 1, QStringLiteral("34"), "TB A ", "TB J ",
                        QStringLiteral("Read trunktype/%1")};
    m_ui.status(QStringLiteral("Reading trunk type"));
    QByteArray buffer;
    const Poll result = pollBanks(poll, buffer);
    if (result == Poll::Abandoned)
        return false;
    if (result == Poll::Exhausted) {
        m_t.flushInput();
        m_ui.status(QStringLiteral("Reading trunktype failed."));
        return false;
    }
    m_ui.status(QStringLiteral("Trunk type read Ok"));
    for (int b = 0; b < 10; ++b) {
        if (auto type = cmd::parseTrunkType(buffer, b))
            m_data.scanner.trunkType[b] = *type;
        if (mode == TransferMode::Read)
            m_data.image.trunkType[b] = m_data.scanner.trunkType[b];
    }
    return true;
}

// ---------------------------------------------------------------- model detection

bool TransferJob::detectScanner(cmd::DetectPurpose purpose)
{
    m_ui.busy(true);
    if (!m_t.port().isOpen())
        m_ui.message(cmd::portBusyDuringQueryMessage(), QString(), Prompter::Icon::Critical);
    m_t.flushInput();
    m_t.send(cmd::modelQuery());
    m_t.waitSeconds(0.3);
    m_t.send(cmd::modelQuery());
    m_t.waitSeconds(0.3);
    const cmd::ModelDetection d = cmd::detectModel(m_t.readInput(), m_data.settings.flags);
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
    case RangeOption::None:
        break;
    }
    return true;
}

// ---------------------------------------------------------------- shared steps

// Waits for the reply line that answers the request: lines that do not belong to it (the late
// reply of an earlier request, a garbled line) are discarded, and the wait goes on until the
// response time-out, counted from the request, as if nothing had come.
TransferJob::Exchange TransferJob::awaitStep(QByteArray &reply, int replyState, cmd::ReplyKind kind, int n)
{
    QElapsedTimer clock;
    clock.start();
    const int timeoutMs = m_t.responseTimeoutMs();
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return Exchange::Timeout;
        QByteArray text;
        switch (m_t.awaitReply(text, int(left))) {
        case LineTransport::Reply::Ok:
            break;
        case LineTransport::Reply::NoReply:
            return Exchange::Timeout;
        case LineTransport::Reply::LineTimeout:
            m_ui.message(QStringLiteral("CRLF timeout _ check baudrate / comport settings."));
            return Exchange::LineTimeout;
        case LineTransport::Reply::Stopped:
            return Exchange::Stopped;
        }
        bool found = false;
        for (const QByteArray &line : cmd::replyLines(text)) {
            if (cmd::replyBelongs(line, kind, n)) {
                reply = line + '\r';
                found = true;
            } else {
                log(m_readLog.isOpen() ? m_readLog : m_sendLog,
                    QStringLiteral("%1;discarded;%2").arg(replyState).arg(QString::fromLatin1(line)));
            }
        }
        if (!found)
            continue;
        // The send steps answer their writes with OK or ERR; only an ERR to a request or to
        // the channel's first write is worth the "???".
        m_ui.diagnostic(reply.contains("ERR") && (replyState < 21 || replyState > 37)
                            ? QStringLiteral("???")
                            : QString::number(replyState));
        return Exchange::Ok;
    }
}

TransferJob::Exchange TransferJob::handleTimeout()
{
    ++m_retryCount;
    m_ui.diagnostic(QString::number(m_retryCount));
    if (m_retryCount >= 3)
        m_ui.status(QStringLiteral("Error: retrycount: %1").arg(m_retryCount));
    if (m_retryCount >= 10) {
        m_ui.message(
            QStringLiteral("Communication Timeout. Please check if scanner is switched on/connected/in "
                           "remote mode."),
            QStringLiteral("Error"));
        m_t.close();
        return Exchange::Timeout;
    }
    m_t.reopen();
    m_t.send(QString());
    if (!m_t.waitSeconds(0.2))
        return Exchange::Stopped;
    m_t.send(QString());
    if (!m_t.waitSeconds(0.2))
        return Exchange::Stopped;
    m_t.flushInput();
    return Exchange::Ok;
}

Outcome TransferJob::stopOutcome(Exchange s)
{
    interrupted(s, QString());
    m_retryCount = 0;
    m_readLog.close();
    m_sendLog.close();
    return Outcome::Stopped;
}

// "PC "+b, then 0.1 s later whatever has come: the reply that names the bank. A slow scanner's
// reply is waited for up to the response time-out; replies of other banks (late ones) are
// discarded, so a slow line never shifts the priority channels by one bank.
std::optional<int> TransferJob::readPriority(int bank)
{
    m_t.send(cmd::priorityQuery(bank));
    if (!m_fast)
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
        text = text.mid(keep);
        const qint64 left = m_t.responseTimeoutMs() - clock.elapsed();
        if (left <= 0 || m_t.stopRequested())
            return std::nullopt;
        QByteArray more;
        if (m_t.awaitReply(more, int(left)) != LineTransport::Reply::Ok)
            return std::nullopt;
        text += more;
    }
}

void TransferJob::interrupted(Exchange s, const QString &notDone)
{
    const QString why = s == Exchange::Timeout       ? QStringLiteral("Communication Timeout")
                        : s == Exchange::LineTimeout ? QStringLiteral("CRLF timeout")
                                                     : QStringLiteral("stopped");
    m_data.report.setInterrupted(notDone.isEmpty() ? why : why + QStringLiteral("; ") + notDone);
}

void TransferJob::afterStop()
{
    m_retryCount = 0;
    m_t.close();
    m_t.open();
}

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
    const ChangedSet &changes = *m_request.changes;
    if (phase.kind() == DataPhase::SearchEvents)
        return !changes.search || (phase.send(*this) && !m_t.stopRequested());
    const std::array<bool, 10> &banks =
        phase.kind() == DataPhase::TrunkIds ? changes.idBanks : changes.trunkBanks;
    int count = 0;
    for (bool b : banks)
        count += b ? 1 : 0;
    if (count == 10)
        return phase.send(*this) && !m_t.stopRequested();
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

// ---------------------------------------------------------------- pacing

bool TransferJob::paceAfterReply()
{
    return m_fast ? !m_t.stopRequested() : m_t.waitDelay();
}

// After a command whose reply the classic sequence never awaits: on the fast link the reply
// itself is the pause; otherwise the fixed pause.
void TransferJob::awaitAnswerOrPause(double seconds)
{
    if (m_fast) {
        QByteArray reply;
        const LineTransport::Reply r = m_t.awaitReply(reply);
        if (r == LineTransport::Reply::Ok || r == LineTransport::Reply::Stopped)
            return;
        fallBackToNormalPacing();
    }
    m_t.waitSeconds(seconds);
}

void TransferJob::fallBackToNormalPacing()
{
    if (!m_fast)
        return;
    m_fast = false;
    m_data.report.addNote(QStringLiteral("Fast transfer: a reply did not come in time; the rest of the transfer "
                                         "went at the normal pace."));
}

void TransferJob::clearChannel(int bank, int channel)
{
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
    m_t.stopFlag().clear();
    m_data.report.begin(TransferReport::Read);
    m_fast = m_data.settings.fastlink == 1;
    if (!detectScanner(cmd::DetectPurpose::Read))
        return m_t.stopRequested() ? Outcome::Stopped : Outcome::NoScanner;
    // The built-in demo scanner answers like a real one; what it gave must never pass for the
    // user's own scanner's memory.
    const QString portName = m_t.port().portName();
    if (portName.startsWith(QLatin1String("demo:"), Qt::CaseInsensitive)) {
        const QString demo = QStringLiteral("the built-in demo scanner ") + portName.mid(5);
        m_data.report.setSubject(QStringLiteral("from ") + demo);
        m_ui.status(QStringLiteral("Reading ") + demo);
    }
    const Outcome o = request.frequencies ? readChannels() : transferOtherData(false);
    keepReport(QStringLiteral("rxdat.txt"), o);
    return o;
}

// The report goes to the end of the operation's log.
void TransferJob::keepReport(const QString &logName, Outcome o)
{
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

    m_retryCount = 0;
    m_ui.busy(true);
    m_t.flushInput();
    m_readLog.setFileName(programFile(QStringLiteral("rxdat.txt")));
    m_readLog.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int n = m_first; n <= m_last; ++n) {
        showChannel(n);
        m_ui.progress(percentOf(n, m_first, m_last));
        m_ui.position(n - m_first + 1, m_last - m_first + 1);
        const Exchange s = readOneChannel(n, image);
        if (s != Exchange::Ok) {
            interrupted(s, QStringLiteral("channels %1 to %2 not read").arg(n).arg(m_last));
            return stopOutcome(s);
        }
        if (!m_data.report.channelFailed(n))
            m_data.report.addDoneChannel(n);
        m_retryCount = 0;
    }
    m_ui.progress(0);
    if (!runDataPhases())
        return stopOutcome(Exchange::Stopped);
    finalStep();
    return Outcome::Done;
}

// One channel: "MA", then "RM", "DL", "BA C", "ST", "TA C", "CS", each sent one communication
// delay after the previous reply; an empty channel goes from "MA" straight to "CS". Every
// reply must answer its own request (marker and channel); a reply whose value cannot be read
// leaves its field as it was and is named in the report.
TransferJob::Exchange TransferJob::readOneChannel(int n, MemoryImage &image)
{
    const int bank = (n - 1) / 100;
    const int ch = n - bank * 100;
    const int family = m_data.settings.family();
    static const cmd::ReplyKind kinds[8] = {cmd::ReplyKind::ChannelLine, cmd::ReplyKind::ChannelLine,
                                            cmd::ReplyKind::Mode,        cmd::ReplyKind::Delay,
                                            cmd::ReplyKind::Beep,        cmd::ReplyKind::Step,
                                            cmd::ReplyKind::Tag,         cmd::ReplyKind::PlDpl};
    static const char *fieldNames[8] = {"", "channel line", "mode", "delay", "beep", "step", "tag", "PL/DPL"};
    int state = 1;
    QStringList unread;
    sendLogged(m_readLog, cmd::selectChannel(n), cmd::selectChannel(n));
    for (;;) {
        QByteArray reply;
        const Exchange s = awaitStep(reply, state, kinds[state], n);
        if (s == Exchange::Timeout) {
            fallBackToNormalPacing();
            const Exchange h = handleTimeout();
            if (h != Exchange::Ok)
                return h;
            state = 1;
            unread.clear();
            sendLogged(m_readLog, cmd::selectChannel(n), cmd::selectChannel(n));
            continue;
        }
        if (s != Exchange::Ok)
            return s;
        if (state < 7)
            m_ui.status(chopCr(reply));

        bool found = false;
        QString next;
        int nextState = state + 1;
        auto store = [&](int field, const std::optional<QString> &v) {
            if (v) {
                image.at(bank, ch, field) = *v;
                found = true;
            }
        };
        switch (state) {
        case 1: {
            const auto line = cmd::parseChannelLine(reply, n, family);
            if (line) {
                found = true;
                image.at(bank, ch, Frequency) = line->frequency;
                for (const cmd::FieldValue &f : line->flags)
                    image.at(bank, ch, f.field) = f.value;
            }
            if (line && line->empty()) {
                next = cmd::plDplQuery();
                nextState = 7;
            } else {
                next = cmd::modeQuery();
            }
            break;
        }
        case 2:
            store(Mode, cmd::parseMode(reply));
            next = cmd::delayQuery();
            break;
        case 3:
            store(DelayTime, cmd::parseDelay(reply));
            next = cmd::beepQuery(n);
            break;
        case 4:
            store(Beep, cmd::parseBeep(reply));
            next = cmd::stepQuery();
            break;
        case 5:
            store(Step, cmd::parseStep(reply));
            next = cmd::tagQuery(n);
            break;
        case 6:
            store(Tag, cmd::parseTag(reply, n));
            next = cmd::plDplQuery();
            break;
        case 7:
            store(PlDpl, cmd::parsePlDpl(reply));
            break;
        }
        if (!found)
            unread << QStringLiteral("%1 reply '%2' not understood").arg(QLatin1String(fieldNames[state]), chopCr(reply));
        log(m_readLog,
            QStringLiteral("%1;%2;%3;%4;%5")
                .arg(state)
                .arg(bank + 1)
                .arg(ch)
                .arg(chopCr(reply), found ? QStringLiteral("marker found") : QStringLiteral("no marker")));
        if (state == 7) {
            for (const QString &u : unread)
                m_data.report.addFailure(TransferReport::Channels, n, u + QStringLiteral(", kept as it was"));
            return Exchange::Ok;
        }
        if (!paceAfterReply())
            return Exchange::Stopped;
        state = nextState;
        m_t.send(next);
    }
}

void TransferJob::finalStep()
{
    m_readLog.close();
    m_sendLog.close();
    m_t.flushInput();
    MemoryImage &image = m_data.image;
    if (m_mode == TransferMode::Read) {
        if (!m_request.frequencies)
            return;
        m_ui.status(QStringLiteral("Reading Prio Channels"));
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
    if (m_data.settings.synctagst == 1 &&
        (m_request.option == RangeOption::AllBanks || m_request.option == RangeOption::SingleBank)) {
        const int first = m_request.option == RangeOption::AllBanks ? 0 : m_request.bank;
        const int last = m_request.option == RangeOption::AllBanks ? 9 : m_request.bank;
        const ChangedSet *changes = m_request.changes.get();
        for (int b = first; b <= last; ++b) {
            if (changes && !changes->bankTags[b])
                continue;
            m_t.send(cmd::bankNameCommand(b, image.bankTags[b]));
            awaitAnswerOrPause(m_t.delayMs() / 1000.0);
        }
        for (int b = first; b <= last; ++b) {
            if (changes && !changes->priorityChannels[b])
                continue;
            m_t.send(cmd::priorityCommand(b, image.priorityChannels[b]));
            awaitAnswerOrPause(0.2);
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
    m_fast = m_data.settings.fastlink == 1;
    if (!detectScanner(cmd::DetectPurpose::Send))
        return m_t.stopRequested() ? Outcome::Stopped : Outcome::NoScanner;
    const Settings &s = m_data.settings;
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
        m_sendList = changes->channels;
    } else {
        for (int n = m_first + 1; n <= m_last; ++n)
            m_sendList.push_back(n);
    }
    if (changes && m_data.settings.expert != 1) {
        const QString text = QStringLiteral("Please confirm data upload.") + crlf +
                             QStringLiteral("Changed channels: %1").arg(int(changes->channels.size())) + crlf +
                             QStringLiteral("Are you sure?");
        if (m_ui.ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No,
                     Prompter::Icon::Critical) != Prompter::Yes)
            return Outcome::Refused;
    } else if (m_data.settings.expert != 1) {
        const QString text = QStringLiteral("Please confirm data upload.") + crlf +
                             QStringLiteral("Channels: ") + QString::number(m_first + 1) +
                             QStringLiteral(" / ") + QString::number(m_last) + crlf +
                             QStringLiteral("Are you sure?");
        if (m_ui.ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No,
                     Prompter::Icon::Critical) != Prompter::Yes)
            return Outcome::Refused;
    }
    if (!changes && m_request.option == RangeOption::AllBanks && m_data.lastReadSingleBank) {
        m_ui.beep();
        const QString text =
            QStringLiteral("WARNING: Please re-confirm data upload.") + crlf +
            QStringLiteral("You previously downloaded 1 bank and now you want to upload all banks.") + crlf +
            QStringLiteral("All remaining channels will be cleared!") + crlf +
            QStringLiteral("Are you sure?");
        if (m_ui.ask(QStringLiteral("Warning"), text, Prompter::Yes | Prompter::No,
                     Prompter::Icon::Critical) != Prompter::Yes)
            return Outcome::Refused;
        m_data.lastReadSingleBank = false;
    }
    m_t.open();
    m_ui.busy(true);
    m_retryCount = 0;
    for (int b = 0; b < 10; ++b)
        m_bankHasTrunk[b] = bankHasTrunk(m_data.image, b);
    m_t.send(QStringLiteral("KEY07"));
    if (!m_t.waitDelay())
        return stopOutcome(Exchange::Stopped);
    m_t.send(QStringLiteral("KEY07"));
    if (!m_t.waitDelay())
        return stopOutcome(Exchange::Stopped);
    m_t.flushInput();
    m_sendLog.setFileName(programFile(QStringLiteral("txlog.txt")));
    m_sendLog.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const int total = int(m_sendList.size());
    for (int i = 0; i < total; ++i) {
        const int n = m_sendList[i];
        m_ui.progress(percentOf(i + 1, 0, total));
        m_ui.position(i + 1, total);
        // A bank's trunk type and channel selection go before the first channel sent of it.
        const bool firstOfBank = i == 0 || bankOfAbsolute(m_sendList[i - 1]) != bankOfAbsolute(n);
        const Exchange s = sendOneChannel(n, changes ? firstOfBank : (n - 1) % 100 == 0);
        if (s != Exchange::Ok) {
            interrupted(s, changes ? QStringLiteral("%1 of the changed channels not sent, from channel %2")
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
        const Exchange v = verifyChannels();
        if (v != Exchange::Ok)
            return stopOutcome(v);
    }
    if (!runDataPhases())
        return stopOutcome(Exchange::Stopped);
    finalStep();
    return Outcome::Done;
}

namespace {

const char *const WriteStepNames[10] = {"step",  "frequency", "lockout", "attenuator", "record",
                                        "delay", "beep",      "tag",     "mode",       "PL/DPL"};

} // namespace

// One channel: "PM", then "ST", "PM", "LO", "AT", "AR", "DL", "BA", "TA C", "RM", "CS", each
// sent one communication delay after the previous reply. An empty channel is cleared with
// its "PM" alone. A missing reply resends the channel from its start.
//
// The replies are inspected: "ERR" to a "PM" ends the channel there (its field writes would
// land on whatever channel the scanner has selected), "ERR" to a field write names the field
// and the chain goes on. A field whose text gives no command is named and skipped at once.
// A frequency that does not give eight digits is not sent at all: "00000000" would clear the
// scanner's channel.
TransferJob::Exchange TransferJob::sendOneChannel(int n, bool firstOfBank)
{
    const int bank = (n - 1) / 100;
    const int ch = n - bank * 100;
    const MemoryImage &image = m_data.image;
    const Settings &settings = m_data.settings;
    auto field = [&](int f) { return image.at(bank, ch, f); };
    TransferReport &report = m_data.report;

    for (;;) {
        if (firstOfBank) {
            const QString type = image.trunkType[bank];
            if (m_bankHasTrunk[bank] && type != m_data.scanner.trunkType[bank] && settings.option8 != 1) {
                m_ui.status(QStringLiteral("setting trunktype required.. please wait.."));
                const QString tr = cmd::trunkTypeCommand(bank, type);
                if (!tr.isEmpty())
                    m_t.send(tr);
                if (!m_t.waitSeconds(0.1))
                    return Exchange::Stopped;
            }
            m_t.send(cmd::selectChannel(n));
            if (m_fast) {
                // The selection's reply is taken in, so it cannot be mistaken for the write's.
                QByteArray ignored;
                const LineTransport::Reply r = m_t.awaitReply(ignored);
                if (r == LineTransport::Reply::Stopped)
                    return Exchange::Stopped;
                if (r != LineTransport::Reply::Ok)
                    fallBackToNormalPacing();
            }
        }
        if (!m_fast && !m_t.waitDelay())
            return Exchange::Stopped;
        m_t.flushInput();

        // Frequencies go out in the four-and-four form; the image keeps its own form.
        const QString frequency = field(Frequency);
        QString f8 = parseNumber(frequency) > 0 ? cmd::frequencyDigits(formatFrequency44(frequency))
                                                : QStringLiteral("00000000");
        if (f8.isEmpty()) {
            log(m_sendLog,
                QStringLiteral("Error: NOT_8 senddata txd: bank %1 channel %2").arg(bank + 1).arg(ch));
            report.addFailure(TransferReport::Channels, n,
                              QStringLiteral("frequency '%1' cannot be sent, the scanner's channel is left as it was")
                                  .arg(frequency));
            m_retryCount = 0;
            return Exchange::Ok;
        }
        int state = f8 == QLatin1String("00000000") ? 30 : 20;
        const QString pm = cmd::writeChannel(n, field(Trunk) == QLatin1String("1"), f8);
        log(m_sendLog, QStringLiteral("bank %1 channel %2 trunk %3 type %4 scanner type %5: %6")
                           .arg(bank + 1)
                           .arg(ch)
                           .arg(field(Trunk), image.trunkType[bank], m_data.scanner.trunkType[bank], pm));
        if (!m_fast && !m_t.waitDelay())
            return Exchange::Stopped;
        m_ui.status(pm);
        showChannel(n);
        m_t.send(pm);
        // What the awaited reply answers: a "PM" (the first and the second one, and an empty
        // channel's only one) or the field write sent last.
        bool pmAnswer = true;
        QString lastCommand = pm;
        QStringList problems;
        bool restart = false;
        for (;;) {
            QByteArray reply;
            const Exchange s = awaitStep(
                reply, state, pmAnswer ? cmd::ReplyKind::ChannelWrite : cmd::ReplyKind::FieldWrite, n);
            if (s == Exchange::Timeout) {
                fallBackToNormalPacing();
                const Exchange h = handleTimeout();
                if (h != Exchange::Ok)
                    return h;
                restart = true;
                break;
            }
            if (s != Exchange::Ok)
                return s;
            if (cmd::isRefusal(reply)) {
                if (pmAnswer) {
                    log(m_sendLog, QStringLiteral("Error: ERR senddata txd: bank %1 channel %2: %3")
                                       .arg(bank + 1)
                                       .arg(ch)
                                       .arg(pm));
                    for (const QString &p : problems)
                        report.addFailure(TransferReport::Channels, n, p);
                    report.addFailure(TransferReport::Channels, n,
                                      QStringLiteral("the scanner refused frequency %1 ('%2'); none of the "
                                                     "channel's other fields were sent")
                                          .arg(formatFrequency44(frequency), pm));
                    m_retryCount = 0;
                    return Exchange::Ok;
                }
                const int step = state - 21;
                problems << QStringLiteral("the scanner refused the %1 '%2' ('%3')")
                                .arg(QLatin1String(WriteStepNames[step]), field(writeStepField(step)), lastCommand);
            }
            if (state == 30)
                break;
            if (!paceAfterReply())
                return Exchange::Stopped;
            QString next;
            for (; state < 30; ++state) {
                next = writeStepCommand(state - 20, n, pm);
                if (!next.isEmpty())
                    break;
                const int step = state - 20;
                problems << QStringLiteral("%1 '%2' cannot be sent")
                                .arg(QLatin1String(WriteStepNames[step]), field(writeStepField(step)));
            }
            if (next.isEmpty())
                break; // the last steps had nothing to send
            pmAnswer = state == 21;
            lastCommand = next;
            ++state;
            m_t.send(next);
        }
        if (restart)
            continue;
        for (const QString &p : problems) {
            log(m_sendLog, QStringLiteral("Error: bank %1 channel %2: %3").arg(bank + 1).arg(ch).arg(p));
            report.addFailure(TransferReport::Channels, n, p);
        }
        if (!m_t.waitSeconds(m_t.wholeSecondPause()))
            return Exchange::Stopped;
        m_retryCount = 0;
        return Exchange::Ok;
    }
}

int TransferJob::writeStepField(int step) const
{
    static const int fields[10] = {Step, Frequency, Lockout, Attenuator, Record, DelayTime, Beep, Tag, Mode, PlDpl};
    if (step == 4)
        return m_data.settings.family() == 1 ? Record : AuxFlag;
    return fields[step];
}

// The command of a write step (0 "ST" .. 9 "CS"); empty when the field gives none.
QString TransferJob::writeStepCommand(int step, int n, const QString &pm) const
{
    const int bank = (n - 1) / 100;
    const int ch = n - bank * 100;
    const QString v = m_data.image.at(bank, ch, writeStepField(step));
    switch (step) {
    case 0:
        return cmd::stepCommand(v);
    case 1:
        return pm;
    case 2:
        return cmd::lockoutCommand(v);
    case 3:
        return cmd::attenuatorCommand(v);
    case 4:
        return cmd::recordCommand(v);
    case 5:
        return cmd::delayCommand(v);
    case 6:
        return cmd::beepCommand(n, v);
    case 7:
        return cmd::tagCommand(n, v);
    case 8:
        return cmd::modeCommand(v);
    case 9:
        return cmd::plDplCommand(v);
    }
    return QString();
}

// ---------------------------------------------------------------- verify after sending

namespace {

int codeValue(const QString &text)
{
    const double v = parseNumber(text.trimmed());
    return int(v) == v ? int(v) : -1;
}

bool flagOn(const QString &v)
{
    return v == QLatin1String("1");
}

// The tag as the scanner keeps it: one line, at most 16 characters; it reads quotes back as
// blanks.
QString scannerTag(QString tag)
{
    tag.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    tag = tag.left(16);
    tag.replace(QLatin1Char('"'), QLatin1Char(' '));
    while (tag.endsWith(QLatin1Char(' ')))
        tag.chop(1);
    return tag;
}

} // namespace

// Reads the channels just sent back from the scanner and names every field that does not hold
// what was sent (after the scanner's own normalisation).
TransferJob::Exchange TransferJob::verifyChannels()
{
    const MemoryImage &sent = m_data.image;
    const int family = m_data.settings.family();
    auto back = std::make_unique<MemoryImage>();
    m_ui.status(QStringLiteral("Verifying"));
    const int total = int(m_sendList.size());
    int matching = 0;
    for (int i = 0; i < total; ++i) {
        const int n = m_sendList[i];
        if (m_data.report.channelFailed(n))
            continue; // already named
        const int bank = (n - 1) / 100;
        const int ch = n - bank * 100;
        showChannel(n);
        m_ui.progress(percentOf(i + 1, 0, total));
        m_ui.position(i + 1, total);
        for (int f = 0; f < FieldCount; ++f)
            back->at(bank, ch, f) = QString();
        if (i != 0 && !paceAfterReply())
            return Exchange::Stopped;
        const Exchange s = readOneChannel(n, *back);
        if (s != Exchange::Ok) {
            interrupted(s, m_request.changes ? QStringLiteral("%1 of the changed channels not verified, from channel %2")
                                                   .arg(total - i)
                                                   .arg(n)
                                             : QStringLiteral("channels %1 to %2 not verified").arg(n).arg(m_last));
            return s;
        }
        m_retryCount = 0;
        // Counted as matching now; the first difference takes it back.
        ++matching;
        bool counted = true;
        auto differs = [&](const char *what, const QString &was, const QString &reads) {
            if (counted) {
                --matching;
                counted = false;
            }
            if (!m_data.report.channelFailed(n))
                m_data.report.addDone(TransferReport::Channels, -1); // it did not go through after all
            m_data.report.addFailure(TransferReport::Channels, n,
                                     QStringLiteral("verify: %1 reads back '%2', sent '%3'")
                                         .arg(QLatin1String(what), reads, was));
        };
        const QString f = sent.at(bank, ch, Frequency);
        const bool empty = parseNumber(f) <= 0;
        const QString want = empty ? QStringLiteral("0000.0000") : formatFrequency44(f);
        const QString got = back->at(bank, ch, Frequency);
        if (cmd::frequencyDigits(got) != cmd::frequencyDigits(want)) {
            differs("frequency", want, got);
            continue;
        }
        if (empty)
            continue;
        struct FlagField
        {
            const char *name;
            int field;
        };
        const int rField = family == 1 ? Record : AuxFlag;
        for (const FlagField &ff : {FlagField{"trunk", Trunk}, FlagField{"lockout", Lockout},
                                    FlagField{"attenuator", Attenuator}, FlagField{"record", rField},
                                    FlagField{"beep", Beep}})
            if (flagOn(sent.at(bank, ch, ff.field)) != flagOn(back->at(bank, ch, ff.field)))
                differs(ff.name, sent.at(bank, ch, ff.field), back->at(bank, ch, ff.field));
        int delay = codeValue(sent.at(bank, ch, DelayTime));
        if (family == 0 && delay > 0)
            delay = 2; // the BC250D family knows delay off and on
        if (delay != codeValue(back->at(bank, ch, DelayTime)))
            differs("delay", sent.at(bank, ch, DelayTime), back->at(bank, ch, DelayTime));
        for (const FlagField &ff : {FlagField{"mode", Mode}, FlagField{"step", Step}})
            if (codeValue(sent.at(bank, ch, ff.field)) != codeValue(back->at(bank, ch, ff.field)))
                differs(ff.name, sent.at(bank, ch, ff.field), back->at(bank, ch, ff.field));
        if (scannerTag(sent.at(bank, ch, Tag)) != scannerTag(back->at(bank, ch, Tag)))
            differs("tag", sent.at(bank, ch, Tag), back->at(bank, ch, Tag));
        if (parseInt(normalisePlDplCode(sent.at(bank, ch, PlDpl))) !=
            parseInt(normalisePlDplCode(back->at(bank, ch, PlDpl))))
            differs("PL/DPL", sent.at(bank, ch, PlDpl), back->at(bank, ch, PlDpl));
    }
    m_ui.progress(0);
    m_data.report.setVerified(matching);
    return Exchange::Ok;
}

// ---------------------------------------------------------------- Delete Bank

Outcome TransferJob::deleteBank(const TransferRequest &request)
{
    m_request = request;
    m_t.stopFlag().clear();
    m_data.report.begin(TransferReport::DeleteBank);
    if (!detectScanner(cmd::DetectPurpose::DeleteBank))
        return m_t.stopRequested() ? Outcome::Stopped : Outcome::NoScanner;
    m_ui.busy(false);
    if (request.option != RangeOption::SingleBank || request.bank < 0 || request.bank > 9) {
        m_ui.message(QStringLiteral("Please select which bank you want to delete."));
        return Outcome::Refused;
    }
    const int k = request.bank;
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
        if (!m_t.waitSeconds(0.2)) {
            m_data.report.setInterrupted(QStringLiteral("stopped; channels %1 to %2 not deleted").arg(n).arg(last));
            return Outcome::Stopped;
        }
        m_ui.status(QStringLiteral("Delete Channel %1").arg(n));
        m_ui.channelBox(QString::number(n));
        m_t.send(cmd::clearChannel(n));
        m_data.report.addDone(TransferReport::Channels);
    }
    m_t.flushInput();
    m_ui.status(QString());
    m_ui.channelBox(QStringLiteral("0"));
    return Outcome::Done;
}

} // namespace korvel
