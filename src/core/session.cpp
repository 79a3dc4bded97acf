/*
 * Resolves the program and user-config folders and keeps the Session's per-user memory: the last
 * folder, the recent files and the sorted easy-tag list. Folder and recent-file state lives in the
 * user store's "recent" group. Each call opens it through a fresh QSettings, so no store object is
 * held between calls.
 */
#include "session.h"

#include "registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace korvel {

QString AppPaths::file(const QString &name) const
{
    // An empty home gives the bare name, a path relative to the working directory.
    if (home.isEmpty())
        return name;
    // Example: "/opt/k/" with setup.ini stays /opt/k/setup.ini, while "/opt/k" gains the slash.
    if (home.endsWith(QLatin1Char('/')) || home.endsWith(QDir::separator()))
        return home + name;
    return home + QLatin1Char('/') + name;
}

AppPaths AppPaths::resolve(const QString &homeOption, const QString &userConfigOption)
{
    AppPaths p;
    p.home = homeOption;
    // Each folder takes the first non-empty choice among the option, the environment variable and
    // the platform default.
    if (p.home.isEmpty())
        p.home = qEnvironmentVariable("KORVEL_HOME");
    if (p.home.isEmpty())
        p.home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/korvel");
    p.userConfig = userConfigOption;
    if (p.userConfig.isEmpty())
        p.userConfig = qEnvironmentVariable("KORVEL_USER_CONFIG");
    if (p.userConfig.isEmpty())
        p.userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korvel");
    // Both folders are created before returning, including any missing parent folders.
    QDir().mkpath(p.home);
    QDir().mkpath(p.userConfig);
    return p;
}

namespace {
const QString RecentGroup = QStringLiteral("recent");
}

QString Session::startFolder() const
{
    QSettings store(userStoreFile(paths), QSettings::IniFormat);
    const QString last = store.value(RecentGroup + QStringLiteral("/folder")).toString();
    // A remembered folder that has since been removed is passed over.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // The default directory, when the user chose one other than the program folder.
    if (!settings.opendir.isEmpty() && QDir(settings.opendir) != QDir(paths.home) && QFileInfo(settings.opendir).isDir())
        return settings.opendir;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

QString Session::documentFolder() const
{
    // An untitled document, or one whose folder no longer exists, falls back to startFolder.
    if (!doc.isUntitled() && !doc.name.isEmpty()) {
        const QFileInfo file(doc.name);
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
    return startFolder();
}

QString Session::documentFileName(const QString &suffix, const QString &fallback) const
{
    // completeBaseName keeps every part before the last dot, so "scan.2.mem" with suffix csv gives
    // scan.2.csv. An untitled document uses the fallback: "export" gives export.csv.
    QString base = doc.isUntitled() ? QString() : QFileInfo(doc.name).completeBaseName();
    if (base.isEmpty())
        base = fallback;
    return base + QLatin1Char('.') + suffix;
}

void Session::rememberFolder(const QString &filePath, bool addToRecent)
{
    const QFileInfo info(filePath);
    QSettings store(userStoreFile(paths), QSettings::IniFormat);
    // The folder is stored even when addToRecent is false.
    store.setValue(RecentGroup + QStringLiteral("/folder"), info.absolutePath());
    if (!addToRecent)
        return;
    QStringList recent = store.value(RecentGroup + QStringLiteral("/files")).toStringList();
    // Removing the path first moves a reopened file to the front instead of listing it twice. The
    // list is then cut to RecentFileCount entries.
    recent.removeAll(info.absoluteFilePath());
    recent.prepend(info.absoluteFilePath());
    while (recent.size() > RecentFileCount)
        recent.removeLast();
    store.setValue(RecentGroup + QStringLiteral("/files"), recent);
}

void Session::forgetRecentFile(const QString &filePath)
{
    QSettings store(userStoreFile(paths), QSettings::IniFormat);
    QStringList recent = store.value(RecentGroup + QStringLiteral("/files")).toStringList();
    recent.removeAll(QFileInfo(filePath).absoluteFilePath());
    // Both the absolute form and the path as given are removed.
    recent.removeAll(filePath);
    store.setValue(RecentGroup + QStringLiteral("/files"), recent);
}

QStringList Session::recentFiles() const
{
    QSettings store(userStoreFile(paths), QSettings::IniFormat);
    return store.value(RecentGroup + QStringLiteral("/files")).toStringList();
}

void Session::rebuildEasyTags()
{
    // The list is rebuilt from scratch, so tags no longer present in any bank drop out.
    easyTags.clear();
    for (int b = 0; b <= DummyBank; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c)
            addEasyTag(image.channels[Tag][c][b]);
}

void Session::addEasyTag(const QString &tag)
{
    if (tag.trimmed().isEmpty())
        return;
    // Binary search keeps the list sorted by QString ordering, which is case-sensitive, and skips
    // exact duplicates. Blank tags are skipped, but a kept tag is stored untrimmed.
    auto it = std::lower_bound(easyTags.begin(), easyTags.end(), tag);
    if (it == easyTags.end() || *it != tag)
        easyTags.insert(it, tag);
}

} // namespace korvel
