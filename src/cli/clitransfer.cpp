/*
 * Implements read and send. parseArgs turns the arguments into a CliTransfer. runTransfer copies
 * its port settings into the session, tests the port, builds a LineTransport and drives a
 * TransferJob, and afterwards reportStatus and printSummary turn the job's report into messages
 * and an exit status. All messages go to standard error. CliUi stands in for the dialogs: it
 * answers questions from --yes or from a prompt on a terminal and draws a progress line only on a
 * terminal. A read writes a MEM file or, with --into-record, only the scanner record; a send loads
 * and checks its file and can be limited to what changed since the record.
 */
#include "clitransfer.h"

#include "clicommands.h"
#include "core/memfile.h"
#include "core/session.h"
#include "core/tablecheck.h"
#include "link/port/portfactory.h"
#include "link/transfer/scannerrecord.h"
#include "link/transfer/transferjob.h"
#include "link/transfer/transferprogress.h"
#include "search/searchtransfer.h"
#include "trunk/trunktransfer.h"

#include <QElapsedTimer>
#include <cstdio>
#include <unistd.h>

namespace korvel {

namespace {

// reportStatus returns this whenever the report is incomplete; a transfer that could not start
// returns ExitFailure instead.
constexpr int ExitIncomplete = 3; // the transfer ran, but something failed or it was stopped

// CRLF becomes LF and a newline is added, and the text is written to stderr in the local 8-bit
// encoding.
void printErr(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray b = (t + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

bool confirmOnTerminal(const QString &question);

// Nobody watches a window: messages go to standard error, questions take the answer given on
// the command line.
class CliUi : public JobUi
{
public:
    // Whether stderr is a terminal is decided once, when the object is built.
    explicit CliUi(bool yes) : m_yes(yes), m_terminal(isatty(fileno(stderr)) == 1) {}
    // A progress line left open is erased when the UI goes away.
    ~CliUi() override { endProgressLine(); }
    Prompter::Button ask(const QString &, const QString &text, Prompter::Buttons buttons,
                         Prompter::Icon) override
    {
        // The progress line is erased first, so the question does not land in the middle of it.
        endProgressLine();
        // A message without a Yes button is only information: it is printed and acknowledged with
        // Ok.
        if (!(buttons & Prompter::Yes)) {
            printErr(text);
            return Prompter::Ok;
        }
        // With --yes the question is still printed, so the log shows what was agreed to.
        if (m_yes) {
            printErr(text);
            return Prompter::Yes;
        }
        // Without --yes a question waits for the user at a terminal; elsewhere it is a no.
        return confirmOnTerminal(text) ? Prompter::Yes : Prompter::No;
    }
    // On a terminal one line of standard error follows the transfer, rewritten in place; a
    // pipe or a log file gets none of it.
    void position(int n, int total) override
    {
        if (!m_terminal)
            return;
        // The clock restarts at the first item or when it has never started, so the elapsed time
        // counts from the start of each pass.
        if (n <= 1 || !m_clock.isValid())
            m_clock.start();
        // "\r" returns to the start of the line, and ESC [K erases whatever a longer earlier line
        // left behind.
        const QByteArray line = "\r" + TransferProgress::position(n, total, m_clock.elapsed()).toLocal8Bit() + "\x1b[K";
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
        m_lineOpen = true;
    }
    void endProgressLine()
    {
        if (!m_lineOpen)
            return;
        // Clears the line in place without a newline, so the next message starts in column 1.
        std::fputs("\r\x1b[K", stderr);
        m_lineOpen = false;
    }

private:
    bool m_yes;
    bool m_terminal;
    bool m_lineOpen = false;
    QElapsedTimer m_clock;
};

// Asks on standard error and reads the answer from standard input when that is a terminal;
// only "y" or "yes" agrees. Without a terminal nobody can answer: no.
bool confirmOnTerminal(const QString &question)
{
    if (isatty(fileno(stdin)) != 1)
        return false;
    QString q = question;
    // CRLF becomes a space, so the question and the [y/N] prompt stay on one line.
    q.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const QByteArray prompt = (q + QStringLiteral(" [y/N] ")).toLocal8Bit();
    std::fwrite(prompt.constData(), 1, size_t(prompt.size()), stderr);
    std::fflush(stderr);
    char line[64] = {};
    // End of input or a read error counts as no.
    if (!std::fgets(line, sizeof line, stdin))
        return false;
    // The answer is trimmed and lowercased, so "Y", " yes" and "YES" agree, while "yep" does not.
    const QString answer = QString::fromLocal8Bit(line).trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

// The line every read and send ends with: "read: 100 channels done, 0 failed, 27 s".
void printSummary(TransferMode mode, const TransferReport &report, qint64 elapsedMs)
{
    // Only the channel counts appear. Seconds are rounded to the nearest whole: 26500 ms gives 27,
    // 26499 ms gives 26.
    const QString kind = TransferReport::Channels;
    printErr(QStringLiteral("%1: %2 channels done, %3 failed, %4 s")
                 .arg(mode == TransferMode::Read ? QStringLiteral("read") : QStringLiteral("send"))
                 .arg(report.done(kind))
                 .arg(report.failed(kind))
                 .arg((elapsedMs + 500) / 1000));
}

// The data phases korvel-cli can run after (or instead of) the channels; each subsystem that
// transfers data of its own adds its phase here.
DataPhases cliDataPhases()
{
    // The phases are registered in this order: trunk ID lists, trunk settings, search data.
    DataPhases phases;
    phases.push_back(std::make_shared<TrunkIdPhase>());
    phases.push_back(std::make_shared<TrunkSettingsPhase>());
    phases.push_back(std::make_shared<SearchDataPhase>());
    return phases;
}

struct CliTransfer
{
    QString port;
    int baud = 0;
    int delay = 0;
    TransferRequest request;
    QString merge;
    bool yes = false;
    bool fast = false;       // the reply-paced link
    bool changed = false;    // send: only what changed since the record
    bool intoRecord = false; // read: refresh the record, write no document
    QString file;
    // Every CliTransfer starts with the full list of phases, which parseDataList checks each
    // --data item against.
    DataPhases phases = cliDataPhases();
};

bool hasPhase(const DataPhases &phases, DataPhase::Kind kind)
{
    // A null entry in the list counts as no phase.
    for (const auto &p : phases)
        if (p && p->kind() == kind)
            return true;
    return false;
}

// --data LIST: a comma list of channels, ids, trunk and search, the transfer dialog's boxes
// "Frequencies", "Trunk Id's", "Trunk Bank Settings" and "Search Events".
bool parseDataList(const QString &list, const DataPhases &phases, TransferRequest *request, QString *error)
{
    // All four flags are cleared first, so the list alone decides what goes: "ids" alone leaves
    // frequencies off. When --data is repeated, the last list wins.
    request->frequencies = request->trunkIds = request->trunkBankSettings = request->searchEvents = false;
    const QStringList items = list.split(QLatin1Char(','));
    for (const QString &raw : items) {
        // Items are trimmed and lowercased, so "Channels, IDS" is accepted.
        const QString item = raw.trimmed().toLower();
        if (item == QLatin1String("channels")) {
            request->frequencies = true;
            continue;
        }
        DataPhase::Kind kind;
        if (item == QLatin1String("ids")) {
            request->trunkIds = true;
            kind = DataPhase::TrunkIds;
        } else if (item == QLatin1String("trunk")) {
            request->trunkBankSettings = true;
            kind = DataPhase::TrunkBankSettings;
        } else if (item == QLatin1String("search")) {
            request->searchEvents = true;
            kind = DataPhase::SearchEvents;
        } else {
            *error = QStringLiteral("Unknown data in --data: '%1' (use channels, ids, trunk, search)").arg(raw);
            return false;
        }
        // A known item still fails when no phase of its kind is registered in phases.
        if (!hasPhase(phases, kind)) {
            *error = QStringLiteral("--data %1: this build cannot transfer %2 yet")
                         .arg(item, kind == DataPhase::SearchEvents ? QStringLiteral("search data")
                                    : kind == DataPhase::TrunkIds   ? QStringLiteral("trunk ID lists")
                                                                    : QStringLiteral("trunk settings"));
            return false;
        }
    }
    return true;
}

bool parseArgs(const QStringList &args, bool reading, CliTransfer *out, QString *error)
{
    // Counts the range options; "--all --bank 2" gives 2 and is rejected further down.
    int options = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // value consumes the next word by advancing i, so the loop does not see that word again as
        // an argument.
        auto value = [&](QString *v) {
            if (i + 1 >= args.size()) {
                *error = a + QStringLiteral(" needs a value");
                return false;
            }
            *v = args[++i];
            return true;
        };
        // number reads the value and checks it against low..high; text that is not a number fails
        // too.
        auto number = [&](int *n, int low, int high) {
            QString v;
            if (!value(&v))
                return false;
            bool ok = false;
            *n = v.toInt(&ok);
            if (!ok || *n < low || *n > high) {
                *error = QStringLiteral("Bad value for %1: %2").arg(a, v);
                return false;
            }
            return true;
        };
        if (a == QLatin1String("--port")) {
            if (!value(&out->port))
                return false;
        } else if (a == QLatin1String("--baud")) {
            if (!number(&out->baud, 4800, 57600))
                return false;
        } else if (a == QLatin1String("--delay")) {
            if (!number(&out->delay, 0, 5000))
                return false;
        } else if (a == QLatin1String("--fast")) {
            out->fast = true;
        } else if (a == QLatin1String("--all")) {
            out->request.option = RangeOption::AllBanks;
            ++options;
        } else if (a == QLatin1String("--bank")) {
            int bank = 0;
            if (!number(&bank, 1, 10))
                return false;
            out->request.option = RangeOption::SingleBank;
            out->request.bank = bank - 1;
            ++options;
        } else if (a == QLatin1String("--range")) {
            // Both ends are checked for 1..1000 and kept as decimal text: "--range 5 120" gives
            // "5" and "120".
            int first = 0, last = 0;
            if (!number(&first, 1, 1000) || !number(&last, 1, 1000))
                return false;
            out->request.option = RangeOption::ChannelRange;
            out->request.start = QString::number(first);
            out->request.end = QString::number(last);
            ++options;
        } else if (a == QLatin1String("--data")) {
            QString list;
            if (!value(&list) || !parseDataList(list, out->phases, &out->request, error))
                return false;
        } else if (reading && a == QLatin1String("--merge")) {
            if (!value(&out->merge))
                return false;
        } else if (!reading && a == QLatin1String("--yes")) {
            out->yes = true;
        } else if (!reading && a == QLatin1String("--verify")) {
            out->request.verify = true;
        } else if (!reading && a == QLatin1String("--changed")) {
            out->changed = true;
        } else if (reading && a == QLatin1String("--into-record")) {
            out->intoRecord = true;
        } else if (a.startsWith(QLatin1String("--")) || !out->file.isEmpty()) {
            *error = QStringLiteral("Unexpected argument: ") + a;
            return false;
        } else {
            out->file = a;
        }
    }
    // The search banks are not part of any bank or channel range: search data alone needs
    // no range option and goes as with --all.
    const TransferRequest &r = out->request;
    // Search data alone needs no range option and is given AllBanks.
    if (options == 0 && r.searchEvents && !r.frequencies && !r.trunkIds && !r.trunkBankSettings) {
        out->request.option = RangeOption::AllBanks;
        options = 1;
    }
    // "Only what changed" looks at every bank.
    if (out->changed && options == 0) {
        out->request.option = RangeOption::AllBanks;
        options = 1;
    }
    // The checks run in this order, and only the first one that fails sets the message.
    if (out->port.isEmpty())
        *error = QStringLiteral("--port DEV is required");
    else if (out->changed && out->request.option != RangeOption::AllBanks)
        *error = QStringLiteral("--changed looks at every bank: leave out --bank and --range");
    else if (out->intoRecord && !out->merge.isEmpty())
        *error = QStringLiteral("--into-record writes no document: leave out --merge");
    else if (out->intoRecord && !out->file.isEmpty())
        *error = QStringLiteral("--into-record writes no document: leave out ") + out->file;
    else if (options != 1)
        *error = QStringLiteral("Give one of --all, --bank N, --range FIRST LAST");
    else if (out->file.isEmpty() && !out->intoRecord)
        *error = reading ? QStringLiteral("Name the MEM file to write")
                         : QStringLiteral("Name the MEM file to send");
    // As in the dialog: the trunk IDs and settings go bank by bank, so they need all banks or
    // one bank, not a channel range.
    else if (out->request.option == RangeOption::ChannelRange &&
             (out->request.trunkIds || out->request.trunkBankSettings))
        *error = QStringLiteral("--data ids and trunk need --all or --bank N, not --range");
    // Success means no check above set a message.
    return error->isEmpty();
}

QString usageLine(bool reading)
{
    return reading
               ? QStringLiteral("usage: korvel-cli read --port DEV [--baud N] [--delay MS] [--fast] (--all | --bank N | "
                                "--range FIRST LAST) [--data LIST] ([--merge FILE] OUT.mem | --into-record)")
               : QStringLiteral("usage: korvel-cli send --port DEV [--baud N] [--delay MS] [--fast] (--all | --bank N | "
                                "--range FIRST LAST | --changed) [--data LIST] [--yes] [--verify] IN.mem");
}

int usage(const QString &error, bool reading)
{
    printErr(error);
    printErr(usageLine(reading));
    // Prints the reason and then the usage line, and returns ExitUsage.
    return ExitUsage;
}

// read --help, send --help: the usage with what each option does, on standard output.
bool printHelpWhenAsked(const QStringList &args, bool reading)
{
    // --help or -h anywhere in the arguments is honoured before parsing, so it works even beside
    // invalid options.
    if (!args.contains(QLatin1String("--help")) && !args.contains(QLatin1String("-h")))
        return false;
    QString text = usageLine(reading) + QLatin1Char('\n');
    text += QStringLiteral(
        "  --port DEV        serial device (/dev/ttyUSB0) or a demo scanner (demo:BC796D)\n"
        "  --baud N          4800, 9600, 19200, 38400 or 57600\n"
        "  --delay MS        communication delay\n"
        "  --fast            the reply-paced link: the next command goes as soon as the reply is in\n"
        "  --all             every bank; --bank N one bank (1..10); --range FIRST LAST channels\n"
        "  --data LIST       channels,ids,trunk,search (default channels)\n");
    text += reading ? QStringLiteral("  --merge FILE      keep the channels of FILE the scanner does not overwrite\n"
                                     "  --into-record     refresh the record of what the scanner holds; write no file\n")
                    : QStringLiteral("  --changed         send only what changed since the last transfer (every bank)\n"
                                     "  --yes             send without asking (needed without a terminal)\n"
                                     "  --verify          read the channels back and compare\n");
    const QByteArray b = text.toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    return true;
}

bool loadMem(Session &session, const QString &path)
{
    const MemReadResult r = readMemFile(session.image, path);
    if (r.status != MemReadResult::Ok) {
        // readMemFile may give no message; the path is then named instead.
        printErr(r.message.isEmpty() ? QStringLiteral("Cannot read ") + path : r.message);
        return false;
    }
    return true;
}

// A transfer that ran: one line per failure and the summary on standard error when anything
// failed or it did not finish; the exit status says which.
int reportStatus(TransferReport &report, Outcome o)
{
    // A stop by the user is recorded in the report as an interruption before anything is printed.
    if (o == Outcome::Stopped)
        report.setInterrupted(QStringLiteral("stopped"));
    // Notes are printed in every case; the failure lines and the summary only when the report is
    // incomplete.
    for (const QString &note : report.notes())
        printErr(note);
    if (!report.incomplete())
        return 0;
    for (const QString &line : report.failureLines())
        printErr(line);
    printErr(report.summary());
    return ExitIncomplete;
}

// Runs the dialog's opening and then the transfer, as the window does. A port that cannot be
// opened ends it at once with one line naming the device (portFailed).
Outcome runTransfer(Session &session, const CliTransfer &c, TransferMode mode, TransferData &data,
                    bool *portFailed)
{
    Settings &s = session.settings;
    // Values from the command line overwrite the session settings; a baud or delay of 0 keeps the
    // stored value, so --delay 0 changes nothing.
    s.device = c.port;
    if (c.baud > 0)
        s.baud = c.baud;
    if (c.delay > 0)
        s.delay1 = c.delay;
    if (c.fast)
        s.fastlink = 1;
    data.image = session.image;
    data.settings = s;
    auto port = createLinePort(c.port);
    *portFailed = false;
    // The port is opened once as a test, so that an unusable device fails with one clear line, and
    // it is closed again before the transport is built on it.
    if (!port->open(s.baud)) {
        const QString reason = port->errorString();
        printErr(QStringLiteral("Cannot open %1%2").arg(c.port, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        *portFailed = true;
        return Outcome::Refused;
    }
    port->close();
    StopFlag stop;
    LineTransport transport(*port, s.baud, stop);
    transport.setDelayMs(s.delay1);
    // The whole-second pause is derived from the baud and all three delay settings.
    transport.setWholeSecondPause(wholeSecondPauseFor(s.baud, s.delay1, s.delay2, s.delay3));
    CliUi ui(c.yes);
    TransferJob job(transport, data, ui, session.paths.home);
    job.setDataPhases(c.phases);
    // open runs the dialog's opening for the mode before the read or the send itself.
    job.open(mode);
    const Outcome o = mode == TransferMode::Read ? job.read(c.request) : job.send(c.request);
    ui.endProgressLine();
    transport.close();
    // Flags that the transfer learned are copied back into the session settings.
    session.settings.flags = data.settings.flags;
    // The transfer is recorded whatever its outcome.
    recordTransfer(session.paths.home, c.port, mode, c.request, o, data);
    return o;
}

} // namespace

int cliRead(Session &session, const QStringList &args)
{
    if (printHelpWhenAsked(args, true))
        return 0;
    CliTransfer c;
    QString error;
    if (!parseArgs(args, true, &c, &error))
        return usage(error, true);
    // --merge loads its file into session.image, which runTransfer copies into data.image, so
    // channels the read does not overwrite keep that file's values.
    if (!c.merge.isEmpty()) {
        if (!loadMem(session, c.merge))
            return ExitFailure;
        c.request.merge = true;
    }
    TransferData data;
    QElapsedTimer clock;
    clock.start();
    bool portFailed = false;
    const Outcome o = runTransfer(session, c, TransferMode::Read, data, &portFailed);
    if (portFailed)
        return ExitFailure;
    // Any outcome other than Done or Stopped writes nothing and ends with the summary and status
    // 1.
    if (o != Outcome::Done && o != Outcome::Stopped) {
        printSummary(TransferMode::Read, data.report, clock.elapsed());
        return ExitFailure;
    }
    if (c.intoRecord) {
        const Model model = data.settings.scannerModel();
        // The record has to exist after the read; if it does not, the status is printed but the
        // exit is still 1.
        if (!ScannerRecord::exists(session.paths.home, model, c.port)) {
            printErr(QStringLiteral("No record of the %1 was kept: a record starts with a complete read of all banks.")
                         .arg(modelName(model)));
            reportStatus(data.report, o);
            printSummary(TransferMode::Read, data.report, clock.elapsed());
            return ExitFailure;
        }
        const int status = reportStatus(data.report, o);
        printSummary(TransferMode::Read, data.report, clock.elapsed());
        return status;
    }
    // Whatever was read is kept, also when the read did not finish.
    session.image = data.image;
    // When synctagsr is 1 and the bank names were read, the scanner's names replace the image's
    // bank tags, and an empty name is stored as a single space.
    if (session.settings.synctagsr == 1 && data.scanner.namesReadOk)
        for (int b = 0; b < 10; ++b)
            session.image.bankTags[b] =
                data.scanner.names[b].isEmpty() ? QStringLiteral(" ") : data.scanner.names[b];
    const MemWriteResult w = writeMemFile(session.image, session.settings, c.file);
    if (!w.ok) {
        printErr(w.error);
        return ExitFailure;
    }
    const int status = reportStatus(data.report, o);
    // Any incomplete result is still written, and the message names the file that holds it.
    if (status != 0)
        printErr(QStringLiteral("%1 holds a partial result.").arg(c.file));
    printSummary(TransferMode::Read, data.report, clock.elapsed());
    return status;
}

int cliSend(Session &session, const QStringList &args)
{
    if (printHelpWhenAsked(args, false))
        return 0;
    CliTransfer c;
    QString error;
    if (!parseArgs(args, false, &c, &error))
        return usage(error, false);
    if (!loadMem(session, c.file))
        return ExitFailure;
    // Sending overwrites the scanner's memory: without --yes the user says so at a terminal;
    // a script must say so with --yes.
    if (!c.yes) {
        // Without --yes and without a terminal on stdin, nobody can confirm, so nothing is sent
        // and the exit status is a usage error.
        if (isatty(fileno(stdin)) != 1) {
            printErr(QStringLiteral("korvel-cli send: not sent; add --yes to send without a terminal to confirm"));
            return ExitUsage;
        }
        if (!confirmOnTerminal(QStringLiteral("Send %1 to the scanner on %2?").arg(c.file, c.port)))
            return ExitFailure;
        c.yes = true; // asked once: the transfer's own confirmation is this one
    }
    // The table is checked, and with option3 set to 1 every bank's band plan as well, before
    // anything is sent.
    checkTable(session.image, session.settings);
    if (session.settings.option3 == 1)
        bandplanCheckAllBanks(session.image, session.settings);
    if (c.changed) {
        const Model model = session.settings.scannerModel();
        ScannerRecord record;
        // --changed needs a stored record for this model and port to compare with.
        if (!record.load(session.paths.home, model, c.port)) {
            printErr(QStringLiteral("There is no record of what the %1 holds: read the scanner or send all banks "
                                    "once, then --changed sends what changed since.")
                         .arg(modelName(model)));
            return ExitFailure;
        }
        // The changes are compared with the record's image and what it marks as known; the set is
        // shared with the request, which the job reads.
        auto changes = std::make_shared<ChangedSet>(
            changedSince(session.image, *record.image, record.known, session.settings));
        // The count covers the data kinds that --data selected, and the record time is shown as
        // "yyyy-MM-dd HH:mm".
        printErr(QStringLiteral("%1 changed since the last transfer (%2).")
                     .arg(changes->count(c.request.trunkBankSettings, c.request.trunkIds, c.request.searchEvents))
                     .arg(record.time.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        c.request.changes = changes;
    }
    TransferData data;
    QElapsedTimer clock;
    clock.start();
    bool portFailed = false;
    const Outcome o = runTransfer(session, c, TransferMode::Send, data, &portFailed);
    if (portFailed)
        return ExitFailure;
    if (o != Outcome::Done && o != Outcome::Stopped) {
        printSummary(TransferMode::Send, data.report, clock.elapsed());
        return ExitFailure;
    }
    const int status = reportStatus(data.report, o);
    const QString verdict = data.report.verifiedText();
    // The verification verdict is printed only when the report has one.
    if (!verdict.isEmpty())
        printErr(verdict);
    printSummary(TransferMode::Send, data.report, clock.elapsed());
    return status;
}

} // namespace korvel
