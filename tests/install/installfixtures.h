#pragma once
// Running the built programs and the desktop tools on the files the package installs.

#include "testpaths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace korvel::test {

// The three programs the package installs.
inline constexpr const char *Programs[] = {"korvel", "korvel-cli", "korvel-scanner-sim"};

struct ProgramRun
{
    int exitCode = -1; // -1 when it crashed, could not start or did not finish in time
    QString out, err;
};

inline QString builtProgram(const QString &name)
{
    const QString dir = name == QLatin1String("korvel-scanner-sim") ? QStringLiteral("/tools/")
                                                                     : QStringLiteral("/src/");
    return QStringLiteral(KORVEL_BIN_DIR) + dir + name;
}

inline QString sourceFile(const QString &relative)
{
    return QStringLiteral(KORVEL_SOURCE_DIR "/") + relative;
}

// Runs a program; env replaces the environment when it is not empty.
inline ProgramRun runProgram(const QString &program, const QStringList &args,
                             const QProcessEnvironment &env = {}, int timeoutMs = 30000)
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForStarted(timeoutMs))
        return r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace korvel::test
