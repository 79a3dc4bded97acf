/*
 * Reads and writes small values in ini files under the user-config folder through QSettings,
 * opening a fresh store on each call and syncing after each write. Registry texts gain a trailing
 * x on writing, which cutStored removes on reading. Model flags and the fast-transfer option are
 * read as integers and forced into 0..1. localPath maps Windows-style stored paths onto the home
 * folder.
 */
#include "registry.h"

#include "session.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

namespace korvel {

QString registryStoreFile(const AppPaths &paths)
{
    return QDir(paths.userConfig).filePath(QStringLiteral("Vandrel-KORVELP.ini"));
}

QString userStoreFile(const AppPaths &paths)
{
    return QDir(paths.userConfig).filePath(QStringLiteral("VandrelKorvel.ini"));
}

// Cuts at the first NUL, then drops the last character: "C:\datax" gives C:\data. An empty text
// stays empty.
static QString cutStored(const QString &stored)
{
    QString s = stored;
    const int nul = s.indexOf(QChar(0));
    if (nul >= 0)
        s.truncate(nul);
    s.chop(1);
    return s;
}

QString readRegistryText(const AppPaths &paths, const QString &name, const QString &defaultText)
{
    QSettings store(registryStoreFile(paths), QSettings::IniFormat);
    store.beginGroup(QLatin1String(RegistryGroup));
    const QVariant v = store.value(name);
    // A missing value cuts the caller's default too, so a default without the trailing x loses its
    // own last letter.
    return cutStored(v.isValid() ? v.toString() : defaultText);
}

void writeRegistryText(const AppPaths &paths, const QString &name, const QString &text)
{
    QSettings store(registryStoreFile(paths), QSettings::IniFormat);
    store.beginGroup(QLatin1String(RegistryGroup));
    // The x is what cutStored drops on reading, so abc is stored as abcx and reads back as abc.
    store.setValue(name, text + QLatin1Char('x'));
    store.endGroup();
    store.sync();
}

ModelFlags readModelFlags(const AppPaths &paths)
{
    QSettings store(userStoreFile(paths), QSettings::IniFormat);
    store.beginGroup(QLatin1String(ModelGroup));
    auto flag = [&](const char *key, const char *def) {
        const int v = parseInt(store.value(QLatin1String(key), QLatin1String(def)).toString());
        // Out-of-range values are pulled to the nearest end: 5 reads as 1, and -3 reads as 0.
        return v < 0 ? 0 : (v > 1 ? 1 : v);
    };
    ModelFlags f;
    f.bc785d = flag("bc785d", "0");
    f.x96 = flag("x96", "0");
    f.ubc33 = flag("ubc33", "1");
    // The forcing happens after reading, so a stored x96 of 0 reads back as 1 while ubc33 is 1.
    if (f.ubc33 == 1) {
        f.bc785d = 0;
        f.x96 = 1;
    }
    return f;
}

void writeModelFlags(const AppPaths &paths, const ModelFlags &flags)
{
    QSettings store(userStoreFile(paths), QSettings::IniFormat);
    store.beginGroup(QLatin1String(ModelGroup));
    store.setValue(QStringLiteral("bc785d"), flags.bc785d);
    store.setValue(QStringLiteral("x96"), flags.x96);
    store.setValue(QStringLiteral("ubc33"), flags.ubc33);
    store.endGroup();
    store.sync();
}

int readFastTransfer(const AppPaths &paths)
{
    QSettings store(userStoreFile(paths), QSettings::IniFormat);
    // Only exactly 1 turns the option on; a stored 2 reads as 0.
    return parseInt(store.value(QStringLiteral("link/fastTransfer"), QStringLiteral("0")).toString()) == 1 ? 1 : 0;
}

void writeFastTransfer(const AppPaths &paths, int on)
{
    QSettings store(userStoreFile(paths), QSettings::IniFormat);
    store.setValue(QStringLiteral("link/fastTransfer"), on == 1 ? 1 : 0);
    store.sync();
}

QString localPath(const QString &storedPath)
{
#ifdef Q_OS_WIN
    return storedPath;
#else
    // Drive letter, colon and one optional separator form the prefix. "C:" or "C:\" leaves an
    // empty rest, which maps to the home folder itself, and "C:foo" maps to foo under home.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]?"));
    const QRegularExpressionMatch m = drive.match(storedPath);
    if (!m.hasMatch())
        return storedPath;
    QString rest = storedPath.mid(m.capturedLength());
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: "c:\scans\old\" becomes scans/old under the home folder, with trailing separators
    // removed.
    while (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    return rest.isEmpty() ? QDir::homePath() : QDir::homePath() + QLatin1Char('/') + rest;
#endif
}

} // namespace korvel
