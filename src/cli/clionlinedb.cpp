/*
 * Runs rr-import. It validates the options and finds the password, then reads the input MEM file
 * into the session image. It imports one system, county or agency of the online database into one
 * bank through SoapClient, RrService and RrImporter, and writes the changed image to the output
 * file. The keychain and the importer answer through callbacks, so each is waited for in a local
 * QEventLoop, and the command finishes before it returns. ErrPrompter takes the place of dialogs.
 * Output goes to the out stream only after a successful write.
 */
#include "clionlinedb.h"

#include "clicommands.h"
#include "core/memfile.h"
#include "core/prompter.h"
#include "core/session.h"
#include "onlinedb/onlinedbsettings.h"
#include "onlinedb/passwordstore.h"
#include "onlinedb/rrimport.h"
#include "onlinedb/soapclient.h"

#include <QEventLoop>
#include <QUrl>

namespace korvel {

namespace {

const char *Usage = "usage: korvel-cli rr-import --endpoint URL --user NAME (--system SID | --county CTID | "
                    "--agency AID) --bank N [--yes] IN.mem OUT.mem";

// Prints each question to the error stream and picks the first of Ok, Yes, No and Cancel that the
// buttons allow: a Yes/No question gets Yes, an Ok/Cancel question gets Ok, and Ok is also the
// answer when none of the four is offered.
class ErrPrompter : public Prompter
{
public:
    explicit ErrPrompter(std::FILE *err) : m_err(err) {}
    Button ask(const QString &, const QString &text, Buttons buttons, Icon) override
    {
        cliPrint(m_err, text + QLatin1Char('\n'));
        for (Button b : {Ok, Yes, No, Cancel})
            if (buttons & b)
                return b;
        return Ok;
    }

private:
    std::FILE *m_err;
};

// Takes every occurrence of the option and allows at most one; when the option is absent,
// values.value(0) leaves value empty, which the caller reads as not given.
bool takeSingle(QStringList &args, const char *name, QString *value, QString *error)
{
    QStringList values;
    if (!cliTakeOption(args, QLatin1String(name), &values, error))
        return false;
    if (values.size() > 1) {
        *error = QLatin1String(name) + QStringLiteral(" given more than once");
        return false;
    }
    *value = values.value(0);
    return true;
}

} // namespace

int cliRrImport(Session &session, const QStringList &argsIn, std::FILE *out, std::FILE *err)
{
    QStringList args = argsIn;
    // This check runs before any option is parsed, so a password on the command line is refused in
    // both the "--password VALUE" and the "--password=VALUE" form.
    for (const QString &a : args)
        if (a == QLatin1String("--password") || a.startsWith(QLatin1String("--password=")))
            return cliUsageError(err, QStringLiteral("The password is never taken from the command line: set "
                                                     "KORVEL_RR_PASSWORD or store it in the keychain."));
    QString endpoint, user, system, county, agency, bankText, error;
    if (!takeSingle(args, "--endpoint", &endpoint, &error) || !takeSingle(args, "--user", &user, &error)
        || !takeSingle(args, "--system", &system, &error) || !takeSingle(args, "--county", &county, &error)
        || !takeSingle(args, "--agency", &agency, &error) || !takeSingle(args, "--bank", &bankText, &error))
        return cliUsageError(err, error + QLatin1Char('\n') + QLatin1String(Usage));
    const bool yes = cliTakeFlag(args, QStringLiteral("--yes"));
    // Each non-empty source option counts 1: none gives 0, and two or three options give 2 or 3;
    // the check below rejects everything but exactly 1.
    const int sources = int(!system.isEmpty()) + int(!county.isEmpty()) + int(!agency.isEmpty());
    // After the options are taken out, exactly two words must be left: the input and the output
    // MEM file.
    if (endpoint.isEmpty() || user.isEmpty() || sources != 1 || bankText.isEmpty() || args.size() != 2)
        return cliUsageError(err, QLatin1String(Usage));
    // A leftover word that starts with -- is an option that none of the takers recognised.
    for (const QString &a : args)
        if (a.startsWith(QLatin1String("--")))
            return cliUsageError(err, QStringLiteral("Unknown option: ") + a + QLatin1Char('\n') + QLatin1String(Usage));
    bool ok = false;
    const int bank = bankText.toInt(&ok);
    if (!ok || bank < 1 || bank > 10)
        return cliUsageError(err, QStringLiteral("--bank must be a number from 1 to 10"));
    // The id comes from whichever source option was given; --county 12 gives 12, while --county 0
    // or --county x is a usage error.
    const QString idText = !system.isEmpty() ? system : (!county.isEmpty() ? county : agency);
    const int id = idText.toInt(&ok);
    if (!ok || id <= 0)
        return cliUsageError(err, QStringLiteral("The system, county or agency id must be a positive number"));
    const QUrl url(endpoint, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty())
        return cliUsageError(err, QStringLiteral("--endpoint must be an http or https address"));
    // This is only a warning: the import still goes on over plain http.
    if (sendsPasswordInTheClear(endpoint))
        cliPrint(err, QStringLiteral("Warning: %1 is not encrypted (http): the password is sent in the clear.\n")
                          .arg(endpoint));

    // The password: the environment first, then the keychain.
    QString password = qEnvironmentVariable("KORVEL_RR_PASSWORD");
    // The keychain answers through a callback; answered covers a callback that arrives before read
    // returns, since loop.exec would then wait with nothing left to quit it.
    if (password.isEmpty()) {
        KeychainPasswordStore keychain;
        QEventLoop loop;
        PasswordStore::Result result;
        bool answered = false;
        keychain.read(user, [&](const PasswordStore::Result &r) {
            result = r;
            answered = true;
            loop.quit();
        });
        if (!answered)
            loop.exec();
        // A failed read and an empty stored password both count as no password; the keychain's own
        // error, if there is one, is added in parentheses.
        if (!result.ok || result.password.isEmpty()) {
            cliPrint(err, QStringLiteral("No password for %1: set KORVEL_RR_PASSWORD or store it in the keychain.%2\n")
                              .arg(user, result.error.isEmpty() ? QString() : QStringLiteral(" (") + result.error + QLatin1Char(')')));
            return ExitFailure;
        }
        password = result.password;
    }

    // The input fills session.image, which the importer changes in place and writeMemFile later
    // saves.
    const MemReadResult r = readMemFile(session.image, args[0]);
    if (r.status != MemReadResult::Ok) {
        cliPrint(err, r.message + QLatin1Char('\n'));
        return ExitFailure;
    }

    const BrowserSettings settings = BrowserSettings::load(session.paths);
    ErrPrompter prompter(err);
    SoapClient client(&prompter);
    SoapClient::Config config = client.config();
    config.endpointBase = endpoint.endsWith(QLatin1Char('/')) ? endpoint : endpoint + QLatin1Char('/');
    config.appKey = settings.appKey;
    // The browser settings keep the timeout in seconds; 30 becomes 30000 ms.
    config.timeoutMs = settings.timeoutSeconds * 1000;
    client.setConfig(config);
    client.setCredentials(user, password);
    client.ensureCacheFolder();
    RrService service(client);
    RrImporter importer(service, &prompter);

    ImportOptions options;
    options.removeSpaces = settings.removeSpaces;
    options.keepShortTags = settings.keepShortTags;
    options.useDisplayTags = settings.useDisplayTags;
    options.upperCase = settings.upperCase;
    options.useTagFilters = settings.useTagFilters;
    options.primaryControl = settings.primaryControl;
    options.alternateControl = settings.alternateControl;
    // Leading zeros are hidden only when the session setting zero is exactly 1.
    options.hideLeadingZeros = session.settings.zero == 1;

    const RrImporter::Source source = !system.isEmpty() ? RrImporter::Source::System
                                      : !county.isEmpty() ? RrImporter::Source::County
                                                          : RrImporter::Source::Agency;
    QEventLoop loop;
    RrImporter::Outcome outcome;
    bool finished = false;
    // bank - 1 turns the user's 1..10 into a 0-based index. The first callback answers the
    // importer's question about a bank that already holds data: it prints the situation and
    // returns --yes. The second callback stores the outcome and stops the loop.
    importer.run(source, id, session.image, bank - 1, options,
                 [&] {
                     cliPrint(err, QStringLiteral("Bank %1 already holds data.%2\n")
                                       .arg(bank)
                                       .arg(yes ? QStringLiteral(" Importing into it (--yes).")
                                                : QStringLiteral(" Not importing without --yes.")));
                     return yes;
                 },
                 [&](const RrImporter::Outcome &o) {
                     outcome = o;
                     finished = true;
                     loop.quit();
                 });
    // The same guard as for the keychain: an outcome delivered during run() needs no loop.
    if (!finished)
        loop.exec();
    if (!outcome.ok) {
        cliPrint(err, outcome.error + QLatin1Char('\n'));
        return ExitFailure;
    }
    // The output is written only after a successful import, so on every earlier failure OUT is not
    // touched.
    const MemWriteResult w = writeMemFile(session.image, session.settings, args[1]);
    if (!w.ok) {
        cliPrint(err, QStringLiteral("The file %1 could not be saved. Reason: %2\n").arg(w.path, w.error));
        return ExitFailure;
    }
    cliPrint(out, QStringLiteral("Imported %1 into bank %2: %3 channels, %4 IDs\n")
                      .arg(outcome.name)
                      .arg(bank)
                      .arg(outcome.channels)
                      .arg(outcome.ids));
    return 0;
}

} // namespace korvel
