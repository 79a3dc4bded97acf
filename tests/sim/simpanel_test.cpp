// The live side of the simulated scanner as the control panel sees it: the activity file's
// lines, and the display forms a timeline puts on the four lines (encrypted and P25 traffic,
// talk-group IDs in the list form and as new IDs, the ID search).

#include "sim/scannersimulator.h"
#include "sim/simpanel.h"
#include "sim/simtrunk.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// The simulator at a time after its creation: sends a command and takes its reply.
class Clocked
{
public:
    // Times are given in seconds after the simulator was created, so tests can write them to match
    // the activity timeline.
    explicit Clocked(ScannerSimulator &sim) : m_sim(sim) {}
    QByteArray ask(double atS, const QByteArray &cmd)
    {
        // Seconds become whole milliseconds, with any fraction cut off: 0.5 s is created() + 500
        // ms.
        const SimTime t = m_sim.created() + std::chrono::milliseconds(qint64(atS * 1000));
        m_sim.receive(cmd + "\r", t);
        // Takes everything due within one second after sending. chop then removes the final CR; an
        // empty reply stays empty.
        QByteArray r = m_sim.takeDue(t + std::chrono::seconds(1));
        r.chop(1);
        return r;
    }
    // The four text columns of an LCD reply.
    QByteArrayList lines(double atS)
    {
        const QByteArray r = ask(atS, "LCD");
        QByteArrayList out;
        for (int i = 1; i <= 4; ++i) {
            const int p = r.indexOf("LCD" + QByteArray::number(i) + " [");
            out << (p >= 0 ? r.mid(p + 6, 16) : QByteArray());
        }
        return out;
    }

private:
    ScannerSimulator &m_sim;
};

// Every test channel gets step code 3, and mode 0 unless given.
SimChannel channelAt(qint64 f, const char *tag, int mode = 0)
{
    SimChannel c;
    c.frequency = f;
    c.tag = tag;
    c.mode = mode;
    c.step = 3;
    return c;
}

} // namespace

TEST(SimActivityFile, ReadsGoodLinesAndNamesTheBadOne)
{
    struct Good
    {
        const char *line;
        double start, duration;
        qint64 frequency;
        SimTransmission::Tone tone;
        const char *toneText;
        bool enc, p25, fresh;
    };
    // Frequencies are in MHz and become units of 100 Hz: 155.0150 → 1550150. CTCSS:100 is stored
    // as "100.0" and DCS:23 as "023". Tabs, extra spaces, a trailing CR and a # comment are
    // accepted, and the words after the frequency may come in any order.
    const Good good[] = {
        {"2 3 155.0150", 2, 3, 1550150, SimTransmission::None, "", false, false, false},
        {"  0.5\t2.25  460.125  # comment", 0.5, 2.25, 4601250, SimTransmission::None, "", false, false, false},
        {"4 6 155.475 CTCSS:103.5", 4, 6, 1554750, SimTransmission::Ctcss, "103.5", false, false, false},
        {"4 6 155.475 CTCSS:100", 4, 6, 1554750, SimTransmission::Ctcss, "100.0", false, false, false},
        {"1 1 154.28 DCS:23", 1, 1, 1542800, SimTransmission::Dcs, "023", false, false, false},
        {"1 1 851.0125 TGID:02416 P25", 1, 1, 8510125, SimTransmission::TalkGroup, "02416", false, true, false},
        {"1 1 851.0125 ENC TGID:03-056", 1, 1, 8510125, SimTransmission::TalkGroup, "03-056", true, false, false},
        {"1 1 851.0125 NEW TGID:1234 ENC P25", 1, 1, 8510125, SimTransmission::TalkGroup, "1234", true, true, true},
        {"9 2 460.125 ENC\r", 9, 2, 4601250, SimTransmission::None, "", true, false, false},
    };
    for (const Good &g : good) {
        SCOPED_TRACE(g.line);
        QVector<SimTransmission> out;
        QString error;
        ASSERT_TRUE(parseActivity(QByteArray(g.line), &out, &error)) << error.toStdString();
        ASSERT_EQ(out.size(), 1);
        const SimTransmission &t = out[0];
        EXPECT_EQ(t.startS, g.start);
        EXPECT_EQ(t.durationS, g.duration);
        EXPECT_EQ(t.frequency, g.frequency);
        EXPECT_EQ(t.tone, g.tone);
        EXPECT_EQ(t.toneText, QByteArray(g.toneText));
        EXPECT_EQ(t.encrypted, g.enc);
        EXPECT_EQ(t.p25, g.p25);
        EXPECT_EQ(t.newId, g.fresh);
    }

    // A bad line is named by its number (blank and comment lines count) and nothing is kept.
    const QString form = QStringLiteral("expected START_S DURATION_S FREQUENCY_MHZ "
                                        "[CTCSS:nnn.n | DCS:nnn | TGID:id] [ENC] [P25] [NEW]");
    struct Bad
    {
        const char *line;
        QString error;
    };
    const Bad bad[] = {
        {"2 3", form},
        {"x 3 155.0150", form},
        {"-1 3 155.0150", form},
        {"2 0 155.0150", form},
        {"2 3 0", form},
        {"2 3 abc", form},
        {"inf 3 155.0150", form},
        {"2 nan 155.0150", form},
        {"2 3 1e300", form},
        {"2 3 155.0150 CTCSS:", QStringLiteral("unknown tone \"CTCSS:\"")},
        {"2 3 155.0150 CTCSS:101.0", QStringLiteral("unknown tone \"CTCSS:101.0\"")},
        {"2 3 155.0150 DCS:999", QStringLiteral("unknown tone \"DCS:999\"")},
        {"2 3 155.0150 DCS:", QStringLiteral("unknown tone \"DCS:\"")},
        {"2 3 851.0125 TGID:", QStringLiteral("a talk-group ID is 1 to 8 letters, digits or \"-\": \"TGID:\"")},
        {"2 3 851.0125 TGID:123456789", QStringLiteral("a talk-group ID is 1 to 8 letters, digits or \"-\": \"TGID:123456789\"")},
        {"2 3 155.0150 CTCSS:100.0 DCS:023", QStringLiteral("more than one tone")},
        {"2 3 155.0150 ENC ENC", QStringLiteral("ENC given twice")},
        {"2 3 155.0150 enc", QStringLiteral("unknown word \"enc\" (a tone, ENC, P25 or NEW)")},
        {"2 3 155.0150 PL:100", QStringLiteral("unknown word \"PL:100\" (a tone, ENC, P25 or NEW)")},
        {"2 3 155.0150 NEW", QStringLiteral("NEW is for a talk-group (TGID:id)")},
        {"2 3 155.0150 CTCSS:100.0 NEW", QStringLiteral("NEW is for a talk-group (TGID:id)")},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.line);
        QVector<SimTransmission> out;
        QString error;
        const QByteArray text = QByteArray("# timeline\n1 1 155.0150\n\n") + b.line + "\n5 1 155.0150\n";
        EXPECT_FALSE(parseActivity(text, &out, &error));
        EXPECT_EQ(error, QStringLiteral("line 4: ") + b.error);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(SimActivityFile, EncryptedAndP25TrafficOnAConventionalChannel)
{
    ScannerSimulator sim(Model::BC785D);
    // Mode 3 is shown as NFM once no ENC or P25 traffic is on the channel.
    sim.setChannel(1, channelAt(1550150, "County Dispatch", 3));
    sim.setScanBank(0, true);
    QVector<SimTransmission> timeline;
    QString error;
    // Each line of the timeline gives a start time and a duration in seconds: ENC from 2 to 4 s,
    // P25 from 6 to 8 s, and plain traffic from 10 to 12 s. Each check falls one second into one
    // of these, or before them all.
    ASSERT_TRUE(parseActivity("2 2 155.0150 ENC\n6 2 155.0150 P25\n10 2 155.0150\n", &timeline, &error));
    sim.module<PanelSimModule>()->setActivity(timeline);
    Clocked c(sim);
    struct Case
    {
        double atS;
        QByteArray line2;
    };
    const Case cases[] = {{1, "   SCANNING     "},
                          {3, "0155.0150 ENC   "},
                          {7, "0155.0150 P25   "},
                          {11, "0155.0150 NFM   "}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.atS);
        // value(1) is the second display line. It shows the frequency followed by ENC, P25 or the
        // mode.
        EXPECT_EQ(c.lines(k.atS).value(1), k.line2);
    }
}

