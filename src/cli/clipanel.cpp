/*
 * Implements monitor. A PanelPoller polls the scanner over a line port, and after each status
 * change monitorLine turns its state into one pipe-separated line. An optional MEM image supplies
 * talk-group tags and channel tags. An optional ActivityLog writes the poller's events to a file.
 * A local event loop runs until a time limit, SIGINT or SIGTERM, or until the poller gives up. The
 * signal handlers are installed for the run and the previous ones are restored afterwards.
 */
#include "clipanel.h"

#include "clicommands.h"

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/session.h"
#include "link/port/portfactory.h"
#include "panel/activitylog.h"
#include "panel/displaydecoder.h"
#include "panel/panelpoller.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include <csignal>

namespace korvel {

namespace {

// Set only by the signal handler, because a handler cannot call into Qt; a 100 ms timer in
// runMonitorCommand reads it and quits the loop.
volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int)
{
    g_interrupted = 1;
}

} // namespace

// The bank comes from the display kind: a talk-group display uses trunkBankNumber; channel "253"
// gives (253-1)/100+1 = 3; a non-numeric channel while SCANNING gives 0, printed as "-"; anything
// else gives currentBank.
QString monitorLine(const PanelState &s, const MemoryImage *image)
{
    const QString line2 = s.lines[1].text;
    const bool scanning = line2 == QLatin1String("SCANNING");
    // A talk-group display has no channel number where a channel display has one (line 1
    // holds the ID there); its bank is the trunk bank of the TB reply.
    const QString channel = s.idShown ? QString() : s.channel.trimmed();
    bool numeric = false;
    const int n = channel.toInt(&numeric);
    // While scanning the blinking bank runs through the active banks: not a change worth a line.
    const int bank = s.idShown         ? s.trunkBankNumber
                     : numeric && n >= 1 ? (n - 1) / 100 + 1
                     : scanning          ? 0
                                         : s.currentBank;
    // At most one tone text is chosen: a valid talk-group ID comes first, then subtoneKind 1
    // (CTCSS), 2 (DCS) or 3 (CTCSS search); kind 0 leaves it empty.
    QString tone;
    QString tag = s.lines[2].text.trimmed();
    if (s.idShown && s.idValid) {
        tone = QStringLiteral("ID ") + s.talkGroupId.trimmed();
        tag = s.idTag;
    } else if (s.subtoneKind == 1) {
        tone = QStringLiteral("CTCSS ") + s.subtoneText.trimmed();
    } else if (s.subtoneKind == 2) {
        tone = QStringLiteral("DCS ") + s.subtoneText.trimmed();
    } else if (s.subtoneKind == 3) {
        tone = QStringLiteral("CTCSS search");
    }
    if (s.subtoneKind != 0 || scanning || tag.startsWith(QLatin1String("Bank ")) ||
        tag.startsWith(QLatin1String("Range ")))
        tag = s.idShown && s.idValid ? s.idTag : QString();
    // A channel whose tag the display does not show: the memory image's tag.
    if (tag.isEmpty() && image && !(s.idShown && s.idValid) && numeric && n >= 1 && n <= 1000 && !scanning)
        tag = image->at((n - 1) / 100, n - (n - 1) / 100 * 100, Tag).trimmed();
    // SIG prints 0 while the channel is not busy, so signal changes while idle do not make the
    // line differ and are not printed.
    return QStringList{s.statusText,
                       scanning ? QStringLiteral("SCANNING") : s.frequency,
                       QStringLiteral("CH ") + (numeric ? channel : QStringLiteral("-")),
                       QStringLiteral("BANK ") + (bank >= 1 ? QString::number(bank) : QStringLiteral("-")),
                       s.busy ? QStringLiteral("BUSY") : QStringLiteral("-"),
                       QStringLiteral("SIG ") + QString::number(s.busy ? s.signal : 0),
                       s.modulation,
                       tone,
                       tag}
        .join(QStringLiteral(" | "));
}

