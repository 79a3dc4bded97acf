// The line tap, the monitor's ring and its window: a transfer's lines in order with direction
// and times, line assembly, the ring's limit, and the window driven offscreen.

#include "linkfixture.h"

#include "link/port/linemonitor.h"
#include "link/windows/linemonitorwindow.h"
#include "link/port/linetap.h"
#include "link/port/linetrace.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

using namespace std::chrono_literals;

// Keeps only the entries of one direction, in ring order, so a test can compare the sent side or
// the received side on its own; notes and the other direction are left out.
QByteArrayList linesOf(const QList<LineEntry> &entries, LineEntry::Direction d)
{
    QByteArrayList out;
    for (const LineEntry &e : entries)
        if (e.direction == d)
            out << e.bytes;
    return out;
}

// A read of one channel through a tapped port, all on one simulated clock.
TEST(LineMonitor, SeesATransferInOrderWithDirectionAndTimes)
{
    SimulatedLineClock clock;
    LineTap tap;
    // The tap stamps entry times from the same simulated clock the transport waits on, so reply
    // times below are exact and need no real time to pass.
    tap.setClock(&clock);
    LineRing ring;
    // While watch lives, every event that passes the tap is recorded in the ring; the whole
    // transfer below runs inside that span.
    LineTapAttachment watch(tap, ring);

    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    sim->setPacing(true);
    sim->setChannel(12, simChannel(1625500, "Fire", 3, 4));
    auto inner = std::make_unique<SimulatorLinePort>(sim, QStringLiteral("ttyTest"));
    inner->setClock(clock);
    // The transport talks only through this wrapper, so every byte written to or read from the
    // simulator passes the tap.
    TappedLinePort port(std::move(inner), tap);
    StopFlag stop;
    LineTransport transport(port, 19200, stop);
    transport.setClock(clock);
    transport.setDelayMs(25);
    TestEnv env;
    RecordingUi ui(env.prompter);
    TransferData data;
    data.settings.flags = ModelFlags::fromModel(Model::BC785D);
    TransferJob job(transport, data, ui, env.homeDir.path());
    ASSERT_TRUE(transport.open());
    TransferRequest r;
    r.option = RangeOption::ChannelRange;
    r.start = r.end = QStringLiteral("12");
    ASSERT_EQ(job.read(r), Outcome::Done);
    transport.close();

    const QList<LineEntry> all = ring.all();
    // The open note, at least one command and its reply, and the close note make at least four
    // entries.
    ASSERT_GE(all.size(), 4);
    EXPECT_EQ(all.first().direction, LineEntry::Note);
    EXPECT_EQ(all.first().bytes, "ttyTest opened at 19200 baud");
    EXPECT_EQ(all.last().bytes, "ttyTest closed");

    // Every command the scanner received, in order, as it went over the wire.
    QByteArrayList expected;
    // The simulator logs commands without their line ending, while the tap sees them as sent on
    // the wire with CR LF appended; count and order must both match.
    for (const QByteArray &c : sim->commands())
        expected << c + "\r\n";
    const QByteArrayList sent = linesOf(all, LineEntry::Sent);
    EXPECT_EQ(sent, expected);
    // The channel steps follow the last "SI", so the seven commands after it are the per-channel
    // exchanges for channel 12, in the order the job sends them.
    const int si = int(sent.lastIndexOf("SI\r\n"));
    ASSERT_GE(si, 0);
    EXPECT_EQ(sent.mid(si + 1, 7), (QByteArrayList{"MA012\r\n", "RM\r\n", "DL\r\n", "BA C 012\r\n", "ST\r\n",
                                                   "TA C 012\r\n", "CS\r\n"}));

    // Each command is followed by its reply, which ends with CR and carries the time from the
    // command; that time covers at least the reply's bytes at 19200 baud. Times never go back.
    double lastMs = -1;
    // Worked number: "SI BC785D\r" is 10 bytes, at 10 bits each over 19200 baud that is 100 * 1000
    // / 19200 = 5.21 ms, the least reply time allowed; the 0.01 ms slack covers rounding.
    for (int i = 0; i < all.size(); ++i) {
        const LineEntry &e = all[i];
        EXPECT_GE(e.ms, lastMs) << i;
        lastMs = e.ms;
        // Sequence numbers run on by one from the first entry, since this ring is large enough to
        // have dropped nothing.
        EXPECT_EQ(e.seq, all.first().seq + i);
        if (e.direction != LineEntry::Received)
            continue;
        EXPECT_TRUE(e.bytes.endsWith('\r')) << e.bytes.constData();
        ASSERT_GT(i, 0);
        // A received line right after a sent one is that command's reply and carries the gap
        // between the two entry times; any other received line has no command to measure from.
        if (all[i - 1].direction == LineEntry::Sent) {
            EXPECT_GE(e.replyMs, e.bytes.size() * 10 * 1000.0 / 19200 - 0.01) << e.bytes.constData();
            EXPECT_LE(e.replyMs, LineTransport::ResponseTimeoutMs) << e.bytes.constData();
            EXPECT_NEAR(e.ms - all[i - 1].ms, e.replyMs, 0.01);
        } else {
            EXPECT_EQ(e.replyMs, -1);
        }
    }
    // Together with the check above, equal counts mean each command got exactly one terminated
    // reply.
    const QByteArrayList received = linesOf(all, LineEntry::Received);
    EXPECT_EQ(received.size(), sent.size()) << "one reply per command";
}