TEST(SimActivityFile, TalkGroupsInListFormNewOnThe296ClassAndTheIdSearch)
{
    struct Case
    {
        Model model;
        QByteArray keys;       // pressed before, at 0.5 s
        QByteArray mode;       // MD while the first talk-group is on the air
        QByteArrayList first;  // lines 1..3 at 3 s: 02416, in list 3 slot 3
        QByteArrayList second; // lines 1..3 at 7 s: 1234, in no list, marked new
    };
    const Case cases[] = {
        {Model::BC785D, "KEY13", "MD12", {" M3-3 02416     ", "0851.0125 P25   ", "Fire Main       "},
         {"M ID:1234       ", "0851.0125 ENC   ", "Fire Main       "}},
        {Model::BC796D, "KEY13", "MD12", {" M3-3 02416     ", "0851.0125 P25   ", "Fire Main       "},
         {"M ID:1234       ", "0851.0125 ENC   ", "NEW             "}},
        {Model::BC785D, "KEY13 KEY09", "MD10", {" M3-3 02416     ", "0851.0125 P25   ", "Fire Main       "},
         {"M ID:1234       ", "0851.0125 ENC   ", "Fire Main       "}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(modelName(k.model), QString::fromLatin1(k.keys)).toStdString());
        ScannerSimulator sim(k.model);
        // Channel 101 is the first channel of bank 1, the bank made a trunk bank, named, and put
        // in the scan list here.
        sim.setChannel(101, channelAt(8510125, "Fire Main", 0));
        sim.setBankName(1, "County");
        sim.setTrunkType(1, 1);
        sim.setScanBank(1, true);
        sim.module<SimTrunk>()->bank(1).ids[23].id = "02416";
        QVector<SimTransmission> timeline;
        QString error;
        ASSERT_TRUE(parseActivity("2 2 851.0125 TGID:02416 P25\n6 2 851.0125 TGID:1234 NEW ENC\n", &timeline, &error));
        sim.module<PanelSimModule>()->setActivity(timeline);
        Clocked c(sim);
        for (const QByteArray &key : k.keys.split(' '))
            EXPECT_EQ(c.ask(0.5, key), QByteArray("OK"));
        EXPECT_EQ(c.lines(1).value(0), k.keys.contains("KEY09") ? QByteArray("ID SEARCH       ") : QByteArray("ID SCAN         "));
        EXPECT_EQ(c.ask(3, "MD"), k.mode);
        EXPECT_EQ(c.ask(3, "TB"), QByteArray("TB B"));
        EXPECT_EQ(c.lines(3).mid(0, 3), k.first);
        // At 7 s the ID 1234 is marked NEW. Only BC796D shows "NEW" on the third line, while
        // BC785D keeps the channel tag there.
        EXPECT_EQ(c.lines(7).mid(0, 3), k.second);
    }
}

} // namespace korvel::test