int runMonitorCommand(Session &session, const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    // Every option may be repeated; --port must appear exactly once, and the other options use
    // their last value.
    QStringList args = arguments;
    const QString usage = QStringLiteral(
        "usage: korvel-cli monitor --port DEV [--seconds N] [--baud N] [--log FILE] [--mem FILE]");
    if (cliTakeFlag(args, QStringLiteral("--help"))) {
        cliPrint(out, usage + QLatin1Char('\n'));
        return 0;
    }
    QStringList ports, seconds, bauds, logs, mems;
    QString error;
    if (!cliTakeOption(args, QStringLiteral("--port"), &ports, &error) ||
        !cliTakeOption(args, QStringLiteral("--seconds"), &seconds, &error) ||
        !cliTakeOption(args, QStringLiteral("--baud"), &bauds, &error) ||
        !cliTakeOption(args, QStringLiteral("--log"), &logs, &error) ||
        !cliTakeOption(args, QStringLiteral("--mem"), &mems, &error))
        return cliUsageError(err, error + QLatin1Char('\n') + usage);
    if (!args.isEmpty())
        return cliUsageError(err, QStringLiteral("Unknown argument: %1\n%2").arg(args.first(), usage));
    if (ports.size() != 1)
        return cliUsageError(err, usage);
    int limitS = 0;
    if (!seconds.isEmpty()) {
        bool ok = false;
        limitS = seconds.last().toInt(&ok);
        if (!ok || limitS <= 0)
            return cliUsageError(err, QStringLiteral("Bad value for --seconds: %1").arg(seconds.last()));
    }
    Settings &settings = session.settings;
    if (!bauds.isEmpty()) {
        bool ok = false;
        // The baud is written straight into the session settings, which panelConfigFrom reads when
        // the poller is built, so it has to be set before that point.
        settings.baud = bauds.last().toInt(&ok);
        if (!ok || settings.baud < 4800 || settings.baud > 57600)
            return cliUsageError(err, QStringLiteral("Bad value for --baud: %1").arg(bauds.last()));
    }

    // --mem: the memory image whose ID lists give the talk-group tags (and whose channels
    // give a tag the display does not show).
    const MemoryImage *image = nullptr;
    if (!mems.isEmpty()) {
        const MemReadResult r = readMemFile(session.image, mems.last());
        if (r.status != MemReadResult::Ok) {
            // MEM read messages can contain CRLF line breaks; they are turned into plain newlines
            // for the terminal.
            cliPrint(err, QString(r.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n'));
            return 1;
        }
        image = &session.image;
    }

    auto port = createLinePort(ports.first());
    PanelPoller poller(*port, panelConfigFrom(settings));
    if (image)
        poller.setIdTagLookup([image](int bank, const QString &id) { return lookupIdTag(*image, bank, id); });
    // --log: the activity log file, the same lines the panel writes.
    ActivityLog log;
    if (!logs.isEmpty()) {
        QString logError;
        if (!log.openLogFile(logs.last(), &logError)) {
            cliPrint(err, QStringLiteral("Cannot write %1: %2\n").arg(logs.last(), logError));
            return 1;
        }
        connectActivityLog(poller, log);
    }

    QEventLoop loop;
    int rc = 0;
    QString last;
    // A line is printed only when it differs from the last one printed and the state has a mode
    // code, so an unchanged display polled again prints nothing.
    auto print = [&] {
        const QString line = monitorLine(poller.state(), image);
        if (line == last || poller.state().modeCode.isEmpty())
            return;
        last = line;
        cliPrint(out, QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" | ") +
                          line + QLatin1Char('\n'));
        std::fflush(out);
    };
    QObject::connect(&poller, &PanelPoller::statusChanged, &loop, print);
    // Every poller message goes to standard error; only once the poller has given up does a
    // message end the loop with status 1.
    QObject::connect(&poller, &PanelPoller::message, &loop, [&](const QString &text) {
        cliPrint(err, text + QLatin1Char('\n'));
        if (poller.gaveUp()) {
            rc = 1;
            loop.quit();
        }
    });

    g_interrupted = 0;
    // The old SIGINT and SIGTERM handlers are kept in oldInt and oldTerm and restored after the
    // loop.
    struct sigaction sa
    {
    };
    struct sigaction oldInt
    {
    }, oldTerm{};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInt);
    sigaction(SIGTERM, &sa, &oldTerm);
    // The flag is checked every 100 ms, so Ctrl+C ends the loop within about a tenth of a second.
    QTimer interrupt;
    QObject::connect(&interrupt, &QTimer::timeout, &loop, [&] {
        if (g_interrupted)
            loop.quit();
    });
    interrupt.start(100);
    if (limitS > 0)
        QTimer::singleShot(limitS * 1000, &loop, &QEventLoop::quit);

    poller.start();
    loop.exec();
    // The poller is closed before answered() is asked, and before the log file is closed.
    poller.close();
    // An rc of 0 here means time ran out or a signal came; a scanner that never answered makes
    // that a failure anyway.
    if (rc == 0 && !poller.answered()) {
        // A scanner that never answered is a failure, whether time ran out or the user stopped.
        cliPrint(err, QStringLiteral("No answer from the scanner on %1.\n").arg(ports.first()));
        rc = 1;
    }
    log.closeLogFile();
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    return rc;
}

} // namespace korvel
