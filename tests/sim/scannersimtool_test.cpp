// The korvel-scanner-sim tool on a pseudo-terminal, talked to through QSerialPort: the real
// serial path, reopening the device, and what the tool leaves behind when it stops.

#include "testpaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The path is fixed at build time from KORVEL_BIN_DIR, so the first test checks that the file
// exists before starting it, and a missing tool shows up as that failed assertion rather than as a
// start that never finishes.
const QString Tool = QStringLiteral(KORVEL_BIN_DIR "/tools/korvel-scanner-sim");

class ToolProcess
{
public:
    // The constructor starts the tool and takes its first line on standard output as the path of
    // the pseudo-terminal. If the tool does not start, or prints no full line within 5 s, device
    // stays empty, and the startsWith("/dev/") check in the test reports that.
    explicit ToolProcess(const QStringList &args)
    {
        m_process.setProgram(Tool);
        m_process.setArguments(args);
        // Standard error goes to its own channel, so warnings cannot become the first line read as
        // the device path; they are kept for errors().
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return;
        QElapsedTimer t;
        t.start();
        // Polls in steps of at most 100 ms until a whole line is buffered. On timeout, readLine
        // returns an empty array.
        while (!m_process.canReadLine() && t.elapsed() < 5000)
            m_process.waitForReadyRead(100);
        device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~ToolProcess()
    {
        // After a successful stop() the process is no longer running, so this kill only ends a
        // tool that a failed assertion left behind.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // SIGTERM, then wait for the tool to write its files and end.
    int stop()
    {
        m_process.terminate();
        // Returns -1 both when the tool is still running after 5 s and when it ended by a signal,
        // so the test's expectation of 0 covers both.
        if (!m_process.waitForFinished(5000))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Used only as the message of a failed stop(), so whatever the tool wrote on standard error
    // while running is shown with the failure.
    QByteArray errors() { return m_process.readAllStandardError(); }

    QString device;

private:
    QProcess m_process;
};

// Sends one command ended by CR LF and collects bytes until the reply ends with CR or timeoutMs
// has passed. It returns whatever arrived, so a dropped reply gives an empty array and a cut-off
// reply gives a partial one. For example, "SI" goes out as "SI\r\n" and is expected back as "SI
// BC796D\r".
QByteArray exchange(QSerialPort &port, const QByteArray &command, int timeoutMs = 1000)
{
    port.write(command + "\r\n");
    port.waitForBytesWritten(500);
    QElapsedTimer t;
    t.start();
    QByteArray reply;
    while (!reply.endsWith('\r') && t.elapsed() < timeoutMs) {
        // Waits only for the time still left, so the whole exchange stays within timeoutMs even
        // across several partial reads.
        if (port.waitForReadyRead(int(timeoutMs - t.elapsed())))
            reply += port.readAll();
    }
    return reply;
}

// Returns false only when the device cannot be opened. The 8N1 settings without flow control are
// applied after opening, and their results are not checked.
bool openPort(QSerialPort &port, const QString &device, qint32 baud)
{
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    port.setBaudRate(baud);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

} // namespace

TEST(ScannerSimTool, ServesThroughAPseudoTerminal)
{
    ASSERT_TRUE(QFile::exists(Tool)) << Tool.toStdString();
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("dump.mem"));
    const QString transcript = dir.filePath(QStringLiteral("transcript.txt"));
    ToolProcess tool({QStringLiteral("--model"), QStringLiteral("BC796D"), QStringLiteral("--demo"),
                      QStringLiteral("--baud"), QStringLiteral("38400"), QStringLiteral("--dump"), dump,
                      QStringLiteral("--transcript"), transcript, QStringLiteral("--drop"),
                      QStringLiteral("3")});
    ASSERT_TRUE(tool.device.startsWith(QLatin1String("/dev/"))) << tool.device.toStdString();

    {
        QSerialPort port;
        ASSERT_TRUE(openPort(port, tool.device, 38400)) << port.errorString().toStdString();
        EXPECT_EQ(exchange(port, "SI"), QByteArray("SI BC796D\r"));
        EXPECT_EQ(exchange(port, "TA B C"), QByteArray("TA B C Air Band\r"));
        // With --drop 3, the third command gets no reply. The shorter timeout keeps the test from
        // waiting the full second for nothing.
        EXPECT_EQ(exchange(port, "MA201", 300), QByteArray()); // the third reply is dropped
        EXPECT_EQ(exchange(port, "PM555 04601250"), QByteArray("C555 F04601250 TF DF LF AF RF NF\r"));
        // The tag written here is read back in the next session and must also appear in the dump.
        EXPECT_EQ(exchange(port, "TA C 555 Over the pty"), QByteArray("OK\r"));
    }
    {
        // A second client session on the same device, after the first one closed it.
        QSerialPort port;
        ASSERT_TRUE(openPort(port, tool.device, 38400)) << port.errorString().toStdString();
        // The tag from the first session is still there, so the tool keeps its memory when a
        // client closes and reopens the device.
        EXPECT_EQ(exchange(port, "TA C 555"), QByteArray("TA C 555 Over the pty\r"));
        EXPECT_EQ(exchange(port, "XX"), QByteArray("ERR\r"));
    }
    {
        // At a speed the scanner is not set to, nothing is understood.
        QSerialPort port;
        // The tool was started at 38400, so this session at 9600 gets no reply, and its SI does
        // not appear in the transcript checked below.
        ASSERT_TRUE(openPort(port, tool.device, 9600));
        EXPECT_EQ(exchange(port, "SI", 300), QByteArray());
    }

    // The tool writes the transcript and dump when it ends, so it must be stopped before either
    // file is read.
    ASSERT_EQ(tool.stop(), 0) << tool.errors().constData();
    QFile t(transcript);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = t.readAll().split('\n');
    QList<QByteArray> commands;
    for (const QByteArray &l : lines)
        if (!l.isEmpty()) {
            EXPECT_TRUE(l.endsWith('\r'));
            // Each transcript line must end with CR. The command is the text after the first
            // space, without that CR.
            commands << l.mid(l.indexOf(' ') + 1).chopped(1);
        }
    // MA201 is listed even though its reply was dropped, while the SI sent at the wrong speed is
    // not.
    EXPECT_EQ(commands, (QList<QByteArray>{"SI", "TA B C", "MA201", "PM555 04601250", "TA C 555 Over the pty",
                                           "TA C 555", "XX"}));

    QFile d(dump);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QByteArray mem = d.readAll();
    EXPECT_TRUE(mem.startsWith("KORVEL MEM V1.02"));
    EXPECT_TRUE(mem.contains("\r\n555,\"0460.1250\",\"Over the pty\""));
    EXPECT_TRUE(mem.contains("#$BT2 Air Band\r\n"));
}

TEST(ScannerSimTool, RefusesWhatItCannotDo)
{
    struct Case
    {
        QStringList args;
    };
    // Each argument set is one the tool must refuse: model BC780XLT, BC785D at 57600 baud, and
    // BC785D with a load file that does not exist.
    const Case cases[] = {
        {{QStringLiteral("--model"), QStringLiteral("BC780XLT")}},
        {{QStringLiteral("--model"), QStringLiteral("BC785D"), QStringLiteral("--baud"),
          QStringLiteral("57600")}},
        {{QStringLiteral("--model"), QStringLiteral("BC785D"), QStringLiteral("--load"),
          QStringLiteral("/nonexistent.mem")}},
    };
    for (const Case &c : cases) {
        QProcess p;
        p.start(Tool, c.args);
        // No terminate is sent, so the tool must end on its own within 5 s.
        ASSERT_TRUE(p.waitForFinished(5000)) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(p.exitCode(), 0) << c.args.join(QLatin1Char(' ')).toStdString();
        // Nothing on standard output means no device line was printed. The reason must come out on
        // standard error instead.
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
    }
}
