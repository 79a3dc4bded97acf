/*
 * Runs the connection checks with the session's settings and prints each result line on stdout as
 * it arrives. The exit status comes from the doctor's overall result.
 */
#include "clidoctor.h"

#include "clicommands.h"

#include "core/session.h"
#include "link/setup/connectiondoctor.h"
#include "link/port/linetransport.h"

namespace korvel {

int cliDoctor(Session &session, const QStringList &argsIn, std::FILE *out, std::FILE *err)
{
    QStringList args = argsIn;
    QStringList ports;
    QString error;
    if (!cliTakeOption(args, QStringLiteral("--port"), &ports, &error))
        return cliUsageError(err, error);
    // Rejects extra words, a repeated --port, and an empty value such as "--port=".
    if (!args.isEmpty() || ports.size() > 1 || (ports.size() == 1 && ports.first().isEmpty()))
        return cliUsageError(err, QStringLiteral("usage: korvel-cli doctor [--port DEV]"));

    doctor::ConnectionDoctor doc(session.settings);
    doc.onLine = [out](const doctor::Line &line) {
        cliPrint(out, doctor::formatLine(line) + QLatin1Char('\n'));
        // Each line is flushed so the checks show up as they finish rather than at the end.
        std::fflush(out);
    };
    StopFlag stop;
    // No --port passes an empty string to the doctor. The stop flag is never raised here, so the
    // run goes to its end.
    return doc.run(ports.isEmpty() ? QString() : ports.first(), stop) ? 0 : 1;
}

} // namespace korvel
