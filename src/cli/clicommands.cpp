/*
 * Runs korvel-cli. runCli strips the global options from anywhere in the line, finds the command
 * in the static cliCommands() table and builds a Session. It applies --set overrides, paths,
 * settings, an optional --model and the program-folder data, then calls the command's run
 * function, optionally with a line trace attached. The Session gets a prompter that prints to
 * stderr and a file chooser that refuses every choice, so no command can wait for a person. The
 * show, convert and check commands share readInto and writeFrom: they read a MEM file into
 * session.image and write it back.
 */
#include "clicommands.h"

#include "clidoctor.h"
#include "cliprint.h"
#include "clisetup.h"
#include "cliexchange.h"
#include "clionlinedb.h"
#include "clipanel.h"
#include "clitransfer.h"
#include "clidiff.h"
#include "core/columns.h"
#include "core/filechooser.h"
#include "core/memfile.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/startup.h"
#include "core/tablecheck.h"
#include "core/values.h"
#include "link/port/linetap.h"
#include "link/port/linetrace.h"

namespace korvel {

namespace {

// Builds the usage text from the command table in table order. Each line of a multi-line usage
// string is indented by two spaces on its own.
QString usageText()
{
    QString text = QStringLiteral("usage: korvel-cli [options] COMMAND ...\n");
    for (const CliCommand &c : cliCommands())
        for (const QString &line : QString::fromUtf8(c.usage).split(QLatin1Char('\n')))
            text += QStringLiteral("  ") + line + QLatin1Char('\n');
    text += QStringLiteral(
        "options: --home DIR  --user-config DIR  --model BC250D|BC296D|BC785D|BC796D|UBC3300\n"
        "         --set KEY=VALUE (a setup.ini key for this run)\n"
        "         --trace FILE (every line sent to and received from the scanner, to FILE)\n");
    return text;
}

void print(std::FILE *f, const QString &text)
{
    cliPrint(f, text);
}

int runReadCommand(Session &session, const QStringList &args, std::FILE *, std::FILE *)
{
    return cliRead(session, args);
}

int runSendCommand(Session &session, const QStringList &args, std::FILE *, std::FILE *)
{
    return cliSend(session, args);
}

int runShowCommand(Session &session, const QStringList &args, std::FILE *out, std::FILE *err)
{
    return cliShow(session, args, out, err);
}

int runConvertCommand(Session &session, const QStringList &args, std::FILE *, std::FILE *err)
{
    return cliConvert(session, args, err);
}

int runCheckCommand(Session &session, const QStringList &args, std::FILE *, std::FILE *err)
{
    return cliCheck(session, args, err);
}

// Messages of the core go to standard error; a question takes the first of OK, Yes, No,
// Cancel that it offers, since nobody is there to answer.
class StderrPrompter : public Prompter
{
public:
    explicit StderrPrompter(std::FILE *err) : m_err(err) {}
    // Windows line ends in the message become plain newlines. If none of the four buttons is
    // offered, Ok is returned anyway.
    Button ask(const QString &, const QString &text, Buttons buttons, Icon) override
    {
        print(m_err, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n'));
        for (Button b : {Ok, Yes, No, Cancel})
            if (buttons & b)
                return b;
        return Ok;
    }

private:
    std::FILE *m_err;
};

// No one to choose a file: every choice is cancelled.
class NoFileChooser : public FileChooser
{
public:
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
};

int usageError(std::FILE *err, const QString &message)
{
    return cliUsageError(err, message);
}

bool takeOption(QStringList &args, const QString &name, QStringList *values, QString *error)
{
    return cliTakeOption(args, name, values, error);
}

bool takeFlag(QStringList &args, const QString &name)
{
    return cliTakeFlag(args, name);
}

} // namespace

// The index only advances when nothing was removed, so every occurrence is taken. Values are
// appended in order, which lets callers use last() to make the last occurrence win. Example:
// ["--bank","3","x","--bank=4"] leaves args ["x"] and values ["3","4"]. The word after "--name" is
// taken even if it starts with "--". "--name=" gives an empty value.
bool cliTakeOption(QStringList &args, const QString &name, QStringList *values, QString *error)
{
    for (int i = 0; i < args.size();) {
        const QString &a = args[i];
        if (a == name) {
            // "--name" as the final argument has no value, so parsing stops here and error is set.
            if (i + 1 >= args.size()) {
                *error = name + QStringLiteral(" needs a value");
                return false;
            }
            values->append(args[i + 1]);
            args.remove(i, 2);
        } else if (a.startsWith(name + QLatin1Char('='))) {
            values->append(a.mid(name.size() + 1));
            args.removeAt(i);
        } else {
            ++i;
        }
    }
    return true;
}

bool cliTakeFlag(QStringList &args, const QString &name)
{
    // Every occurrence is removed; true if there was at least one.
    return args.removeAll(name) > 0;
}

void cliPrint(std::FILE *f, const QString &text)
{
    // Written in the local 8-bit encoding without a flush, so output order across out and err
    // depends on the streams' buffering.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

int cliUsageError(std::FILE *err, const QString &message)
{
    cliPrint(err, message + QLatin1Char('\n'));
    return ExitUsage;
}

// A function-local static, built once; pointers into it stay valid for the whole program. Its
// order is the order of the usage text. Only "print" sets needsGui.
const std::vector<CliCommand> &cliCommands()
{
    // One line per command; features add theirs here.
    static const std::vector<CliCommand> commands{
        {"show", "show FILE [--bank N]        print bank N (1..10, default 1) of a MEM file",
         runShowCommand},
        {"convert", "convert IN OUT [--talmex]   read a MEM (or Talmex) file and write it as MEM V1.02",
         runConvertCommand},
        {"check", "check IN OUT                read a MEM file, run the table check, write it",
         runCheckCommand},
        {"read", "read ...                    read from the scanner (see read --help)", runReadCommand},
        {"send", "send ...                    send to the scanner (see send --help)", runSendCommand},
        {"print",
         "print IN OUT.pdf (--bank N | --all | --ids N | --search) [--font FAMILY] [--size PT]\n"
         "                            print a listing of a MEM file to a PDF",
         cliPrintListing, true},
        {"detect", "detect [--device PATH]... [--write]  find the scanner on every port and speed", cliDetect},
        {"export", "export IN.mem OUT.csv (--bank N | --all | --search | --ids N | --ids-all)\n"
                   "                            write the CSV export of a MEM file", cliExport},
        {"harvest", "harvest FILE                print the frequencies the Advanced Data Import finds", cliHarvest},
        {"import", "import (--mem FILE | --ids FILE | --icf FILE) (--all | --from SRC --to DEST) [--yes] IN.mem OUT.mem\n"
                   "                            copy banks from another MEM or an ICF file", cliImport},
        {"rr-import", "rr-import --endpoint URL --user NAME (--system SID | --county CTID | --agency AID) --bank N [--yes] IN.mem OUT.mem\n                            build a bank from the online database", cliRrImport},
        {"diff", "diff A.mem B.mem            print the channel fields and bank values that differ", cliDiff},
        {"monitor", "monitor --port DEV [--seconds N] [--baud N] [--log FILE] [--mem FILE]  show what the control panel shows", runMonitorCommand},
        {"doctor", "doctor [--port DEV]         check why the scanner does not answer (one line per check)", cliDoctor},
    };
    return commands;
}

// Works on a copy, so the caller's list is untouched. Only the five global options are stripped,
// so the command name has to be the first remaining word. A global option with no value makes the
// result null.
const CliCommand *cliCommandOf(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QStringList values;
    QString error;
    for (const char *option : {"--home", "--user-config", "--model", "--set", "--trace"})
        if (!cliTakeOption(args, QLatin1String(option), &values, &error))
            return nullptr;
    if (args.isEmpty())
        return nullptr;
    for (const CliCommand &c : cliCommands())
        if (args[0] == QLatin1String(c.name))
            return &c;
    return nullptr;
}

namespace {

// Returns 0 on success so callers can write "if (const int rc = readInto(...)) return rc". The
// document name is set only after a successful read.
int readInto(Session &session, const QString &path, bool talmex, std::FILE *err)
{
    const MemReadResult r =
        talmex ? readTalmexFile(session.image, path, 0) : readMemFile(session.image, path);
    if (r.status != MemReadResult::Ok) {
        print(err, r.message + QLatin1Char('\n'));
        return ExitFailure;
    }
    session.doc.name = path;
    return 0;
}

int writeFrom(Session &session, const QString &path, std::FILE *err)
{
    const MemWriteResult w = writeMemFile(session.image, session.settings, path);
    if (!w.ok) {
        print(err, QStringLiteral("The file %1 could not be saved. Reason: %2\n").arg(w.path, w.error));
        return ExitFailure;
    }
    return 0;
}

} // namespace

// The bank is checked before the file is read, so a bad --bank is a usage error (2) even when the
// file does not exist. With repeated --bank the last one wins.
int cliShow(Session &session, const QStringList &argsIn, std::FILE *out, std::FILE *err)
{
    QStringList args = argsIn;
    QStringList banks;
    QString error;
    if (!takeOption(args, QStringLiteral("--bank"), &banks, &error))
        return usageError(err, error);
    if (args.size() != 1)
        return usageError(err, QStringLiteral("usage: korvel-cli show FILE [--bank N]"));
    int bank = 1;
    if (!banks.isEmpty()) {
        bool ok = false;
        bank = banks.last().toInt(&ok);
        if (!ok || bank < 1 || bank > 10)
            return usageError(err, QStringLiteral("--bank must be a number from 1 to 10"));
    }
    if (const int rc = readInto(session, args[0], false, err))
        return rc;

    // Banks are 1-based on the command line and 0-based in the image.
    const int b = bank - 1;
    const int family = session.settings.family();
    // Two header lines: the bank with its tag and the model the columns are laid out for,
    // then the column titles.
    QString text = QStringLiteral("Bank %1: %2 (%3)\n")
                       .arg(bank)
                       .arg(session.image.bankTags[b].trimmed(), modelName(session.settings.scannerModel()));
    QStringList titles{QStringLiteral("Channel")};
    for (Field f : tableColumns(family))
        titles << columnTitle(f);
    titles << QStringLiteral("Comment");
    text += titles.join(QLatin1Char('\t')) + QLatin1Char('\n');
    // An empty channel prints its absolute number alone, without cells or comment.
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        text += QString::number(absoluteChannel(b, c));
        if (!session.image.isEmptyChannel(b, c)) {
            for (const QString &cell : channelDisplayTexts(session.image, b, c, family))
                text += QLatin1Char('\t') + cell;
            // Comments are indexed by channel first, then bank, unlike the other per-bank
            // accessors here.
            text += QLatin1Char('\t') + session.image.comments[c][b];
        }
        text += QLatin1Char('\n');
    }
    print(out, text);
    return 0;
}

int cliConvert(Session &session, const QStringList &argsIn, std::FILE *err)
{
    QStringList args = argsIn;
    const bool talmex = takeFlag(args, QStringLiteral("--talmex"));
    if (args.size() != 2)
        return usageError(err, QStringLiteral("usage: korvel-cli convert IN OUT [--talmex]"));
    if (const int rc = readInto(session, args[0], talmex, err))
        return rc;
    return writeFrom(session, args[1], err);
}

int cliCheck(Session &session, const QStringList &args, std::FILE *err)
{
    if (args.size() != 2)
        return usageError(err, QStringLiteral("usage: korvel-cli check IN OUT"));
    if (const int rc = readInto(session, args[0], false, err))
        return rc;
    checkTable(session.image, session.settings);
    return writeFrom(session, args[1], err);
}

// Global options are taken out of the whole line, even after the command name. A command's own
// argument spelled like --model or --set is therefore consumed here and never reaches the command.
int runCli(const QStringList &argsIn, std::FILE *out, std::FILE *err)
{
    QStringList args = argsIn;
    QStringList homes, configs, models, sets, traces;
    QString error;
    if (!takeOption(args, QStringLiteral("--trace"), &traces, &error) ||
        !takeOption(args, QStringLiteral("--home"), &homes, &error) ||
        !takeOption(args, QStringLiteral("--user-config"), &configs, &error) ||
        !takeOption(args, QStringLiteral("--model"), &models, &error) ||
        !takeOption(args, QStringLiteral("--set"), &sets, &error))
        return usageError(err, error);
    // No arguments is an error: usage goes to err with exit 2. --help or -h prints the usage to
    // out with exit 0.
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        print(args.isEmpty() ? err : out, usageText());
        return args.isEmpty() ? ExitUsage : 0;
    }
    const QString command = args.takeFirst();
    // Wrapping the name in a one-item list makes cliCommandOf compare exactly this word; the
    // options are already gone.
    const CliCommand *found = cliCommandOf(QStringList{command});
    if (!found)
        return usageError(err, QStringLiteral("Unknown command: ") + command + QLatin1Char('\n') +
                                   usageText());

