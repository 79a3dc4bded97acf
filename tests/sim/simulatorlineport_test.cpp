// The in-process door: real waiting on the simulator's timing, and the demo scanners.

#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace korvel;

namespace {

// Collects one reply line, waiting as the program does.
QByteArray readLine(LinePort &port, int timeoutMs)
{
    // The loop stops at the first CR or when the time runs out. Each wait gets only what remains
    // of timeoutMs, so a line that arrives in several pieces still ends within the limit. A line
    // cut off by the limit comes back without its CR.
    QElapsedTimer t;
    t.start();
    QByteArray buf;
    while (!buf.endsWith('\r') && t.elapsed() < timeoutMs) {
        if (port.waitForReadyRead(int(timeoutMs - t.elapsed())))
            buf += port.readAll();
    }
    return buf;
}

// A fault rule that holds each reply back for ms milliseconds before it becomes readable.
FaultRule delayRule(int ms)
{
    FaultRule r;
    r.kind = FaultRule::Delay;
    r.delayMs = ms;
    return r;
}

} // namespace

TEST(SimulatorLinePort, WaitsForDelayedReplies)
{
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    sim->addFault(delayRule(120));
    SimulatorLinePort port(sim, QStringLiteral("sim"));
    ASSERT_TRUE(port.open(19200));
    port.write("SI\r\n");

    QElapsedTimer t;
    t.start();
    // A wait shorter than the 120 ms delay must fail, and it must take its full 30 ms rather than
    // return at once.
    EXPECT_FALSE(port.waitForReadyRead(30));
    EXPECT_GE(t.elapsed(), 30);
    EXPECT_TRUE(port.readAll().isEmpty());
    // The second wait returns once the reply is due, about 120 ms after the write. The 400 ms
    // bound shows it did not sit out the whole 1000 ms.
    EXPECT_TRUE(port.waitForReadyRead(1000));
    EXPECT_GE(t.elapsed(), 120);
    EXPECT_LT(t.elapsed(), 400);
    EXPECT_EQ(port.readAll(), QByteArray("SI BC785D\r"));
    // Once the single reply has been read, a zero-length wait finds nothing more queued.
    EXPECT_FALSE(port.waitForReadyRead(0));
}

TEST(SimulatorLinePort, PacedReplyTakesItsTimeOnTheLine)
{
    auto sim = std::make_shared<ScannerSimulator>(Model::BC250D);
    // With pacing on, the simulator charges line time for the command's bytes and the reply's
    // bytes at the opened speed.
    sim->setPacing(true);
    SimulatorLinePort port(sim, QStringLiteral("sim"));
    ASSERT_TRUE(port.open(4800));
    QElapsedTimer t;
    t.start();
    port.write("MA001\r\n");
    const QByteArray line = readLine(port, 1000);
    // 6 bytes up to the CR and 33 back at 4800 baud: 81.25 ms.
    EXPECT_EQ(line, QByteArray("C001 F00000000 TF DF LF AF RF NF\r"));
    // 39 bytes at ten bit times each make 390 bits. At 4800 baud that is 81.25 ms, so 81 is the
    // least whole number of milliseconds that can have passed.
    EXPECT_GE(t.elapsed(), 81);
    EXPECT_LT(t.elapsed(), 300);
}

TEST(SimulatorLinePort, ClosedPortNeitherSendsNorReceives)
{
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    sim->addFault(delayRule(50));
    SimulatorLinePort port(sim, QStringLiteral("sim"));
    EXPECT_FALSE(port.isOpen());
    // A write on a closed port must not reach the simulator, which commandCount of 0 shows.
    port.write("SI\r\n");
    EXPECT_EQ(sim->commandCount(), 0);
    ASSERT_TRUE(port.open(9600));
    // Opening a port that is already open fails, and the port stays open at its first speed.
    EXPECT_FALSE(port.open(9600)); // already open
    port.write("SI\r\n");
    port.close();
    // The reply on its way when the line closes still comes: the scanner knows nothing of the
    // port. At another speed it is lost with the line.
    ASSERT_TRUE(port.open(9600));
    EXPECT_EQ(readLine(port, 500), QByteArray("SI BC785D\r"));
    port.write("SI\r\n");
    port.close();
    ASSERT_TRUE(port.open(19200));
    // The reply to the SI sent at 9600 never shows on the line reopened at 19200, and 100 ms is
    // well past when it would have arrived.
    EXPECT_FALSE(port.waitForReadyRead(100));
    port.close();
    ASSERT_TRUE(port.open(9600));
    // A plain reopen at the first speed answers normally again, so the lost reply left nothing
    // behind on the line.
    port.write("VR\r\n");
    EXPECT_EQ(readLine(port, 500), QByteArray("VR 1.02\r"));
    EXPECT_EQ(port.portName(), QStringLiteral("sim"));
}

