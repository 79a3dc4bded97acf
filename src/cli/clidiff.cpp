/*
 * Compares two MEM files field by field and prints one line per difference, using the channel
 * layout of the configured model family. Each file is read into its own MemoryImage. The exit
 * status tells equal (0) from different (1) from an unreadable file or bad command line (2).
 */
#include "clidiff.h"

#include "clicommands.h"

#include "core/memdiff.h"
#include "core/memfile.h"
#include "core/session.h"

#include <memory>

namespace korvel {

namespace {

// Equal in value to ExitFailure; here 1 means "the files differ", not an error.
constexpr int ExitDifferent = 1;

} // namespace

int cliDiff(Session &session, const QStringList &args, std::FILE *out, std::FILE *err)
{
    // diff takes no options, so any word starting with "--" is rejected rather than read as a file
    // name.
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")) || args[1].startsWith(QLatin1String("--")))
        return cliUsageError(err, QStringLiteral("usage: korvel-cli diff A.mem B.mem"));
    auto a = std::make_unique<MemoryImage>();
    auto b = std::make_unique<MemoryImage>();
    for (int i = 0; i < 2; ++i) {
        const MemReadResult r = readMemFile(i == 0 ? *a : *b, args[i]);
        if (r.status != MemReadResult::Ok) {
            cliPrint(err, args[i] + QStringLiteral(": ") +
                              (r.message.isEmpty() ? QStringLiteral("cannot be read") : r.message) +
                              QLatin1Char('\n'));
            // A file that cannot be read is reported with exit 2, not 1, so that 1 can only mean
            // "different". An empty reader message is replaced by "cannot be read".
            return ExitUsage;
        }
    }
    const auto diffs = diffImages(*a, *b, session.settings.family());
    for (const ImageDifference &d : diffs)
        cliPrint(out, diffLine(d, *a, *b) + QLatin1Char('\n'));
    return diffs.empty() ? 0 : ExitDifferent;
}

} // namespace korvel