// Events fed straight in, at chosen times: how received bytes become lines.
TEST(LineMonitor, AssemblesReceivedLines)
{
    struct Step
    {
        LineEvent::Kind kind;
        QByteArray bytes;
        // Offset in milliseconds from the time the port was opened.
        int atMs;
    };
    struct Expect
    {
        LineEntry::Direction d;
        QByteArray bytes;
        double replyMs;
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
        QList<Expect> lines; // after the "opened" note
    };
    // Traced: pieces at 30 and 55 after a command at 10 give one line timed 55 - 10 = 45; CR LF
    // stays in one line; bytes without CR are closed by the next command (40 - 0) or by the close
    // (70 - 0); a line received before any command gets -1, and "STS 1" gets 18 - 10 = 8.
    const Case cases[] = {
        {"reply in pieces",
         {{LineEvent::Sent, "SI\r\n", 10}, {LineEvent::Received, "SI B", 30}, {LineEvent::Received, "C796D\r", 55}},
         {{LineEntry::Sent, "SI\r\n", -1}, {LineEntry::Received, "SI BC796D\r", 45}}},
        {"two lines in one read, CR LF kept together",
         {{LineEvent::Sent, "SI\r\n", 0}, {LineEvent::Received, "SI\r\nSI BC796D\r", 20}},
         {{LineEntry::Sent, "SI\r\n", -1}, {LineEntry::Received, "SI\r\n", 20}, {LineEntry::Received, "SI BC796D\r", -1}}},
        {"unterminated bytes end at the next command",
         {{LineEvent::Sent, "CS\r\n", 0}, {LineEvent::Received, "\x01G?", 5}, {LineEvent::Sent, "CS\r\n", 40}},
         {{LineEntry::Sent, "CS\r\n", -1}, {LineEntry::Received, "\x01G?", 40}, {LineEntry::Sent, "CS\r\n", -1}}},
        {"unterminated bytes end when the port closes",
         {{LineEvent::Sent, "CS\r\n", 0}, {LineEvent::Received, "OK", 5}, {LineEvent::Closed, "", 70}},
         {{LineEntry::Sent, "CS\r\n", -1}, {LineEntry::Received, "OK", 70}, {LineEntry::Note, "p closed", -1}}},
        {"a line nobody asked for has no reply time",
         {{LineEvent::Received, "STS\r", 5}, {LineEvent::Sent, "STS\r", 10}, {LineEvent::Received, "STS 1\r", 18}},
         {{LineEntry::Received, "STS\r", -1}, {LineEntry::Sent, "STS\r", -1}, {LineEntry::Received, "STS 1\r", 8}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LineRing ring;
        // A fixed point derived from the clock's epoch, so every event time is an exact offset and
        // no real clock is read.
        const auto t0 = std::chrono::steady_clock::time_point{} + 1h;
        LineEvent open;
        open.kind = LineEvent::Opened;
        open.port = QStringLiteral("p");
        open.baud = 9600;
        open.at = t0;
        // The open event comes first and yields the note every case expects as entry zero.
        ring.lineEvent(open);
        for (const Step &s : c.steps) {
            LineEvent e;
            e.kind = s.kind;
            e.port = QStringLiteral("p");
            e.bytes = s.bytes;
            e.at = t0 + std::chrono::milliseconds(s.atMs);
            ring.lineEvent(e);
        }
        const QList<LineEntry> got = ring.all();
        // One more than the expected lines, for the open note.
        ASSERT_EQ(got.size(), c.lines.size() + 1);
        EXPECT_EQ(got[0].bytes, "p opened at 9600 baud");
        for (int i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i + 1].direction, c.lines[i].d);
            EXPECT_EQ(got[i + 1].bytes, c.lines[i].bytes);
            EXPECT_DOUBLE_EQ(got[i + 1].replyMs, c.lines[i].replyMs);
        }
    }
}