TEST(SimulatorLinePort, DemoPortNames)
{
    struct Case
    {
        const char *name;
        bool demo;
        Model model;
    };
    // The "demo:" prefix and the model name both match without regard to case. A missing colon, an
    // empty model or a model outside the five listed is not a demo name.
    const Case cases[] = {
        {"demo:BC785D", true, Model::BC785D},    {"DEMO:ubc3300", true, Model::UBC3300},
        {"Demo:bc250d", true, Model::BC250D},    {"demo:BC296D", true, Model::BC296D},
        {"demo:BC796D", true, Model::BC796D},    {"demo:", false, Model::BC250D},
        {"demo:BC780XLT", false, Model::BC250D}, {"demoBC785D", false, Model::BC250D},
        {"/dev/ttyS0", false, Model::BC250D},    {"", false, Model::BC250D},
    };
    for (const Case &c : cases) {
        // m is compared only for demo names, so what the parser leaves in it on failure is not
        // checked.
        Model m = Model::BC250D;
        EXPECT_EQ(isDemoPortName(QString::fromLatin1(c.name)), c.demo) << c.name;
        EXPECT_EQ(demoModelFromPortName(QString::fromLatin1(c.name), &m), c.demo) << c.name;
        if (c.demo) {
            EXPECT_EQ(m, c.model) << c.name;
        }
    }
}

// Each model has its own demo scanner; it keeps what it was told between port openings and
// answers the identification query with its model.
TEST(SimulatorLinePort, DemoScannerPerModelKeepsItsMemory)
{
    for (Model m : {Model::BC250D, Model::BC296D, Model::BC785D, Model::BC796D, Model::UBC3300}) {
        const QString name = QStringLiteral("demo:") + modelName(m);
        SCOPED_TRACE(name.toStdString());
        auto sim = demoScanner(m);
        ASSERT_TRUE(sim);
        // demoScanner returns the same shared instance each time for one model, which lets a later
        // port see an earlier port's writes.
        EXPECT_EQ(sim, demoScanner(m));
        EXPECT_EQ(sim->model(), m);
        {
            SimulatorLinePort port(demoScanner(m), name);
            ASSERT_TRUE(port.open(19200));
            port.write("SI\r\n");
            EXPECT_TRUE(readLine(port, 1000).contains(modelName(m).toLatin1()));
            port.write("TA B A\r\n");
            // A fresh demo scanner already names bank A "Police" from its demo memory.
            EXPECT_EQ(readLine(port, 1000), QByteArray("TA B A Police\r"));
            port.write("TA C 777 Kept\r\n");
            EXPECT_EQ(readLine(port, 1000), QByteArray("OK\r"));
        }
        // The first port was destroyed at the end of the inner block, yet the new port on the same
        // demo scanner reads the tag written through the old one.
        SimulatorLinePort again(demoScanner(m), name);
        ASSERT_TRUE(again.open(19200));
        again.write("TA C 777\r\n");
        EXPECT_EQ(readLine(again, 1000), QByteArray("TA C 777 Kept\r"));
    }
    EXPECT_NE(demoScanner(Model::BC785D), demoScanner(Model::BC796D));
}

TEST(SimulatorLinePort, DemoMemoryIsPlausible)
{
    ScannerSimulator sim(Model::BC785D);
    loadDemoMemory(sim);
    int channels = 0, amChannels = 0;
    // Frequencies are in units of 100 Hz, so 250000 is 25 MHz and 13000000 is 1300 MHz. A zero
    // frequency marks an unused channel.
    for (int n = 1; n <= 1000; ++n) {
        const SimChannel c = sim.channel(n);
        if (c.frequency == 0)
            continue;
        ++channels;
        EXPECT_GE(c.frequency, 250000);
        EXPECT_LE(c.frequency, 13000000);
        EXPECT_FALSE(c.tag.isEmpty());
        // 1080000 up to 1370000 is 108 to 137 MHz.
        if (c.frequency >= 1080000 && c.frequency < 1370000) {
            EXPECT_EQ(c.mode, 2) << n; // the air band is AM
            ++amChannels;
        }
    }
    EXPECT_GE(channels, 15);
    EXPECT_GE(amChannels, 3);
    EXPECT_FALSE(sim.bankName(0).isEmpty());
    EXPECT_FALSE(sim.bankName(2).isEmpty());
}

// A demo scanner shared by two threads (a job's worker and the user-interface thread) stays
// consistent: every command gets exactly one reply.
TEST(SimulatorLinePort, SharedSimulatorIsThreadSafe)
{
    auto sim = std::make_shared<ScannerSimulator>(Model::BC796D);
    // Each worker sends 200 commands stamped with the current real time and takes whatever is due
    // at that same time. setPriorityChannel runs between them, so the two threads also write
    // shared state at once.
    auto worker = [sim](int first, int *answered) {
        for (int i = 0; i < 200; ++i) {
            const SimTime now = SimClock::now();
            sim->setPriorityChannel(0, first);
            sim->receive("TA B A x\r", now);
            *answered += sim->takeDue(now).count('\r');
        }
    };
    int a = 0, b = 0;
    std::thread t1(worker, 5, &a), t2(worker, 7, &b);
    t1.join();
    t2.join();
    // Only the sum is checked, since both threads draw their replies from the same simulator.
    EXPECT_EQ(a + b, 400);
    EXPECT_EQ(sim->commandCount(), 400);
}
