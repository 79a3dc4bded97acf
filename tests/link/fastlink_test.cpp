// The reply-paced link: the same commands in the same order, no communication delay after a
// complete reply, and a late or lost reply puts the rest of the transfer back on the normal
// pacing (said in the report) without losing data.

#include "core/lineclock.h"
#include "linkfixture.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Gathers a simulated BC785D, its port, a line transport and a transfer job on one simulated
// clock. The flag sets only the settings' fastlink, so a normal and a fast fixture differ in
// nothing else.
struct FastFixture
{
    explicit FastFixture(bool fast)
        : sim(std::make_shared<ScannerSimulator>(Model::BC785D)), port(sim, QStringLiteral("test")),
          transport(port, 19200, stop), ui(env.prompter), job(transport, data, ui, env.homeDir.path())
    {
        // Port and transport are both given the same simulated clock before the transport is
        // opened.
        port.setClock(clock);
        transport.setClock(clock);
        data.settings.flags = ModelFlags::fromModel(Model::BC785D);
        data.settings.delay1 = 100;
        data.settings.expert = 1;
        data.settings.fastlink = fast ? 1 : 0;
        transport.setDelayMs(100);
        transport.setWholeSecondPause(0);
        transport.open();
        // Channels 1 to 12 get frequency 1550000 + 125 × n (channel 3 gets 1550375) and mode n %
        // 4. Channel 4 is then emptied again.
        for (int n = 1; n <= 12; ++n)
            sim->setChannel(n, simChannel(1550000 + n * 125, "Chan", n % 4, 3));
        sim->setChannel(4, SimChannel()); // an empty one among them
    }
    // Opens the job for reading, clears the simulator's transcript so that commands() holds this
    // transfer alone, and reads the channel range, which is given as text.
    Outcome read(int first, int last)
    {
        job.open(TransferMode::Read);
        sim->clearTranscript();
        TransferRequest r;
        r.option = RangeOption::ChannelRange;
        r.start = QString::number(first);
        r.end = QString::number(last);
        return job.read(r);
    }
    // Works the same as read, but sends the image to the scanner.
    Outcome send(int first, int last)
    {
        job.open(TransferMode::Send);
        sim->clearTranscript();
        TransferRequest r;
        r.option = RangeOption::ChannelRange;
        r.start = QString::number(first);
        r.end = QString::number(last);
        return job.send(r);
    }
    QByteArrayList commands() const
    {
        QByteArrayList out;
        for (const QByteArray &c : sim->commands())
            out << c;
        return out;
    }

    // Members are built in declaration order, and each is declared after everything its
    // initializer uses: port after sim, transport after port and stop, job after transport, data
    // and ui. Reordering them would hand unbuilt objects on.
    TestEnv env;
    SimulatedLineClock clock;
    std::shared_ptr<ScannerSimulator> sim;
    SimulatorLinePort port;
    StopFlag stop;
    LineTransport transport;
    TransferData data;
    RecordingUi ui;
    TransferJob job;
};

// Each pass builds a normal and a fast fixture with identical data, runs the same transfer on
// both, and compares their command lists, report notes and pacing.
TEST(FastLink, SameCommandsInTheSameOrderWithoutTheDelays)
{
    for (bool sending : {false, true}) {
        SCOPED_TRACE(sending ? "send" : "read");
        FastFixture normal(false), fast(true);
        // For sending, channel 2 of both images gets the same frequency, tag, mode and step, with
        // synctagst set to 1.
        if (sending)
            for (FastFixture *f : {&normal, &fast}) {
                f->data.settings.synctagst = 1;
                f->data.image.at(0, 2, Frequency) = QStringLiteral("0162.5500");
                f->data.image.at(0, 2, Tag) = QStringLiteral("Weather");
                f->data.image.at(0, 2, Mode) = QStringLiteral("3");
                f->data.image.at(0, 2, Field::Step) = QStringLiteral("4");
            }
        // Pacing is taken as a difference, so what each fixture spent before the transfer, such as
        // on opening the transport, is left out.
        const double before = fast.transport.pacingMs();
        const double beforeNormal = normal.transport.pacingMs();
        ASSERT_EQ(sending ? normal.send(1, 6) : normal.read(1, 6), Outcome::Done);
        ASSERT_EQ(sending ? fast.send(1, 6) : fast.read(1, 6), Outcome::Done);
        EXPECT_EQ(fast.commands(), normal.commands());
        EXPECT_TRUE(fast.data.report.notes().isEmpty());
        const double fastPacing = fast.transport.pacingMs() - before;
        const double normalPacing = normal.transport.pacingMs() - beforeNormal;
        // Read: 6 channels of up to 7 exchanges at 100 ms; what stays is detection's and the
        // priority reads' fixed waits.
        EXPECT_LT(fastPacing, normalPacing - 1500) << fastPacing << " vs " << normalPacing;
        // A read is checked field by field over channels 1 to 6. A send is checked on channel 2 as
        // the scanner stored it.
        if (!sending)
            for (int n = 1; n <= 6; ++n)
                for (int field = Frequency; field < FieldCount; ++field)
                    EXPECT_EQ(fast.data.image.at(0, n, field), normal.data.image.at(0, n, field)) << n << "/" << field;
        else
            EXPECT_EQ(fast.sim->channel(2), normal.sim->channel(2));
    }
}

// Each fault hits one exchange of a fast read of channels 1 to 8. The read must still finish, the
// report must not be incomplete and must hold exactly one note that also appears among its lines,
// and every field must equal that of a normal-pacing reference read.
TEST(FastLink, ALateOrLostReplyFallsBackToTheNormalPacingAndKeepsTheData)
{
    struct Case
    {
        const char *what;
        FaultRule rule;
    };
    FaultRule slow;
    slow.kind = FaultRule::Delay;
    slow.match = "DL";
    slow.delayMs = 1500; // beyond the response time-out
    slow.times = 1;
    FaultRule lost;
    lost.kind = FaultRule::Drop;
    // The drop matches one exact command text and fires once, so only a single reply of the
    // transfer is lost.
    lost.match = "TA C 005";
    lost.times = 1;
    for (const Case &c : {Case{"slow reply", slow}, Case{"lost reply", lost}}) {
        SCOPED_TRACE(c.what);
        FastFixture reference(false), f(true);
        ASSERT_EQ(reference.read(1, 8), Outcome::Done);
        f.sim->addFault(c.rule);
        ASSERT_EQ(f.read(1, 8), Outcome::Done);
        EXPECT_FALSE(f.data.report.incomplete()) << f.data.report.lines().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(f.data.report.notes().size(), 1);
        EXPECT_TRUE(f.data.report.lines().contains(f.data.report.notes().first()));
        for (int n = 1; n <= 8; ++n)
            for (int field = Frequency; field < FieldCount; ++field)
                EXPECT_EQ(f.data.image.at(0, n, field), reference.data.image.at(0, n, field)) << n << "/" << field;
    }
}

} // namespace
} // namespace korvel::test
