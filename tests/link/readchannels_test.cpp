// Reading channels from the simulator: exact exchanges, ranges, merge, faults and STOP.

#include "linkfixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>

namespace korvel::test::readchannels_test {
namespace {

// The ten priority polls, PC A through PC J, that a range read sends after its channel exchanges.
QByteArrayList priorityPolls()
{
    QByteArrayList out;
    for (char b = 'A'; b <= 'J'; ++b)
        out << QByteArray("PC ") + b;
    return out;
}

// Builds a channel-range request. The bounds are given as text, as a form field would give them,
// and are parsed by the job.
TransferRequest rangeRequest(int first, int last)
{
    TransferRequest r;
    r.option = RangeOption::ChannelRange;
    r.start = QString::number(first);
    r.end = QString::number(last);
    return r;
}

TEST(ReadChannels, ExchangesPerChannelAndStoredFields)
{
    // A channel with every flag set and quotes in its tag, so each of the seven field steps has
    // something to store.
    SimChannel full = simChannel(1625500, "Fire \"Main\"", 3, 4);
    full.trunk = true;
    full.lockout = true;
    full.beep = true;
    full.rFlag = true;
    full.delay = 3;
    full.plDpl = 151;
    struct Case
    {
        int channel;
        bool empty;
        QByteArrayList exchanges;
    };
    // A stored channel takes seven exchanges and an empty one only the select and CS. Channel 1000
    // is selected as MA000 because the number is written in three digits.
    const Case cases[] = {
        {12, false, {"MA012", "RM", "DL", "BA C 012", "ST", "TA C 012", "CS"}},
        {13, true, {"MA013", "CS"}},
        {1000, false, {"MA000", "RM", "DL", "BA C 000", "ST", "TA C 000", "CS"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channel);
        LinkFixture f;
        if (!c.empty)
            f.sim->setChannel(c.channel, full);
        // Maps a channel number onto bank and slot. For example, 12 gives bank 0, slot 12, and
        // 1000 gives bank 9, slot 100.
        const int bank = (c.channel - 1) / 100, ch = c.channel - bank * 100;
        // Tag and mode are preset to "before", so the empty case can show that they are left
        // alone.
        f.data.image.at(bank, ch, Tag) = QStringLiteral("before");
        f.data.image.at(bank, ch, Mode) = QStringLiteral("before");

        ASSERT_EQ(f.job.read(rangeRequest(c.channel, c.channel)), Outcome::Done);
        EXPECT_EQ(f.commandsAfterDetection(), c.exchanges + priorityPolls());
        // The read log rxdat.txt starts with the select command of the channel.
        EXPECT_TRUE(f.env.readHomeFile("rxdat.txt").contains(c.exchanges.first()));

        const MemoryImage &im = f.data.image;
        if (c.empty) {
            // An empty channel still overwrites the frequency with zeros.
            EXPECT_EQ(im.at(bank, ch, Frequency), "0000.0000");
            EXPECT_EQ(im.at(bank, ch, Tag), "before"); // an empty channel skips the field steps
            EXPECT_EQ(im.at(bank, ch, Mode), "before");
            continue;
        }
        EXPECT_EQ(im.at(bank, ch, Frequency), "0162.5500");
        EXPECT_EQ(im.at(bank, ch, Trunk), "1");
        EXPECT_EQ(im.at(bank, ch, Lockout), "1");
        EXPECT_EQ(im.at(bank, ch, Attenuator), "0");
        EXPECT_EQ(im.at(bank, ch, Record), "1"); // R on a BC785D
        EXPECT_EQ(im.at(bank, ch, Mode), "3");
        EXPECT_EQ(im.at(bank, ch, DelayTime), "3");
        EXPECT_EQ(im.at(bank, ch, Beep), "1");
        EXPECT_EQ(im.at(bank, ch, Field::Step), "4");
        // Each double quote in the tag becomes a space: Fire "Main" is stored as "Fire  Main ".
        EXPECT_EQ(im.at(bank, ch, Tag), "Fire  Main ");
        EXPECT_EQ(im.at(bank, ch, PlDpl), "002L");
    }
}

// Each step's reply is shown with its number in the diagnostic box and written with it into the
// read log: "1;bank;channel;reply;marker found" for the channel line .. 7 for PL/DPL.
TEST(ReadChannels, DiagnosticBoxAndReadLogNumberTheSteps)
{
    struct Case
    {
        bool empty;
        QStringList states;
        QStringList replies; // how each logged reply starts
    };
    // An empty channel logs only step 1, the channel line, and step 7, the final CS.
    const Case cases[] = {
        {false,
         {"1", "2", "3", "4", "5", "6", "7"},
         {"C012", "RM ", "DL", "BA", "ST", "TA C 012 ", "CS"}},
        {true, {"1", "7"}, {"C012", "CS"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.empty);
        LinkFixture f;
        if (!c.empty)
            f.sim->setChannel(12, simChannel(1625500, "Weather", 3, 4));
        ASSERT_EQ(f.job.read(rangeRequest(12, 12)), Outcome::Done);
        EXPECT_EQ(f.ui.diagnostics, c.states);
        // The log's first line is the select command. Each following CRLF-separated line is one
        // numbered step with five semicolon-separated cells.
        const QStringList log = f.env.readHomeFile("rxdat.txt").split(QStringLiteral("\r\n"));
        ASSERT_GE(log.size(), c.states.size() + 1);
        EXPECT_EQ(log.first(), "MA012");
        for (int i = 0; i < c.states.size(); ++i) {
            const QStringList cells = log[i + 1].split(QLatin1Char(';'));
            ASSERT_EQ(cells.size(), 5) << log[i + 1].toStdString();
            EXPECT_EQ(cells[0], c.states[i]);
            EXPECT_EQ(cells[1], "1");
            EXPECT_EQ(cells[2], "12");
            EXPECT_TRUE(cells[3].contains(c.replies[i])) << cells[3].toStdString();
            EXPECT_EQ(cells[4], "marker found");
        }
    }
}

TEST(ReadChannels, SingleBankReadsOnlyItsChannelsAndMergeKeepsTheRest)
{
    struct Case
    {
        bool merge;
        QString tagOfEmptyScannerChannel; // channel 350 is empty in the scanner
        QString otherBankFrequency;       // bank index 4 is not read
    };
    // Channel 350 is empty in the scanner. Its frequency becomes zeros either way, but only a
    // merge keeps the old tag "Old"; without a merge the tag becomes a single space. Bank index 4
    // keeps its frequency in both cases.
    const Case cases[] = {{true, "Old", "0460.1250"}, {false, " ", "0460.1250"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.merge);
        LinkFixture f;
        f.sim->setChannel(301, simChannel(1215000, "Guard", 2, 4));
        f.sim->setPriorityChannel(3, 305);
        f.data.image.at(3, 50, Tag) = QStringLiteral("Old");
        f.data.image.at(3, 50, Frequency) = QStringLiteral("0151.0000");
        f.data.image.at(4, 1, Frequency) = QStringLiteral("0460.1250");
        TransferRequest r;
        r.option = RangeOption::SingleBank;
        r.bank = 3; // the list's fourth item, "4 / 301 - 400"
        r.merge = c.merge;

        ASSERT_EQ(f.job.read(r), Outcome::Done);
        QByteArrayList selects;
        for (const QByteArray &cmd : f.commandsAfterDetection())
            if (cmd.startsWith("MA"))
                selects << cmd;
        // A single-bank read selects exactly the bank's 100 channels, from 301 to 400, in order.
        ASSERT_EQ(selects.size(), 100);
        EXPECT_EQ(selects.first(), "MA301");
        EXPECT_EQ(selects.last(), "MA400");
        // The bank's own priority poll comes first, before any channel. That is PC D for bank
        // index 3, matching the fourth letter.
        EXPECT_EQ(f.commandsAfterDetection().first(), "PC D");
        EXPECT_TRUE(f.data.lastReadSingleBank);
        // The scanner's priority channel for bank 3 replaces the image's entry.
        EXPECT_EQ(f.data.image.priorityChannels[3], 305);
        EXPECT_EQ(f.data.image.at(3, 1, Tag), "Guard");
        EXPECT_EQ(f.data.image.at(3, 50, Frequency), "0000.0000");
        EXPECT_EQ(f.data.image.at(3, 50, Tag), c.tagOfEmptyScannerChannel);
        EXPECT_EQ(f.data.image.at(4, 1, Frequency), c.otherBankFrequency);
    }
}

// Each incomplete request is refused with one prompt. It sends nothing after detection and leaves
// the image untouched.
TEST(ReadChannels, RefusalsReadNothing)
{
    struct Case
    {
        RangeOption option;
        int bank;
        bool frequencies;
        QString text;
    };
    // None asks for a range, SingleBank with bank -1 asks for the bank, and AllBanks with
    // frequencies off asks what data to read.
    const Case cases[] = {
        {RangeOption::None, -1, true, "Please select All Banks or Single Bank."},
        {RangeOption::SingleBank, -1, true, "Please select which bank you want to download."},
        {RangeOption::AllBanks, -1, false, "Please select which data you want to download."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        LinkFixture f;
        f.data.image.at(0, 1, Frequency) = QStringLiteral("0150.0000");
        TransferRequest r;
        r.option = c.option;
        r.bank = c.bank;
        r.frequencies = c.frequencies;
        EXPECT_EQ(f.job.read(r), Outcome::Refused);
        EXPECT_EQ(f.env.prompter.texts(), QStringList({c.text}));
        EXPECT_TRUE(f.commandsAfterDetection().isEmpty());
        EXPECT_EQ(f.data.image.at(0, 1, Frequency), "0150.0000");
    }
}

TEST(ReadChannels, ChannelRangeIsClampedAndOrdered)
{
    struct Case
    {
        QString start, end;
        int first, last;
    };
    // Reversed bounds are swapped (12..5 gives 5..12). Bounds outside 1..1000 are clamped. A
    // negative or non-numeric bound gives 1, so "-3".."x" becomes 1..1.
    const Case cases[] = {
        {"12", "5", 5, 12}, {"0", "2000", 1, 1000}, {"-3", "x", 1, 1}, {"999", "1000", 999, 1000}};
    for (const Case &c : cases) {
        const ChannelSpan s = clampChannelRange(c.start, c.end);
        EXPECT_EQ(s.first, c.first) << c.start.toStdString();
        EXPECT_EQ(s.last, c.last) << c.end.toStdString();
    }

    LinkFixture f;
    TransferRequest r;
    r.option = RangeOption::ChannelRange;
    r.start = QStringLiteral("12");
    r.end = QStringLiteral("5");
    // The reversed range read end to end: channels 5 to 12 are selected in ascending order.
    ASSERT_EQ(f.job.read(r), Outcome::Done);
    QByteArrayList selects;
    for (const QByteArray &cmd : f.commandsAfterDetection())
        if (cmd.startsWith("MA"))
            selects << cmd;
    EXPECT_EQ(selects,
              QByteArrayList({"MA005", "MA006", "MA007", "MA008", "MA009", "MA010", "MA011", "MA012"}));
    // A channel-range read clears the single-bank flag.
    EXPECT_FALSE(f.data.lastReadSingleBank);
}

TEST(ReadChannels, ReplyInPiecesIsAssembled)
{
    LinkFixture f;
    f.sim->setChannel(7, simChannel(4601250, "City PD", 3, 3));
    // The tag reply arrives in three pieces, 60 ms apart. The job joins them into one reply
    // without showing a message.
    FaultRule split;
    split.kind = FaultRule::Split;
    split.match = "TA C";
    split.pieces = 3;
    split.delayMs = 60;
    f.sim->addFault(split);
    ASSERT_EQ(f.job.read(rangeRequest(7, 7)), Outcome::Done);
    EXPECT_EQ(f.data.image.at(0, 7, Tag), "City PD");
    EXPECT_TRUE(f.env.prompter.shown.isEmpty());
}

TEST(ReadChannels, ReplyWithoutCrStopsAfterTwoSecondsKeepingWhatWasRead)
{
    LinkFixture f;
    f.sim->setChannel(7, simChannel(4601250, "City PD", 3, 3));
    // The DL reply lacks its final CR, so the read stops with a CRLF time-out message.
    FaultRule noCr;
    noCr.kind = FaultRule::NoFinalCr;
    noCr.match = "DL";
    f.sim->addFault(noCr);
    EXPECT_EQ(f.job.read(rangeRequest(7, 8)), Outcome::Stopped);
    EXPECT_EQ(f.env.prompter.texts(), QStringList({"CRLF timeout _ check baudrate / comport settings."}));
    // Values stored before the DL step survive, and the read ends before channel 8 is selected.
    EXPECT_EQ(f.data.image.at(0, 7, Frequency), "0460.1250");
    EXPECT_EQ(f.data.image.at(0, 7, Mode), "3");
    EXPECT_FALSE(f.commands().contains("MA008"));
}

TEST(ReadChannels, DroppedRepliesAreRetriedSilently)
{
    LinkFixture f;
    f.sim->setChannel(2, simChannel(1546800, "State Police", 0, 3));
    // RM gets no reply twice. Each retry starts the channel again from its select, so MA002 is
    // sent three times in all.
    FaultRule drop;
    drop.kind = FaultRule::Drop;
    drop.match = "RM";
    drop.times = 2;
    f.sim->addFault(drop);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(f.job.read(rangeRequest(2, 2)), Outcome::Done);
    // Each lost reply costs the full one-second response time-out before the retry.
    EXPECT_GE(clock.elapsed(), 2 * 1000);
    EXPECT_EQ(f.data.image.at(0, 2, Tag), "State Police");
    EXPECT_EQ(f.commands().count("MA002"), 3); // the channel is requested again from its start
    EXPECT_TRUE(f.env.prompter.shown.isEmpty());
    EXPECT_TRUE(f.ui.statuses.filter("retrycount").isEmpty()); // counts show from the third
}

TEST(ReadChannels, TenthTimeOutEndsTheReadWithTheMessage)
{
    LinkFixture f;
    // Ten time-outs in a row: a shorter response time-out keeps the count the same and the
    // test quick (the one-second value itself is proven above).
    f.transport.setResponseTimeoutMs(250);
    f.sim->setChannel(1, simChannel(1554750, "NLEEC", 0, 3));
    FaultRule drop;
    drop.kind = FaultRule::Drop;
    drop.match = "MA002";
    f.sim->addFault(drop);
    EXPECT_EQ(f.job.read(rangeRequest(1, 3)), Outcome::Stopped);
    // Retry counts appear in the status only from the third time-out, so the ten tries give eight
    // lines, 3 through 10.
    QStringList expected;
    for (int i = 3; i <= 10; ++i)
        expected << QStringLiteral("Error: retrycount: %1").arg(i);
    EXPECT_EQ(f.ui.statuses.filter("retrycount"), expected);
    EXPECT_EQ(
        f.env.prompter.texts(),
        QStringList(
            {"Communication Timeout. Please check if scanner is switched on/connected/in remote mode."}));
    EXPECT_EQ(f.env.prompter.shown.first().title, "Error");
    // After the tenth unanswered MA002 the read ends: channel 3 is never selected, and channel 1,
    // read earlier, keeps its tag.
    EXPECT_EQ(f.commands().count("MA002"), 10);
    EXPECT_FALSE(f.commands().contains("MA003"));
    EXPECT_EQ(f.data.image.at(0, 1, Tag), "NLEEC");
}

TEST(ReadChannels, StopKeepsWhatWasRead)
{
    LinkFixture f;
    // Channels 1 to 20 each get a distinct frequency: 1550000 + n·100, for example 1550100 for
    // channel 1.
    for (int n = 1; n <= 20; ++n)
        f.sim->setChannel(n, simChannel(1550000 + n * 100, "Ch", 0, 3));
    TransferRequest r;
    r.option = RangeOption::AllBanks;
    Outcome outcome = Outcome::Done;
    // The read runs on a worker thread, so STOP can be raised while it is in progress.
    std::thread worker([&] { outcome = f.job.read(r); });
    // Waits at most 1000 × 5 ms, about five seconds, for channel 4 to be selected before
    // requesting STOP.
    for (int i = 0; i < 1000 && f.sim->commands().count("MA004") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    f.stop.request();
    worker.join();
    EXPECT_EQ(outcome, Outcome::Stopped);
    // Channels 1 to 3 finished before STOP. Channel 1, for example, reads back as "0155." + "01" +
    // "00" = "0155.0100".
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(f.data.image.at(0, n, Frequency),
                  QStringLiteral("0155.%1").arg(n, 2, 10, QLatin1Char('0')) + "00");
    // Channel 20 shows "Empty", so the all-banks read had cleared the image before reading, and
    // STOP left it unread.
    EXPECT_EQ(f.data.image.at(0, 20, Frequency), "Empty"); // cleared, never read
    EXPECT_FALSE(f.commands().contains("MA006"));
}

} // namespace
} // namespace korvel::test::readchannels_test