    // The default is only a placeholder; the model is applied further down only when --model was
    // given.
    Model model = Model::UBC3300;
    if (!models.isEmpty() && !modelFromName(models.last(), &model))
        return usageError(err, QStringLiteral("Unknown model: %1 (BC250D, BC296D, BC785D, BC796D or UBC3300)")
                                   .arg(models.last()));

    Session session;
    SetupOverrides overrides;
    // eq <= 0 catches both a missing '=' (indexOf gives -1) and an empty key. The key is trimmed
    // and lowercased, but the value is kept as written: "Baud = 9600" gives key "baud" and value "
    // 9600". Every --set is checked before any settings are loaded.
    for (const QString &s : sets) {
        const int eq = s.indexOf(QLatin1Char('='));
        const QString key = s.left(eq).trimmed().toLower();
        if (eq <= 0 || !setupField(session.settings, key))
            return usageError(err, QStringLiteral("Unknown setting: ") + s);
        overrides.insert(key, s.mid(eq + 1));
    }

    StderrPrompter prompter(err);
    NoFileChooser files;
    // The prompter and chooser live on this stack frame, so the session's pointers are only valid
    // until runCli returns.
    session.prompter = &prompter;
    session.files = &files;
    session.paths = AppPaths::resolve(homes.isEmpty() ? QString() : homes.last(),
                                      configs.isEmpty() ? QString() : configs.last());
    if (!loadSettings(session, overrides))
        return ExitFailure;
    // --model replaces the loaded model flags after the settings and overrides are loaded. The
    // baud limit is applied again for the new model.
    if (!models.isEmpty()) {
        session.settings.flags = ModelFlags::fromModel(model);
        applyBaudLimit(session.settings);
    }
    loadProgramFolderData(session);

    // --trace: the lines on the scanner port, whichever port the command opens.
    if (traces.isEmpty())
        return found->run(session, args, out, err);
    // The trace file is opened before the command runs, so a file that cannot be written stops the
    // run with exit 1 before anything is sent.
    LineTraceWriter trace;
    if (!trace.open(traces.last())) {
        print(err, QStringLiteral("Cannot write %1: %2\n").arg(traces.last(), trace.errorString()));
        return ExitFailure;
    }
    // The attachment lives until the end of the function, covering the whole command run.
    LineTapAttachment watch(lineTap(), trace);
    const int status = found->run(session, args, out, err);
    // A trace that failed partway is only reported; the command's own status is still returned.
    if (!trace.ok())
        print(err, QStringLiteral("The trace %1 is incomplete: %2\n").arg(traces.last(), trace.errorString()));
    return status;
}

} // namespace korvel
