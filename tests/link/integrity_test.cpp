// A misbehaving line never ends in a wrong image or a wrong scanner without a word: every reply
// must answer its own request, write replies are inspected, fields that give no command are
// named, and the transfer report lists what failed.

#include "linkfixture.h"

#include "core/tablecheck.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace korvel::test::integrity_test {
namespace {

TransferRequest rangeRequest(int first, int last)
{
    TransferRequest r;
    r.option = RangeOption::ChannelRange;
    r.start = QString::number(first);
    r.end = QString::number(last);
    return r;
}

FaultRule once(FaultRule::Kind kind, const char *match, int delayMs = 0)
{
    FaultRule r;
    r.kind = kind;
    r.match = match;
    r.times = 1;
    r.delayMs = delayMs;
    return r;
}

// A channel with a different value in every field, so a reply parsed by the wrong step shows.
SimChannel distinctChannel(const char *tag)
{
    SimChannel c = simChannel(1625500, tag, 3, 4);
    c.delay = 3;
    c.beep = true;
    c.lockout = true;
    c.plDpl = 151;
    return c;
}

void putChannel(MemoryImage &im, int n, const QString &freq, const QString &tag)
{
    const int b = (n - 1) / 100, c = n - b * 100;
    im.at(b, c, Frequency) = freq;
    im.at(b, c, Tag) = tag;
    for (int f : {Trunk, Record, AuxFlag, Lockout, Attenuator, Beep})
        im.at(b, c, f) = QStringLiteral("0");
    im.at(b, c, DelayTime) = QStringLiteral("3");
    im.at(b, c, PlDpl) = QStringLiteral("12");
    im.at(b, c, Mode) = QStringLiteral("3");
    im.at(b, c, Field::Step) = QStringLiteral("4");
}

void expectDistinctChannelRead(const MemoryImage &im, int ch, const char *tag)
{
    EXPECT_EQ(im.at(0, ch, Frequency), "0162.5500");
    EXPECT_EQ(im.at(0, ch, Mode), "3");
    EXPECT_EQ(im.at(0, ch, DelayTime), "3");
    EXPECT_EQ(im.at(0, ch, Beep), "1");
    EXPECT_EQ(im.at(0, ch, Field::Step), "4");
    EXPECT_EQ(im.at(0, ch, Tag), tag);
    EXPECT_EQ(im.at(0, ch, PlDpl), "002L");
    EXPECT_EQ(im.at(0, ch, Lockout), "1");
}

// A garbled channel line, a late reply taken for the next step's, a stale line of another
// channel: each is discarded, the channel is asked again, and the image ends up right.
TEST(ReplyMatching, RepliesThatDoNotBelongAreDiscardedAndTheChannelRetried)
{
    struct Case
    {
        const char *name;
        FaultRule fault;
    };
    const Case cases[] = {
        {"garbled channel line", once(FaultRule::Garble, "MA012")},
        // Late past the time-out and the retry's flush: it arrives when the retried "MA" waits.
        {"late mode reply", once(FaultRule::Delay, "RM", 1600)},
        {"late tag reply", once(FaultRule::Delay, "TA C", 1600)},
        {"garbled PL/DPL reply", once(FaultRule::Garble, "CS")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        f.sim->setChannel(12, distinctChannel("Weather"));
        f.sim->setChannel(13, distinctChannel("Marine"));
        f.sim->addFault(c.fault);
        for (int ch : {12, 13})
            for (int field = 0; field < FieldCount; ++field)
                f.data.image.at(0, ch, field) = field == Frequency ? QStringLiteral("Empty") : QStringLiteral(" ");
        ASSERT_EQ(f.job.read(rangeRequest(12, 13)), Outcome::Done);
        expectDistinctChannelRead(f.data.image, 12, "Weather");
        expectDistinctChannelRead(f.data.image, 13, "Marine");
        EXPECT_EQ(f.commands().count("MA012"), 2); // asked once more
        EXPECT_FALSE(f.data.report.incomplete()) << f.data.report.lines().join('\n').toStdString();
        EXPECT_EQ(f.data.report.done(TransferReport::Channels), 2);
    }
}

// Priority channels answered slower than the 0.1 s the final step waits: each bank keeps its
// own channel instead of the previous bank's.
TEST(ReplyMatching, SlowPriorityRepliesKeepTheirBank)
{
    LinkFixture f;
    for (int b = 0; b < 10; ++b)
        f.sim->setPriorityChannel(b, b * 100 + 5 + b);
    f.sim->setTurnaroundMs(150);
    ASSERT_EQ(f.job.read(rangeRequest(1, 1)), Outcome::Done);
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(f.data.image.priorityChannels[b], b * 100 + 5 + b) << b;
    EXPECT_FALSE(f.data.report.incomplete());
}

// A scanner that stays silent to one bank's "PC": that bank keeps its channel and the report
// names it; the others are read.
TEST(ReplyMatching, MissingPriorityReplyIsNamedNotZeroed)
{
    LinkFixture f;
    f.transport.setResponseTimeoutMs(300);
    f.sim->setPriorityChannel(2, 250);
    FaultRule drop = once(FaultRule::Drop, "PC B");
    f.sim->addFault(drop);
    f.data.image.priorityChannels[1] = 142;
    ASSERT_EQ(f.job.read(rangeRequest(1, 1)), Outcome::Done);
    EXPECT_EQ(f.data.image.priorityChannels[1], 142);
    EXPECT_EQ(f.data.image.priorityChannels[2], 250);
    EXPECT_EQ(f.data.report.failureLines(), QStringList({"priority channel of bank B: no reply, kept as it was"}));
}

// A bank name whose CR got lost ends where the next bank's reply starts.
TEST(ReplyMatching, BankNameEndsAtTheNextReply)
{
    EXPECT_EQ(cmd::parseBankName("TA B A PoliceTA B B Fire\r", 0), "Police");
    EXPECT_EQ(cmd::parseBankName("TA B A PoliceTA B B Fire\r", 1), "Fire");
    EXPECT_EQ(cmd::parseTrunkType("TB A E2-800TB B \r", 0), "1");
    EXPECT_EQ(cmd::parsePriority("PC A-80\r"), std::nullopt); // found by fuzzing
}

TEST(ReplyMatching, WhichReplyBelongs)
{
    using K = cmd::ReplyKind;
    struct Case
    {
        QByteArray line;
        K kind;
        int channel;
        bool belongs;
    };
    const Case cases[] = {
        {"C012 F01625500 TF DN LF AF RN NF", K::ChannelLine, 12, true},
        {"C013 F01625500 TF DN LF AF RN NF", K::ChannelLine, 12, false}, // another channel
        {"C012 F0162", K::ChannelLine, 12, false},                        // no eight digits
        {"RM NFM", K::ChannelLine, 12, false},
        {"C000 F01625500 TF", K::ChannelLine, 1000, true},
        {"RM NFM", K::Mode, 12, true},
        {"DLN+4", K::Delay, 12, true},
        {"RM NFM", K::Delay, 12, false},
        {"BAN C 012", K::Beep, 12, true},
        {"BAN C 011", K::Beep, 12, false},
        {"ST 25K", K::Step, 12, true},
        {"TA C 012 Weather", K::Tag, 12, true},
        {"TA C 011 Weather", K::Tag, 12, false},
        {"TA C 012 CS002", K::PlDpl, 12, false}, // a tag holding "CS" is no PL/DPL reply
        {"CS002L", K::PlDpl, 12, true},
        {"OK", K::FieldWrite, 12, true},
        {"ERR", K::FieldWrite, 12, true},
        {"C012 F01625500 TF", K::FieldWrite, 12, false}, // a late "PM" reply
        {"OK", K::ChannelWrite, 12, false},              // a late field-write reply
        {"ERR", K::ChannelWrite, 12, true},
        {"C012 F01625500 TF", K::ChannelWrite, 12, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cmd::replyBelongs(c.line, c.kind, c.channel), c.belongs) << c.line.constData();
    EXPECT_EQ(cmd::replyLines("\nOK\rC012 F1\r\r"), QList<QByteArray>({"OK", "C012 F1"}));
}

// "ERR" to a channel's "PM": none of its field writes go out (they would land on the channel
// the scanner still has selected), the channel is named, the next one is sent.
TEST(SendIntegrity, RefusedFrequencyEndsItsChannel)
{
    LinkFixture f;
    f.data.settings.expert = 1;
    f.sim->setChannel(11, distinctChannel("Old"));
    const SimChannel before11 = f.sim->channel(11);
    putChannel(f.data.image, 11, "0162.5500", "Old");
    putChannel(f.data.image, 12, "0155.2200", "New");
    putChannel(f.data.image, 13, "0155.3400", "Next");
    f.sim->addFault(once(FaultRule::Refuse, "PM012"));
    // The scanner has channel 11 selected when the refused "PM012" comes.
    f.transport.send(QStringLiteral("MA011"));
    f.transport.waitSeconds(0.05);
    f.transport.flushInput();
    ASSERT_EQ(f.sim->selectedChannel(), 11);
    ASSERT_EQ(f.job.send(rangeRequest(12, 13)), Outcome::Done);
    const QByteArrayList cmds = f.commandsAfterDetection();
    const int pm12 = cmds.indexOf("PM012 01552200");
    ASSERT_GE(pm12, 0);
    EXPECT_EQ(cmds.at(pm12 + 1), "PM013 01553400");
    EXPECT_EQ(f.sim->channel(11), before11);
    EXPECT_EQ(f.sim->channel(12).frequency, 0);
    EXPECT_EQ(f.sim->channel(13).tag, "Next");
    const TransferReport &rep = f.data.report;
    EXPECT_EQ(rep.failed(TransferReport::Channels), 1);
    EXPECT_EQ(rep.done(TransferReport::Channels), 1);
    ASSERT_EQ(rep.failureLines().size(), 1);
    EXPECT_TRUE(rep.failureLines().first().startsWith("channel 12: the scanner refused frequency 0155.2200"))
        << rep.failureLines().first().toStdString();
    EXPECT_TRUE(f.env.readHomeFile("txlog.txt").contains("Report: channel 12: the scanner refused"));
}

// "ERR" to a field write names the field; the chain goes on with the other fields.
TEST(SendIntegrity, RefusedFieldIsNamedAndTheChainGoesOn)
{
    LinkFixture f; // a BC785D has no 6.25 kHz step
    f.data.settings.expert = 1;
    putChannel(f.data.image, 12, "0162.5500", "Weather");
    f.data.image.at(0, 12, Field::Step) = QStringLiteral("8");
    ASSERT_EQ(f.job.send(rangeRequest(12, 12)), Outcome::Done);
    EXPECT_EQ(f.commandsAfterDetection().mid(2).size(), 11); // all eleven exchanges
    EXPECT_EQ(f.sim->channel(12).tag, "Weather");
    EXPECT_EQ(f.data.report.failureLines(),
              QStringList({"channel 12: the scanner refused the step '8' ('ST 6.25K')"}));
}

// A field whose text gives no command is named and skipped at once (no time-out, no retries);
// a frequency that gives no eight digits is not sent at all instead of clearing the channel.
TEST(SendIntegrity, FieldsWithoutACommandAreNamedAndSkipped)
{
    struct Case
    {
        const char *name;
        int field;
        QString value;
        QByteArray missing; // the command that must not go out
        QString failure;
    };
    const Case cases[] = {
        {"step", Field::Step, "1.5", "ST ", "channel 205: step '1.5' cannot be sent"},
        {"mode", Mode, "5", "RM ", "channel 205: mode '5' cannot be sent"},
        {"PL/DPL", PlDpl, "+12", "CS", "channel 205: PL/DPL '+12' cannot be sent"},
        {"delay", DelayTime, "9", "DL", "channel 205: delay '9' cannot be sent"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        f.data.settings.expert = 1;
        f.sim->setChannel(205, distinctChannel("Old"));
        putChannel(f.data.image, 205, "0155.2200", "New");
        f.data.image.at(2, 5, c.field) = c.value;
        ASSERT_EQ(f.job.send(rangeRequest(205, 206)), Outcome::Done);
        const QByteArrayList cmds = f.commandsAfterDetection();
        EXPECT_EQ(cmds.count("PM205 01552200"), 2); // sent once, not retried after a time-out
        EXPECT_TRUE(f.ui.diagnostics.filter(QRegularExpression("^[0-9]$")).isEmpty()); // no retry count
        for (const QByteArray &cmd : cmds)
            EXPECT_FALSE(cmd.startsWith(c.missing)) << cmd.constData();
        EXPECT_EQ(f.sim->channel(205).tag, "New");
        EXPECT_EQ(f.data.report.failureLines(), QStringList({c.failure}));
    }

    LinkFixture f;
    f.data.settings.expert = 1;
    f.sim->setChannel(14, distinctChannel("Keep"));
    putChannel(f.data.image, 14, "154,6800", "Comma");
    putChannel(f.data.image, 15, "0162.5500", "Fine");
    ASSERT_EQ(f.job.send(rangeRequest(14, 15)), Outcome::Done);
    EXPECT_FALSE(f.commandsAfterDetection().contains("PM014 00000000"));
    EXPECT_EQ(f.sim->channel(14).tag, "Keep"); // the scanner's channel is left alone
    EXPECT_EQ(f.sim->channel(15).tag, "Fine");
    EXPECT_EQ(f.data.report.failureLines(),
              QStringList({"channel 14: frequency '154,6800' cannot be sent, the scanner's channel is left as it was"}));
    EXPECT_TRUE(f.env.readHomeFile("txlog.txt").contains("Error: NOT_8 senddata txd: bank 1 channel 14"));
}

// Whatever the table check lets through, the sender can turn into commands.
TEST(SendIntegrity, TableCheckBringsOddValuesToCodesTheSenderSends)
{
    for (int family : {0, 1}) {
        SCOPED_TRACE(family);
        LinkFixture f(family == 1 ? Model::BC785D : Model::BC250D);
        f.data.settings.expert = 1;
        putChannel(f.data.image, 3, "154,6800", "Comma");
        f.data.image.at(0, 3, Field::Step) = QStringLiteral("1.5");
        f.data.image.at(0, 3, Mode) = QStringLiteral("2.5");
        f.data.image.at(0, 3, DelayTime) = QStringLiteral("1.5");
        f.data.image.at(0, 3, PlDpl) = QStringLiteral("+12");
        putChannel(f.data.image, 4, "0155.2200", "Lockout");
        f.data.image.at(0, 4, PlDpl) = QStringLiteral("2147483647L"); // far beyond any code
        checkTable(f.data.image, f.data.settings);
        EXPECT_EQ(f.data.image.at(0, 3, Frequency), "0154.6800");
        EXPECT_EQ(f.data.image.at(0, 3, Field::Step), "0");
        EXPECT_EQ(f.data.image.at(0, 3, Mode), "0");
        EXPECT_EQ(f.data.image.at(0, 3, DelayTime), "2");
        EXPECT_EQ(f.data.image.at(0, 3, PlDpl), "12");
        EXPECT_EQ(f.data.image.at(0, 4, PlDpl), "0");
        ASSERT_EQ(f.job.send(rangeRequest(3, 4)), Outcome::Done);
        EXPECT_FALSE(f.data.report.incomplete()) << f.data.report.lines().join('\n').toStdString();
        EXPECT_EQ(f.sim->channel(3).frequency, 1546800);
        EXPECT_EQ(f.sim->channel(3).plDpl, 12);
    }
}

// Verify after sending reads the channels back and names what the scanner does not hold.
TEST(SendIntegrity, VerifyAfterSendingFindsWhatTheScannerDidNotKeep)
{
    LinkFixture f;
    f.data.settings.expert = 1;
    putChannel(f.data.image, 21, "0162.5500", "A tag longer than sixteen");
    putChannel(f.data.image, 22, "0155.2200", "Second");
    f.sim->addFault(once(FaultRule::Forget, "TA C 022")); // "OK", but the tag is not stored
    TransferRequest r = rangeRequest(21, 22);
    r.verify = true;
    ASSERT_EQ(f.job.send(r), Outcome::Done);
    const QByteArrayList cmds = f.commandsAfterDetection();
    EXPECT_EQ(cmds.count("MA021"), 1);
    EXPECT_EQ(cmds.count("TA C 022"), 1); // read back after sending
    // The cut tag is what the scanner does with every tag: no difference there.
    EXPECT_EQ(f.data.report.failureLines(), QStringList({"channel 22: verify: tag reads back '', sent 'Second'"}));
    EXPECT_EQ(f.data.report.summary(), "Send: 1 channels went through; 1 failed.");

    // Off by default: nothing is read back.
    LinkFixture g;
    g.data.settings.expert = 1;
    putChannel(g.data.image, 21, "0162.5500", "Plain");
    ASSERT_EQ(g.job.send(rangeRequest(21, 21)), Outcome::Done);
    EXPECT_FALSE(g.commandsAfterDetection().contains("MA021"));
}

// The report of an interrupted read says what was not read; the channels read are kept.
TEST(TransferReportTest, InterruptedReadNamesWhatWasNotRead)
{
    LinkFixture f;
    f.transport.setResponseTimeoutMs(150);
    f.sim->setChannel(1, simChannel(1554750, "NLEEC", 0, 3));
    FaultRule drop;
    drop.kind = FaultRule::Drop;
    drop.match = "MA002";
    f.sim->addFault(drop);
    EXPECT_EQ(f.job.read(rangeRequest(1, 3)), Outcome::Stopped);
    const TransferReport &rep = f.data.report;
    EXPECT_TRUE(rep.incomplete());
    EXPECT_EQ(rep.done(TransferReport::Channels), 1);
    EXPECT_EQ(rep.summary(),
              "Read: 1 channels went through. Not finished: Communication Timeout; channels 2 to 3 not read.");
    EXPECT_TRUE(f.env.readHomeFile("rxdat.txt").contains("Report: Read: 1 channels went through."));
}

TEST(TransferReportTest, CountsOfEveryKindAndFailures)
{
    TransferReport r;
    r.begin(TransferReport::Send);
    r.addDone(TransferReport::Channels, 98);
    r.addFailure(TransferReport::Channels, 205, QStringLiteral("step '1.5' cannot be sent"));
    r.addFailure(TransferReport::Channels, 205, QStringLiteral("mode '5' cannot be sent"));
    r.addDone(QStringLiteral("IDs"), 40);
    r.addFailure(QStringLiteral("IDs"), QStringLiteral("ID 12 of bank B"), QStringLiteral("refused"));
    EXPECT_EQ(r.failed(TransferReport::Channels), 1); // one channel, two reasons
    EXPECT_TRUE(r.channelFailed(205));
    EXPECT_EQ(r.summary(), "Send: 98 channels, 40 IDs went through; 2 failed.");
    EXPECT_EQ(r.failureLines(), QStringList({"channel 205: step '1.5' cannot be sent",
                                             "channel 205: mode '5' cannot be sent", "ID 12 of bank B: refused"}));
    r.begin(TransferReport::Read);
    EXPECT_FALSE(r.incomplete());
    EXPECT_EQ(r.summary(), "Read: nothing went through.");
}

} // namespace
} // namespace korvel::test::integrity_test
