/*
 * Loads and saves the browser's settings in an INI file under the user config folder, and reads
 * and writes the FCC lookup's host and state through the registry store. It also builds the lookup
 * URL and checks whether a service address would send the password over plain http. Every browser
 * value is stored and read through writeText and readText, which add the trailing 'x' on write and
 * strip it on read. load fills in defaults and clamps out-of-range values, so callers get usable
 * numbers.
 */
#include "onlinedbsettings.h"

#include "core/registry.h"
#include "core/session.h"
#include "core/values.h"

#include <QDir>
#include <QHostAddress>
#include <QSettings>
#include <QUrlQuery>

namespace korvel {

QString browserStoreFile(const AppPaths &paths)
{
    return QDir(paths.userConfig).filePath(QStringLiteral("Vandrel-Netfeld.ini"));
}

namespace {

// The default is given the same trailing 'x' as a stored value, so one chop(1) serves both cases:
// a missing "timeout" gives "30x" and then "30", and a stored "30x" also gives "30". A stored
// value lacking the 'x' loses its real last character, so "30" reads as "3".
QString readText(QSettings &store, const char *name, const QString &defaultText)
{
    QString s = store.value(QLatin1String(name), defaultText + QLatin1Char('x')).toString();
    s.chop(1);
    return s;
}

// Only the exact text "1" is true, so "true", "yes" or "2" read as false; a missing value reads as
// def.
bool readFlag(QSettings &store, const char *name, bool def)
{
    return readText(store, name, def ? QStringLiteral("1") : QStringLiteral("0")) == QLatin1String("1");
}

void writeText(QSettings &store, const char *name, const QString &text)
{
    store.setValue(QLatin1String(name), text + QLatin1Char('x'));
}

void writeFlag(QSettings &store, const char *name, bool on)
{
    writeText(store, name, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

BrowserSettings BrowserSettings::load(const AppPaths &paths)
{
    BrowserSettings s;
    QSettings store(browserStoreFile(paths), QSettings::IniFormat);
    store.beginGroup(QStringLiteral("settings"));
    s.user = readText(store, "user", QString());
    s.rememberPassword = readFlag(store, "rememberpass", true);
    s.country = parseInt(readText(store, "country", QStringLiteral("1")));
    // Out-of-range countries fall back to 1; both 0 and 250 load as 1.
    if (s.country < 1 || s.country > 200)
        s.country = 1;
    s.useTagFilters = readFlag(store, "useroptc1", false);
    s.removeSpaces = readFlag(store, "useroptc2", true);
    s.keepShortTags = readFlag(store, "useroptc3", true);
    s.useDisplayTags = readFlag(store, "useroptc4", true);
    s.upperCase = readFlag(store, "useroptc5", false);
    s.edacsToAfs = readFlag(store, "useroptc6", true);
    s.primaryControl = readFlag(store, "ccpri", true);
    s.alternateControl = readFlag(store, "ccalt", true);
    s.allControl = readFlag(store, "ccall", false);
    s.pro96 = readFlag(store, "sppro96", false);
    s.renameScanlists = readFlag(store, "renslc", false);
    s.debug = readFlag(store, "debug", false);
    s.windowLeft = parseInt(readText(store, "window_left", QStringLiteral("100")));
    s.windowTop = parseInt(readText(store, "window_top", QStringLiteral("100")));
    s.windowHeight = parseInt(readText(store, "window_height", QStringLiteral("8000")));
    s.endpoint = readText(store, "endpoint", defaultEndpoint()).trimmed();
    if (s.endpoint.isEmpty())
        s.endpoint = defaultEndpoint();
    if (!s.endpoint.endsWith(QLatin1Char('/')))
        s.endpoint += QLatin1Char('/');
    s.appKey = readText(store, "appkey", defaultAppKey()).trimmed();
    s.timeoutSeconds = parseInt(readText(store, "timeout", QStringLiteral("30")));
    // A time-out of zero or less becomes 30 seconds.
    if (s.timeoutSeconds < 1)
        s.timeoutSeconds = 30;
    return s;
}

void BrowserSettings::save(const AppPaths &paths) const
{
    // Creates the config folder first, so QSettings can write the file even when the folder does
    // not yet exist.
    QDir().mkpath(paths.userConfig);
    QSettings store(browserStoreFile(paths), QSettings::IniFormat);
    store.beginGroup(QStringLiteral("settings"));
    store.remove(QStringLiteral("pass"));
    writeText(store, "user", user);
    writeFlag(store, "rememberpass", rememberPassword);
    writeText(store, "country", QString::number(country));
    writeFlag(store, "useroptc1", useTagFilters);
    writeFlag(store, "useroptc2", removeSpaces);
    writeFlag(store, "useroptc3", keepShortTags);
    writeFlag(store, "useroptc4", useDisplayTags);
    writeFlag(store, "useroptc5", upperCase);
    writeFlag(store, "useroptc6", edacsToAfs);
    writeFlag(store, "ccpri", primaryControl);
    writeFlag(store, "ccalt", alternateControl);
    writeFlag(store, "ccall", allControl);
    writeFlag(store, "sppro96", pro96);
    writeFlag(store, "renslc", renameScanlists);
    writeFlag(store, "debug", debug);
    writeText(store, "window_left", QString::number(windowLeft));
    writeText(store, "window_top", QString::number(windowTop));
    writeText(store, "window_height", QString::number(windowHeight));
    writeText(store, "window_width", QString::number(windowWidth));
    writeText(store, "endpoint", endpoint);
    writeText(store, "appkey", appKey);
    writeText(store, "timeout", QString::number(timeoutSeconds));
    store.endGroup();
    store.sync();
}

QString defaultFccHost()
{
    return QStringLiteral("https://gullfoss2.fcc.gov");
}

QString readFccHost(const AppPaths &paths)
{
    // Blank host text falls back to the default host.
    const QString host = readRegistryText(paths, QStringLiteral("fcchost"), defaultFccHost() + QLatin1Char('x')).trimmed();
    return host.isEmpty() ? defaultFccHost() : host;
}

int readFccState(const AppPaths &paths)
{
    const int pos = parseInt(readRegistryText(paths, QStringLiteral("fccstate"), QStringLiteral("1x")));
    // Any position outside the list becomes 1; with 55 codes listed, both -1 and 55 give 1.
    return pos >= 0 && pos < fccStates().size() ? pos : 1;
}

void writeFccSettings(const AppPaths &paths, int statePosition, const QString &host)
{
    writeRegistryText(paths, QStringLiteral("fccstate"), QString::number(statePosition));
    writeRegistryText(paths, QStringLiteral("fcchost"), host);
}

const QStringList &fccStates()
{
    // Built once, on the first call. The codes keep their letter case as written, and splitting on
    // single spaces yields no empty entries, since the text has no doubled or trailing space.
    static const QStringList states = QStringLiteral(
        "AL AR AS AZ CA CO CT DC DE FL GA GU hi IA ID IL IN KS KY LA MA MD Me MI MN MO MP MS MT NC ND NE NH NJ "
        "NM NV NY OH OK OR pa PR RI SC SD TN TX UT VA VI VT WA Wi WV WY").split(QLatin1Char(' '));
    return states;
}

QUrl fccLookupUrl(const QString &host, const QString &state, const QString &frequency)
{
    QString base = host.trimmed();
    // Trailing slashes are removed so the path joins with exactly one; "host//" gives
    // "host/cgi-bin/...".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QStringLiteral("/cgi-bin/ws.exe/genmen/uls/freq_st_res.hts"));
    // Values go in percent-encoded, so "&", "=", "#" and "+" in them stay part of the value.
    auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("db_id"), QStringLiteral("19"));
    query.addQueryItem(QStringLiteral("rows"), QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("state"), enc(state));
    query.addQueryItem(QStringLiteral("freq"), enc(frequency));
    url.setQuery(query);
    return url;
}

bool sendsPasswordInTheClear(const QString &endpoint)
{
    const QUrl url(endpoint.trimmed());
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return false;
    const QHostAddress address(host);
    return address.isNull() || !address.isLoopback();
}

QString plainHttpQuestion(const QString &endpoint)
{
    return QStringLiteral("The service address %1 is not encrypted (http): your password would be sent in "
                          "the clear.\nConnect anyway?")
        .arg(endpoint.trimmed());
}

} // namespace korvel
