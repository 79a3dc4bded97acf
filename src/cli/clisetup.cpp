/*
 * Implements detect. It runs comsetup's AutoDetect over the probe list built from the --device
 * options, prints each access problem to standard error and one "DEVICE BAUD MODEL" line per hit
 * to standard output. With --write, the scanner in report.found is stored in the settings through
 * applyOk, as the setup dialog's Ok does, and then the model flags are written.
 */
#include "clisetup.h"

#include "clicommands.h"

#include "core/prompter.h"
#include "core/registry.h"
#include "core/session.h"
#include "link/setup/comsetup.h"
#include "link/port/linetransport.h"

namespace korvel {

int cliDetect(Session &session, const QStringList &argsIn, std::FILE *out, std::FILE *err)
{
    QStringList args = argsIn;
    QStringList devices;
    QString error;
    if (!cliTakeOption(args, QStringLiteral("--device"), &devices, &error))
        return cliUsageError(err, error);
    const bool write = cliTakeFlag(args, QStringLiteral("--write"));
    if (!args.isEmpty())
        return cliUsageError(err, QStringLiteral("usage: korvel-cli detect [--device PATH]... [--write]"));

    comsetup::AutoDetect detector;
    StopFlag stop;
    const comsetup::Report report = detector.run(comsetup::probeDevices(devices), stop);
    for (const QString &problem : report.denied)
        cliPrint(err, QString(problem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n'));
    for (const comsetup::Hit &hit : report.hits)
        cliPrint(out, QStringLiteral("%1 %2 %3\n").arg(hit.device).arg(hit.baud).arg(modelName(hit.model)));
    if (!report.found) {
        cliPrint(err, comsetup::notDetectedMessage() + QLatin1Char('\n'));
        return 1;
    }
    if (write) {
        // The choice starts from the current settings, and then the found device is entered as an
        // "other" port with its model and its index in the speed list.
        comsetup::Choice c = comsetup::opening(session.settings);
        c.portOption = comsetup::OtherOption;
        c.otherText = report.found->device;
        c.model = report.found->model;
        c.speedIndex = comsetup::speeds().indexOf(report.found->baud);
        // A failed applyOk is reported as com250.ini not being writable in the configured folder.
        if (!comsetup::applyOk(c, session.settings, session.paths, *session.prompter)) {
            cliPrint(err, QStringLiteral("Cannot write %1\n").arg(session.paths.file(QStringLiteral("com250.ini"))));
            return 1;
        }
        writeModelFlags(session.paths, session.settings.flags);
    }
    return 0;
}

} // namespace korvel