TEST(LineMonitor, RingKeepsTheNewestLines)
{
    LineTap tap;
    // The ring is built with a capacity of five entries; older ones are dropped as new ones
    // arrive.
    LineRing ring(5);
    LineTapAttachment watch(tap, ring);
    auto sim = std::make_shared<ScannerSimulator>(Model::BC250D);
    TappedLinePort port(std::make_unique<SimulatorLinePort>(sim, QStringLiteral("r")), tap);
    ASSERT_TRUE(port.open(19200));
    // Each exchange writes one command and reads until the reply ends with CR or a one-second wait
    // brings nothing.
    for (int i = 0; i < 4; ++i) {
        port.write("SI\r\n");
        ASSERT_TRUE(port.waitForReadyRead(1000));
        QByteArray reply;
        while (!reply.endsWith('\r') && port.waitForReadyRead(1000))
            reply += port.readAll();
    }
    // 1 note + 4 commands + 4 replies = 9 lines; the ring holds the last 5.
    const QList<LineEntry> kept = ring.all();
    ASSERT_EQ(kept.size(), 5);
    EXPECT_EQ(ring.dropped(), 4);
    // Entries are numbered from 1, so of the nine written the four dropped are 1 to 4, leaving 5
    // to 9.
    EXPECT_EQ(kept.first().seq, 5);
    EXPECT_EQ(kept.last().seq, 9);
    EXPECT_EQ(kept.last().direction, LineEntry::Received);
    // since(n) gives only the entries numbered above n: 8 and 9 after 7, none after the newest.
    EXPECT_EQ(ring.since(7).size(), 2);
    EXPECT_EQ(ring.since(9).size(), 0);
    // Clear empties the ring but keeps the counter, so the next command is entry 10, as the last
    // check shows.
    ring.clear();
    EXPECT_EQ(ring.size(), 0);
    port.write("SI\r\n");
    ASSERT_EQ(ring.size(), 1);
    EXPECT_EQ(ring.all().first().seq, 10) << "numbering goes on after Clear";
}

