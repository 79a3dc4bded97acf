// korvel-scanner-sim started as a separate process on a pseudo-terminal, for the tests that go
// through the real serial-port code. The simulator prints its device path first.
#pragma once

#include "testpaths.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvel::test {

struct ScannerSimProcess
{
    QProcess process;
    QString device;
    bool start(const QStringList &args)
    {
        process.start(QStringLiteral(KORVEL_BIN_DIR "/tools/korvel-scanner-sim"), args);
        if (!process.waitForReadyRead(10000))
            return false;
        device = QString::fromLocal8Bit(process.readLine()).trimmed();
        return !device.isEmpty();
    }
    ~ScannerSimProcess()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};

} // namespace korvel::test
