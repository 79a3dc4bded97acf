/*
 * Implements print. It parses the listing choice and the font, reads the MEM file into the
 * session, builds the pages with buildListing and writes them as a PDF. Exactly one of --bank,
 * --ids, --all and --search picks the PrintChoice. The listing source gets the bank as a 0-based
 * index, or 0 when the choice has no bank.
 */
#include "cliprint.h"

#include "clicommands.h"
#include "core/memfile.h"
#include "core/session.h"
#include "print/listings.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

namespace korvel {

namespace {

const char *const PrintUsage = "usage: korvel-cli print IN.mem OUT.pdf (--bank N | --all | --ids N | --search) "
                               "[--font FAMILY] [--size PT]";

// Accepts 1..max and stores the 0-based index: "11" with max 11 gives 10. On any other text it
// returns false and leaves *bank untouched.
bool bankNumber(const QString &text, int max, int *bank)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > max)
        return false;
    *bank = n - 1;
    return true;
}

} // namespace

int cliPrintListing(Session &session, const QStringList &argsIn, std::FILE *, std::FILE *err)
{
    QStringList args = argsIn;
    QStringList banks, ids, fonts, sizes;
    QString error;
    if (!cliTakeOption(args, QStringLiteral("--bank"), &banks, &error) ||
        !cliTakeOption(args, QStringLiteral("--ids"), &ids, &error) ||
        !cliTakeOption(args, QStringLiteral("--font"), &fonts, &error) ||
        !cliTakeOption(args, QStringLiteral("--size"), &sizes, &error))
        return cliUsageError(err, error);
    const bool all = cliTakeFlag(args, QStringLiteral("--all"));
    const bool search = cliTakeFlag(args, QStringLiteral("--search"));
    // Each selector counts 1, so none, or two of them together, gives a count other than 1 and is
    // a usage error.
    const int choices = int(!banks.isEmpty()) + int(!ids.isEmpty()) + int(all) + int(search);
    if (args.size() != 2 || choices != 1 || banks.size() > 1 || ids.size() > 1)
        return cliUsageError(err, QLatin1String(PrintUsage));

    // SearchData stays the choice only when --search was the one selector given.
    PrintChoice choice = PrintChoice::SearchData;
    int bank = 0;
    if (!banks.isEmpty()) {
        // Banks allow 11 because the dummy bank is included; ID lists exist only for banks 1..10.
        if (!bankNumber(banks[0], 11, &bank))
            return cliUsageError(err, QStringLiteral("--bank must be a number from 1 to 11"));
        choice = PrintChoice::ActiveBank;
    } else if (!ids.isEmpty()) {
        if (!bankNumber(ids[0], 10, &bank))
            return cliUsageError(err, QStringLiteral("--ids must be a number from 1 to 10"));
        choice = PrintChoice::TrunkIdsActiveBank;
    } else if (all) {
        choice = PrintChoice::AllMemoryBanks;
    }
    PrintFont font;
    if (!fonts.isEmpty())
        font.family = fonts.last();
    if (!sizes.isEmpty()) {
        bool ok = false;
        // The size is parsed as a decimal: 8.25 is accepted, and 3 or 80 is rejected.
        font.pointSize = sizes.last().toDouble(&ok);
        if (!ok || font.pointSize < 4 || font.pointSize > 72)
            return cliUsageError(err, QStringLiteral("--size must be a point size from 4 to 72"));
    }

    const MemReadResult r = readMemFile(session.image, args[0]);
    if (r.status != MemReadResult::Ok) {
        cliPrint(err, r.message + QLatin1Char('\n'));
        return 1;
    }
    // The document name is set to the input path and goes into the listing source along with
    // today's date in the system's short format.
    session.doc.name = args[0];
    const ListingSource source{session.image, session.doc.name,
                               QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), bank};
    const QList<PrintPage> pages = buildListing(choice, source);

    // The PDF is given only the input file's base name, not its full path.
    if (!writeListingPdf(args[1], QFileInfo(args[0]).fileName(), pages, font, &error)) {
        cliPrint(err, error + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

} // namespace korvel
