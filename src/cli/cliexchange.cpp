/*
 * Holds the export, harvest and import commands, which work between MEM files and CSV, ICF or
 * other MEM files. Each one checks its command line fully before touching a file, then reads what
 * it needs, changes session.image and writes the result. Read and write failures exit 1 and usage
 * errors exit 2.
 */
#include "cliexchange.h"

#include "clicommands.h"
#include "core/memfile.h"
#include "core/session.h"
#include "exchange/bankimport.h"
#include "exchange/csvexport.h"
#include "exchange/harvest.h"

#include <QFileInfo>

namespace korvel {

namespace {

// Reader messages may carry Windows line ends; they are turned into plain newlines before
// printing.
void message(std::FILE *err, const QString &text)
{
    cliPrint(err, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n'));
}

bool readImage(Session &session, const QString &path, std::FILE *err)
{
    const MemReadResult r = readMemFile(session.image, path);
    if (r.status != MemReadResult::Ok) {
        message(err, r.message);
        return false;
    }
    return true;
}

// A bank number 1..max, or -1.
int bankArgument(const QString &text, int max)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= max ? n - 1 : -1;
}

} // namespace

int cliExport(Session &session, const QStringList &argsIn, std::FILE *, std::FILE *err)
{
    const QString usage = QStringLiteral(
        "usage: korvel-cli export IN.mem OUT.csv (--bank N | --all | --search | --ids N | --ids-all)");
    QStringList args = argsIn;
    QStringList banks, ids;
    QString error;
    if (!cliTakeOption(args, QStringLiteral("--bank"), &banks, &error) ||
        !cliTakeOption(args, QStringLiteral("--ids"), &ids, &error))
        return cliUsageError(err, error);
    const bool all = cliTakeFlag(args, QStringLiteral("--all"));
    const bool search = cliTakeFlag(args, QStringLiteral("--search"));
    const bool idsAll = cliTakeFlag(args, QStringLiteral("--ids-all"));
    // Exactly one selection must be given, and --bank or --ids at most once.
    if (args.size() != 2 || int(!banks.isEmpty()) + int(!ids.isEmpty()) + int(all) + int(search) + int(idsAll) != 1 ||
        banks.size() > 1 || ids.size() > 1)
        return cliUsageError(err, usage);

    ExportChoice choice = ExportChoice::AllBanks;
    // Stays 0 for --all, --search and --ids-all.
    int bank = 0;
    if (!banks.isEmpty()) {
        choice = ExportChoice::CurrentBank;
        bank = bankArgument(banks[0], 10);
    } else if (!ids.isEmpty()) {
        choice = ExportChoice::IdsCurrentBank;
        bank = bankArgument(ids[0], 10);
    } else if (search) {
        choice = ExportChoice::Search;
    } else if (idsAll) {
        choice = ExportChoice::IdsAllBanks;
    }
    // Only a --bank or --ids value out of 1..10 can make bank negative.
    if (bank < 0)
        return cliUsageError(err, QStringLiteral("the bank must be a number from 1 to 10"));
    if (!readImage(session, args[0], err))
        return ExitFailure;
    // The file is written under the name given; the content is the dialog's.
    const CsvExportResult r = writeCsvExport(session.image, choice, bank, args[1], false);
    if (!r.ok) {
        message(err, r.message);
        return ExitFailure;
    }
    return 0;
}

// The session is not used. A missing file and a file the harvest cannot read both give the same
// message and exit 1.
int cliHarvest(Session &, const QStringList &args, std::FILE *out, std::FILE *err)
{
    if (args.size() != 1)
        return cliUsageError(err, QStringLiteral("usage: korvel-cli harvest FILE"));
    if (!QFileInfo(args[0]).isFile()) {
        message(err, QStringLiteral("Not a valid file!"));
        return ExitFailure;
    }
    bool ok = false;
    const QStringList values = harvestFile(args[0], &ok);
    if (!ok) {
        message(err, QStringLiteral("Not a valid file!"));
        return ExitFailure;
    }
    for (const QString &v : values)
        cliPrint(out, v + QLatin1Char('\n'));
    return 0;
}

int cliImport(Session &session, const QStringList &argsIn, std::FILE *, std::FILE *err)
{
    const QString usage = QStringLiteral("usage: korvel-cli import (--mem FILE | --ids FILE | --icf FILE) "
                                         "(--all | --from SRC --to DEST) [--yes] IN.mem OUT.mem");
    QStringList args = argsIn;
    QStringList mem, ids, icf, from, to;
    QString error;
    if (!cliTakeOption(args, QStringLiteral("--mem"), &mem, &error) ||
        !cliTakeOption(args, QStringLiteral("--ids"), &ids, &error) ||
        !cliTakeOption(args, QStringLiteral("--icf"), &icf, &error) ||
        !cliTakeOption(args, QStringLiteral("--from"), &from, &error) ||
        !cliTakeOption(args, QStringLiteral("--to"), &to, &error))
        return cliUsageError(err, error);
    const bool all = cliTakeFlag(args, QStringLiteral("--all"));
    const bool yes = cliTakeFlag(args, QStringLiteral("--yes"));
    // Exactly one of --mem, --ids and --icf is required. --all excludes --from and --to; without
    // --all both must be given, each once.
    if (args.size() != 2 || mem.size() + ids.size() + icf.size() != 1 || from.size() > 1 || to.size() > 1 ||
        (all ? !from.isEmpty() || !to.isEmpty() : from.size() != 1 || to.size() != 1))
        return cliUsageError(err, usage);

    const bool isIcf = !icf.isEmpty();
    const MemImportKind kind = ids.isEmpty() ? MemImportKind::Channels : MemImportKind::TrunkIds;
    int source = 0, destination = 0;
    if (!all) {
        // ICF banks are letters: the text is trimmed and uppercased, so "c" becomes "C", which
        // gives 2. Anything other than one letter from A to H gives -1.
        const QString s = from[0].trimmed().toUpper();
        if (isIcf)
            source = s.size() == 1 && s[0] >= QLatin1Char('A') && s[0] <= QLatin1Char('H')
                         ? s[0].unicode() - 'A' : -1;
        else
            source = bankArgument(s, 10);
        const QString d = to[0].trimmed().toUpper();
        // "D" names the dummy bank only for channel imports. For trunk IDs "D" fails bankArgument
        // and gives -1.
        destination = d == QLatin1String("D") && kind == MemImportKind::Channels ? DummyBank : bankArgument(d, 10);
        if (source < 0 || destination < 0)
            return cliUsageError(err, isIcf ? QStringLiteral("SRC must be A..H and DEST 1..10 or D")
                                            : kind == MemImportKind::TrunkIds
                                                  ? QStringLiteral("SRC and DEST must be numbers from 1 to 10")
                                                  : QStringLiteral("SRC must be 1..10 and DEST 1..10 or D"));
    }

    // The source file first: a refused source leaves everything untouched.
    MemBankSource memSource;
    IcfSource icfSource;
    // --ids files are read as trunk IDs and --mem files as channels; the kind was chosen above
    // from which option was given.
    const ImportReadResult read = isIcf ? readIcfSource(icf[0], icfSource)
                                        : readMemBankSource(kind == MemImportKind::Channels ? mem[0] : ids[0],
                                                            kind, memSource);
    if (!read.ok()) {
        message(err, read.message);
        return ExitFailure;
    }
    if (!readImage(session, args[0], err))
        return ExitFailure;

    MemoryImage &image = session.image;
    // --all copies every bank to the same index, IcfBanks banks for ICF and ScannerBanks for MEM,
    // without asking about data already there.
    if (all) {
        if (isIcf)
            for (int b = 0; b < IcfBanks; ++b)
                applyIcfBank(image, icfSource, b, b);
        else
            for (int b = 0; b < ScannerBanks; ++b)
                applyMemBank(image, memSource, kind, b, b);
    } else {
        // Without --yes, a destination that already holds data prints the question and stops with
        // exit 1; OUT is not written.
        if (importBankHasData(image, destination) && !yes) {
            message(err, isIcf ? icfOverrideQuestion(destination) : memOverrideQuestion());
            return ExitFailure;
        }
        if (isIcf)
            applyIcfBank(image, icfSource, source, destination);
        else
            applyMemBank(image, memSource, kind, source, destination);
    }
    // OUT is written only after the import succeeds; IN is never changed unless OUT names the same
    // file.
    const MemWriteResult w = writeMemFile(image, session.settings, args[1]);
    if (!w.ok) {
        message(err, QStringLiteral("The file %1 could not be saved. Reason: %2").arg(w.path, w.error));
        return ExitFailure;
    }
    return 0;
}

} // namespace korvel
