/*
 * Gives each test a Session whose program folder and user-config folder are fresh temporary
 * directories, with prompts and file choices answered by scripted objects. It also has helpers
 * that write and read Latin-1 text files in that program folder and find files among the shared
 * fixtures.
 */
#include "testenv.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>

namespace korvel::test {

TestEnv::TestEnv()
{
    session.paths.home = homeDir.path();
    session.paths.userConfig = configDir.path();
    session.prompter = &prompter;
    session.files = &files;
}

void TestEnv::writeHomeFile(const QString &name, const QStringList &lines) const
{
    QFile f(home(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        for (const QString &l : lines)
            f.write(l.toLatin1() + "\r\n");
    }
}

QString TestEnv::readHomeFile(const QString &name) const
{
    QFile f(home(name));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}

QString fixturePath(const QString &relative)
{
    const QString p = QStringLiteral(KORVEL_FIXTURES_DIR) + QLatin1Char('/') + relative;
    return QFile::exists(p) ? p : QString();
}

} // namespace korvel::test