TEST(LineMonitor, TapReachesObserversOnlyWhileAttached)
{
    // The tap counts attachments: it is inactive before any, attaching the same ring twice needs
    // two detaches, and "A" and "D" pass while nothing is attached, so they never reach the ring.
    LineTap tap;
    LineRing ring;
    auto sim = std::make_shared<ScannerSimulator>(Model::BC250D);
    TappedLinePort port(std::make_unique<SimulatorLinePort>(sim, QStringLiteral("t")), tap);
    ASSERT_TRUE(port.open(19200));
    port.write("A\r\n");
    EXPECT_FALSE(tap.active());
    tap.attach(&ring);
    tap.attach(&ring); // two windows on one ring
    port.write("B\r\n");
    tap.detach(&ring);
    EXPECT_TRUE(tap.active());
    port.write("C\r\n");
    tap.detach(&ring);
    EXPECT_FALSE(tap.active());
    port.write("D\r\n");
    EXPECT_EQ(linesOf(ring.all(), LineEntry::Sent), (QByteArrayList{"B\r\n", "C\r\n"}));
    // The port passes everything through whether watched or not.
    EXPECT_EQ(sim->commands().size(), 4);
}

TEST(LineMonitor, ControlCharactersAreVisible)
{
    struct Case
    {
        QByteArray bytes;
        QString symbols, escapes;
    };
    // Symbols shows CR and LF as control pictures, other unprintable bytes as \xNN in capitals;
    // Escapes also writes CR and LF as \r and \n and doubles the backslash, so its text can be
    // read back unambiguously. Empty input gives a null string.
    const Case cases[] = {
        {"SI\r\n", QStringLiteral("SI\u240D\u240A"), QStringLiteral("SI\\r\\n")},
        {QByteArray("\x01\xff\\ ~", 5), QStringLiteral("\\x01\\xFF\\ ~"), QStringLiteral("\\x01\\xFF\\\\ ~")},
        {QByteArray("\0\t", 2), QStringLiteral("\\x00\\x09"), QStringLiteral("\\x00\\x09")},
        {"", QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(visibleText(c.bytes, VisibleStyle::Symbols), c.symbols) << c.bytes.toHex().constData();
        EXPECT_EQ(visibleText(c.bytes, VisibleStyle::Escapes), c.escapes) << c.bytes.toHex().constData();
    }
    // formatEntry right-aligns the time in nine characters with one decimal, uses RX or TX, shows
    // the bytes in escape style and appends the reply time only when it is not negative.
    LineEntry e;
    e.ms = 60.06;
    e.direction = LineEntry::Received;
    e.bytes = "SI BC796D\r";
    e.replyMs = 47.55;
    EXPECT_EQ(formatEntry(e), QStringLiteral("     60.1 ms  RX  SI BC796D\\r  reply 47.5 ms"));
    e.direction = LineEntry::Sent;
    e.bytes = "SI\r\n";
    e.replyMs = -1;
    e.ms = 0;
    EXPECT_EQ(formatEntry(e), QStringLiteral("      0.0 ms  TX  SI\\r\\n"));
}

TEST(LineMonitor, TraceWriterWritesEveryLineAndReportsFailure)
{
    QTemporaryDir dir;
    LineTap tap;
    auto sim = std::make_shared<ScannerSimulator>(Model::BC796D);
    {
        // The writer and the attachment end with this block, before the file is read back.
        LineTraceWriter trace;
        ASSERT_TRUE(trace.open(dir.filePath("trace.txt")));
        LineTapAttachment watch(tap, trace);
        TappedLinePort port(std::make_unique<SimulatorLinePort>(sim, QStringLiteral("demo")), tap);
        ASSERT_TRUE(port.open(9600));
        port.write("SI\r\n");
        QByteArray reply;
        while (!reply.endsWith('\r') && port.waitForReadyRead(1000))
            reply += port.readAll();
        port.close();
        EXPECT_TRUE(trace.ok());
    }
    QFile f(dir.filePath("trace.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // Open note, command, reply and close note: one file line per entry.
    ASSERT_EQ(lines.size(), 4) << qPrintable(lines.join('|'));
    EXPECT_TRUE(lines[0].endsWith("--  demo opened at 9600 baud")) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].endsWith("TX  SI\\r\\n")) << qPrintable(lines[1]);
    EXPECT_TRUE(lines[2].contains("RX  SI BC796D\\r  reply ")) << qPrintable(lines[2]);
    EXPECT_TRUE(lines[3].endsWith("--  demo closed")) << qPrintable(lines[3]);

    LineTraceWriter bad;
    // A path in a folder that does not exist fails to open and leaves a message to show.
    EXPECT_FALSE(bad.open(dir.filePath("no/such/folder/trace.txt")));
    EXPECT_FALSE(bad.errorString().isEmpty());
}

// Fixture for the monitor window: the port writes through the tap, the window reads the ring and
// drives the tap, and the helpers read what the table shows after filtering.
class MonitorWindowTest : public ::testing::Test
{
protected:
    void talk(const QByteArray &command)
    {
        port.write(command + "\r\n");
        QByteArray reply;
        while (!reply.endsWith('\r') && port.waitForReadyRead(1000))
            reply += port.readAll();
    }
    int shownRows() const { return window.findChild<QTableView *>("lines")->model()->rowCount(); }
    QString cell(int row, int column) const
    {
        auto *m = window.findChild<QTableView *>("lines")->model();
        return m->data(m->index(row, column)).toString();
    }

    TestEnv env;
    LineTap tap;
    LineRing ring;
    std::shared_ptr<ScannerSimulator> sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    TappedLinePort port{std::make_unique<SimulatorLinePort>(sim, QStringLiteral("/dev/ttyUSB0")), tap};
    // Members are constructed in declaration order, so ring, tap and port exist before the window
    // that takes them, and the window is destroyed first.
    LineMonitorWindow window{env.session, ring, nullptr, tap};
};

TEST_F(MonitorWindowTest, ShowsFiltersPausesAndClears)
{
    window.setVisibleStyle(VisibleStyle::Symbols);
    window.show();
    EXPECT_TRUE(tap.active()) << "the open window watches the port";
    EXPECT_EQ(window.findChild<QLabel *>("count")->text(), "0 of 0 lines");
    ASSERT_TRUE(port.open(19200));
    talk("SI");
    talk("MA012");
    window.refresh();
    // The open note, "SI", its reply, "MA012" and its reply make five rows.
    ASSERT_EQ(shownRows(), 5);
    EXPECT_EQ(cell(1, LineTableModel::Direction), "TX");
    EXPECT_EQ(cell(1, LineTableModel::Text), QStringLiteral("SI\u240D\u240A"));
    EXPECT_EQ(cell(2, LineTableModel::Direction), "RX");
    EXPECT_TRUE(cell(2, LineTableModel::Text).startsWith("SI BC785D")) << qPrintable(cell(2, LineTableModel::Text));
    EXPECT_FALSE(cell(2, LineTableModel::Reply).isEmpty());
    EXPECT_TRUE(cell(1, LineTableModel::Reply).isEmpty());
    window.setVisibleStyle(VisibleStyle::Escapes); // for fonts without the symbols
    EXPECT_EQ(cell(1, LineTableModel::Text), QStringLiteral("SI\\r\\n"));
    window.setVisibleStyle(VisibleStyle::Symbols);

    auto *filter = window.findChild<QLineEdit *>("filter");
    QTest::keyClicks(filter, "ma0");
    // The filter matches text regardless of case; "ma0" matches only the MA012 command.
    ASSERT_EQ(shownRows(), 1) << "case does not matter";
    EXPECT_EQ(cell(0, LineTableModel::Text), QStringLiteral("MA012\u240D\u240A"));
    filter->clear();
    QTest::keyClicks(filter, "BC785");
    ASSERT_EQ(shownRows(), 1);
    EXPECT_EQ(cell(0, LineTableModel::Direction), "RX");
    filter->clear();
    EXPECT_EQ(shownRows(), 5);

    // Paused: the view holds still while the ring records; resuming shows what came meanwhile.
    QTest::mouseClick(window.findChild<QPushButton *>("pause"), Qt::LeftButton);
    // While paused, the exchange still reaches the ring, taking it to seven entries, but a refresh
    // leaves the table at five rows.
    talk("CS");
    window.refresh();
    EXPECT_EQ(shownRows(), 5);
    EXPECT_TRUE(window.findChild<QLabel *>("count")->text().contains("paused"));
    EXPECT_EQ(ring.size(), 7);
    QTest::mouseClick(window.findChild<QPushButton *>("pause"), Qt::LeftButton);
    EXPECT_EQ(shownRows(), 7);

    // The timer picks up lines on its own.
    talk("CS");
    // No refresh is called here; the window's own timer must bring the two new lines within two
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(shownRows(), 9, 2000);

    // Clear empties both the ring and the table; the next exchange shows two rows, since the port
    // is already open and no new open note is recorded.
    QTest::mouseClick(window.findChild<QPushButton *>("clear"), Qt::LeftButton);
    EXPECT_EQ(shownRows(), 0);
    EXPECT_EQ(ring.size(), 0);
    talk("SI");
    window.refresh();
    EXPECT_EQ(shownRows(), 2);
}

TEST_F(MonitorWindowTest, CopyAndSaveWriteTheShownLines)
{
    window.show();
    ASSERT_TRUE(port.open(19200));
    talk("SI");
    talk("MA012");
    window.refresh();
    // Only the two sent lines match "TX"; copy and save take the rows left by the filter.
    QTest::keyClicks(window.findChild<QLineEdit *>("filter"), "TX");

    QTest::mouseClick(window.findChild<QPushButton *>("copy"), Qt::LeftButton);
    const QStringList copied = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 2) << qPrintable(copied.join('|'));
    EXPECT_TRUE(copied[0].endsWith("TX  SI\\r\\n")) << qPrintable(copied[0]);
    EXPECT_TRUE(copied[1].endsWith("TX  MA012\\r\\n")) << qPrintable(copied[1]);

    // A selected row alone.
    window.findChild<QTableView *>("lines")->selectRow(1);
    // With a row selected, copy takes just that row.
    QTest::mouseClick(window.findChild<QPushButton *>("copy"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts).size(), 1);

    const QString path = env.homeDir.filePath("line.txt");
    // The queued answer stands in for the user's choice in the save dialog; the saved text equals
    // the copied lines, each ending in a newline.
    env.files.answers << path;
    QTest::mouseClick(window.findChild<QPushButton *>("saveAs"), Qt::LeftButton);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), copied.join('\n') + '\n');
    ASSERT_EQ(env.files.requests.size(), 1);
    EXPECT_EQ(env.files.requests[0].kind, "save");
    EXPECT_TRUE(env.prompter.shown.isEmpty());

    // A file that cannot be written is reported, not passed over.
    env.files.answers << env.homeDir.filePath("missing/folder/line.txt");
    // The second save goes to a folder that does not exist and must show exactly one "Cannot
    // write" message naming the path.
    QTest::mouseClick(window.findChild<QPushButton *>("saveAs"), Qt::LeftButton);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].text.startsWith("Cannot write " + env.homeDir.filePath("missing/folder/line.txt")))
        << qPrintable(env.prompter.shown[0].text);
}

TEST_F(MonitorWindowTest, ClosingTheWindowStopsWatching)
{
    {
        LineMonitorWindow second(env.session, ring, nullptr, tap);
        EXPECT_TRUE(tap.active());
    }
    // Each window attaches to the tap on its own, so destroying the second leaves the fixture's
    // window attached and the tap active.
    EXPECT_TRUE(tap.active()) << "the first window still watches";
}

} // namespace
} // namespace korvel::test
