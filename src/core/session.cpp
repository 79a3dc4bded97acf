#include "session.h"

#include <QDir>
#include <QStandardPaths>

namespace korvel {

QString AppPaths::file(const QString &name) const
{
    if (home.isEmpty())
        return name;
    if (home.endsWith(QLatin1Char('/')) || home.endsWith(QDir::separator()))
        return home + name;
    return home + QLatin1Char('/') + name;
}

AppPaths AppPaths::resolve(const QString &homeOption, const QString &userConfigOption)
{
    AppPaths p;
    p.home = homeOption;
    if (p.home.isEmpty())
        p.home = qEnvironmentVariable("KORVEL_HOME");
    if (p.home.isEmpty())
        p.home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/korvel");
    p.userConfig = userConfigOption;
    if (p.userConfig.isEmpty())
        p.userConfig = qEnvironmentVariable("KORVEL_USER_CONFIG");
    if (p.userConfig.isEmpty())
        p.userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korvel");
    QDir().mkpath(p.home);
    QDir().mkpath(p.userConfig);
    return p;
}

void Session::rebuildEasyTags()
{
    easyTags.clear();
    for (int b = 0; b <= DummyBank; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c)
            addEasyTag(image.channels[Tag][c][b]);
}

void Session::addEasyTag(const QString &tag)
{
    if (tag.trimmed().isEmpty())
        return;
    auto it = std::lower_bound(easyTags.begin(), easyTags.end(), tag);
    if (it == easyTags.end() || *it != tag)
        easyTags.insert(it, tag);
}

} // namespace korvel
