#pragma once
// Running the built korvel-cli from a test.

#include "testpaths.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvel::test {

struct CliRun
{
    int exitCode = -1; // -1 when it crashed or did not finish in time
    QString out, err;
};

inline QString korvelCliBinary()
{
    return QStringLiteral(KORVEL_BIN_DIR "/src/korvel-cli");
}

// Runs korvel-cli with its program folder and per-user store in the given folders.
inline CliRun runKorvelCli(const QString &home, const QString &config, const QStringList &args,
                           int timeoutMs = 20000)
{
    QProcess p;
    p.start(korvelCliBinary(),
            QStringList{QStringLiteral("--home"), home, QStringLiteral("--user-config"), config} + args);
    CliRun r;
    if (!p.waitForFinished(timeoutMs))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace korvel::test
