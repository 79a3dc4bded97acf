// Sending channels to the simulator: exact exchanges, confirmations, trunk type, bank tags
// and priority channels, Delete Bank.

#include "linkfixture.h"

#include "core/tablecheck.h"

#include <gtest/gtest.h>

namespace korvel::test::sendchannels_test {
namespace {

// Channel n lives in bank (n-1)/100 at row n - 100*bank, with rows 1 to 100. So n=12 is bank 0 row
// 12, n=201 is bank 2 row 1 and n=1000 is bank 9 row 100. Every other field gets a fixed code, so
// the commands each channel sends are known in advance.
void putChannel(MemoryImage &im, int n, const QString &freq, const QString &tag)
{
    const int b = (n - 1) / 100, c = n - b * 100;
    im.at(b, c, Frequency) = freq;
    im.at(b, c, Tag) = tag;
    im.at(b, c, Trunk) = QStringLiteral("0");
    im.at(b, c, Record) = QStringLiteral("0");
    im.at(b, c, DelayTime) = QStringLiteral("3");
    im.at(b, c, AuxFlag) = QStringLiteral("0");
    im.at(b, c, Beep) = QStringLiteral("1");
    im.at(b, c, PlDpl) = QStringLiteral("151");
    im.at(b, c, Lockout) = QStringLiteral("0");
    im.at(b, c, Attenuator) = QStringLiteral("1");
    im.at(b, c, Mode) = QStringLiteral("3");
    im.at(b, c, Field::Step) = QStringLiteral("4");
}

// The request covers channels from first to last, both included, given as number texts.
TransferRequest rangeRequest(int first, int last)
{
    TransferRequest r;
    r.option = RangeOption::ChannelRange;
    r.start = QString::number(first);
    r.end = QString::number(last);
    return r;
}

TEST(SendChannels, ExchangesPerChannelAndWhatTheScannerHolds)
{
    struct Case
    {
        int channel;
        QString frequency;
        QByteArrayList exchanges; // after the two KEY07
    };
    // These follow from putChannel's codes: lock-out 0 is "LOF", attenuator 1 is "ATN", aux flag 0
    // is "ARF" and delay 3 is "DLN +4". The case lists add step 4 as "ST 25K", beep 1 as "BAN",
    // mode 3 as "RM NFM" and PL/DPL 151 as "CS002L".
    const QByteArrayList tail = {"LOF", "ATN", "ARF", "DLN +4"};
    const Case cases[] = {
        {12, "0162.5500",
         QByteArrayList{"PM012 01625500", "ST 25K", "PM012 01625500"} + tail +
             QByteArrayList{"BAN C 012", "TA C 012 Weather", "RM NFM", "CS002L"}},
        {13, "0000.0000", {"PM013 00000000"}},
        {1000, "0162.5500",
         QByteArrayList{"PM000 01625500", "ST 25K", "PM000 01625500"} + tail +
             QByteArrayList{"BAN C 000", "TA C 000 Weather", "RM NFM", "CS002L"}},
        {1, "0162.5500", // the first channel of a bank is selected first
         QByteArrayList{"MA001", "PM001 01625500", "ST 25K", "PM001 01625500"} + tail +
             QByteArrayList{"BAN C 001", "TA C 001 Weather", "RM NFM", "CS002L"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channel);
        LinkFixture f;
        // The scanner starts out holding a different channel, so the checks show that the send
        // overwrote it.
        f.sim->setChannel(c.channel, simChannel(1554750, "Old", 0, 3));
        putChannel(f.data.image, c.channel, c.frequency, QStringLiteral("Weather"));
        ASSERT_EQ(f.job.send(rangeRequest(c.channel, c.channel)), Outcome::Done);
        // The frequency is written, then the step, then the frequency again, and only then the
        // other fields. An all-zero frequency sends only the clearing write.
        EXPECT_EQ(f.commandsAfterDetection(), QByteArrayList({"KEY07", "KEY07"}) + c.exchanges);
        EXPECT_EQ(
            f.env.prompter.texts(),
            QStringList({QStringLiteral("Please confirm data upload.\r\nChannels: %1 / %1\r\nAre you sure?")
                             .arg(c.channel)}));
        const SimChannel held = f.sim->channel(c.channel);
        // A zero frequency clears the channel, so no other field is checked for it.
        if (c.frequency == "0000.0000") {
            EXPECT_EQ(held.frequency, 0);
            continue;
        }
        EXPECT_EQ(held.frequency, 1625500);
        EXPECT_EQ(held.tag, "Weather");
        EXPECT_EQ(held.mode, 3);
        EXPECT_EQ(held.step, 4);
        EXPECT_EQ(held.delay, 3);
        EXPECT_EQ(held.plDpl, 151);
        EXPECT_TRUE(held.attenuator);
        EXPECT_TRUE(held.beep);
        EXPECT_FALSE(held.lockout);
    }
}

TEST(SendChannels, ChannelHoldingOnlyAFrequencyGoesOutInOnePass)
{
    // A frequency pasted or easy-filled into an empty row leaves the other cells empty. On the
    // BC785D family the table check keeps an empty delay (it reads as 0), so the channel must go
    // out with code 0 everywhere instead of a step that sends nothing and retries the channel.
    LinkFixture f;
    // "146.52" is not in 4.4 form; the send writes it out as "01465200".
    f.data.image.at(0, 12, Frequency) = QStringLiteral("146.52");
    checkTable(f.data.image, f.data.settings);
    ASSERT_EQ(f.data.image.at(0, 12, DelayTime), QString());
    ASSERT_EQ(f.job.send(rangeRequest(12, 12)), Outcome::Done);
    // Every other cell is empty, so each field goes out once as code 0: "ST 5K", "ATF", "DLF",
    // "BAF", an empty tag, "RM FM" and "CS000". The channel is not retried.
    EXPECT_EQ(f.commandsAfterDetection(),
              QByteArrayList({"KEY07", "KEY07", "PM012 01465200", "ST 5K", "PM012 01465200", "LOF", "ATF",
                              "ARF", "DLF", "BAF C 012", "TA C 012 ", "RM FM", "CS000"}));
    EXPECT_EQ(f.sim->channel(12).delay, 0);
}

TEST(SendChannels, DiagnosticBoxShowsTheReplyStateAndQuestionMarksForARefusedFirstWrite)
{
    LinkFixture f; // a BC785D: it refuses frequencies below its range and the 6.25 kHz step
    f.data.settings.expert = 1;
    putChannel(f.data.image, 12, "0001.0000", "Low");
    putChannel(f.data.image, 13, "0162.5500", "Fine");
    f.data.image.at(0, 13, Field::Step) = QStringLiteral("8");
    ASSERT_EQ(f.job.send(rangeRequest(12, 13)), Outcome::Done);
    // Past the two KEY07, channel 12's refused write is its only command. Channel 13 goes on to
    // the 6.25 kHz step, which is refused too.
    ASSERT_EQ(f.commandsAfterDetection().mid(2, 3), QByteArrayList({"PM012 00010000", "PM013 01625500", "ST 6.25K"}));
    // The refused "PM" of channel 12 shows "???" and ends that channel; channel 13's "ST" is
    // refused too, but the write steps show their state whatever the answer.
    QStringList expected{"???"};
    for (int state = 20; state <= 30; ++state)
        expected << QString::number(state);
    EXPECT_EQ(f.ui.diagnostics, expected);
}

TEST(SendChannels, FrequencyWithoutEightDigitsIsLoggedAndLeavesTheScannersChannel)
{
    LinkFixture f;
    f.data.settings.expert = 1;
    // "12345.678" has five digits before the point and so no eight-digit form. Channel 14 sends no
    // command, and the first command after the KEY07 pair is channel 15's.
    putChannel(f.data.image, 14, "12345.678", "Odd");
    putChannel(f.data.image, 15, "0162.5500", "Fine");
    ASSERT_EQ(f.job.send(rangeRequest(14, 15)), Outcome::Done);
    const QByteArrayList cmds = f.commandsAfterDetection();
    EXPECT_EQ(cmds.mid(2, 1), QByteArrayList({"PM015 01625500"}));
    // The log holds exactly one NOT_8 error, and it also names channel 15's write. The report
    // marks 14 as failed, yet the send as a whole still ends Done.
    const QString log = f.env.readHomeFile("txlog.txt");
    EXPECT_EQ(log.count("Error: NOT_8 senddata txd:"), 1);
    EXPECT_TRUE(log.contains("PM015 01625500"));
    EXPECT_TRUE(f.data.report.channelFailed(14));
}

TEST(SendChannels, RefusalsSendNothing)
{
    struct Case
    {
        const char *name;
        RangeOption option;
        int bank;
        bool lastReadSingleBank;
        QList<Prompter::Button> answers;
        QStringList texts;
        int expert = 0;
    };
    // This is shown when the last read was of a single bank and all banks are now going out.
    const QString reconfirm =
        "WARNING: Please re-confirm data upload.\r\nYou previously downloaded 1 bank and now you "
        "want to upload all banks.\r\nAll remaining channels will be cleared!\r\nAre you sure?";
    const QString confirmAll = "Please confirm data upload.\r\nChannels: 1 / 1000\r\nAre you sure?";
    // Every case stops before any command: a missing option or bank, a bank with no channel (index
    // 5), or a No to either prompt. The expert case skips the plain confirmation but is still
    // asked the re-confirmation.
    const Case cases[] = {
        {"no option", RangeOption::None, -1, false, {}, {"Please select All Banks or Single Bank."}},
        {"no bank", RangeOption::SingleBank, -1, false, {}, {"Please select which bank you want to upload."}},
        {"empty bank", RangeOption::SingleBank, 5, false, {}, {"There is nothing to send!"}},
        {"confirmation declined", RangeOption::AllBanks, -1, false, {Prompter::No}, {confirmAll}},
        {"re-confirmation declined",
         RangeOption::AllBanks,
         -1,
         true,
         {Prompter::Yes, Prompter::No},
         {confirmAll, reconfirm}},
        {"re-confirmation asked of experts too",
         RangeOption::AllBanks,
         -1,
         true,
         {Prompter::No},
         {reconfirm},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        putChannel(f.data.image, 1, "0162.5500", "A");
        f.data.lastReadSingleBank = c.lastReadSingleBank;
        f.data.settings.expert = c.expert;
        f.env.prompter.answers = c.answers;
        TransferRequest r;
        r.option = c.option;
        r.bank = c.bank;
        EXPECT_EQ(f.job.send(r), Outcome::Refused);
        EXPECT_EQ(f.env.prompter.texts(), c.texts);
        EXPECT_TRUE(f.commandsAfterDetection().isEmpty());
        // A refused send leaves the single-bank read mark as it was.
        EXPECT_EQ(f.data.lastReadSingleBank, c.lastReadSingleBank);
        EXPECT_EQ(f.env.prompter.beeps, c.lastReadSingleBank ? 1 : 0); // the re-confirmation beeps
    }
}

TEST(SendChannels, TrunkTypeGoesOutOnlyWhenNeeded)
{
    struct Case
    {
        const char *name;
        bool trunkedChannel;
        QString imageType;
        QString scannerType;
        int option8;
        bool expectTr;
    };
    // "TR" is expected only when the bank holds a trunked channel, the image's type differs from
    // the scanner's, and option8 is 0.
    const Case cases[] = {
        {"differs", true, "2", "0", 0, true},
        {"same type", true, "2", "2", 0, false},
        {"no trunked channel", false, "2", "0", 0, false},
        {"option8 forbids", true, "2", "0", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        f.data.settings.expert = 1;
        putChannel(f.data.image, 201, "0856.0125", "Trunk");
        // Row 1 of bank 2 is channel 201.
        f.data.image.at(2, 1, Trunk) = c.trunkedChannel ? "1" : "0";
        f.data.image.trunkType[2] = c.imageType;
        f.data.scanner.trunkType[2] = c.scannerType;
        f.data.settings.option8 = c.option8;
        ASSERT_EQ(f.job.send(rangeRequest(201, 201)), Outcome::Done);
        const QByteArrayList cmds = f.commandsAfterDetection();
        // Bank index 2 is letter C, and image type "2" goes out as "TR C 1". It comes right before
        // the MA201 that selects the bank's first channel.
        EXPECT_EQ(cmds.contains("TR C 1"), c.expectTr);
        if (c.expectTr) {
            EXPECT_EQ(cmds.indexOf("TR C 1") + 1, cmds.indexOf("MA201"));
            EXPECT_EQ(f.sim->trunkType(2), 2);
        }
        // A trunked channel's write has a T between the channel number and the digits.
        EXPECT_EQ(cmds.contains("PM201T08560125"), c.trunkedChannel);
    }
}

TEST(SendChannels, ActiveBanksGoFirstWithLinkbank)
{
    for (int linkbank : {1, 0}) {
        SCOPED_TRACE(linkbank);
        LinkFixture f;
        f.data.settings.expert = 1;
        f.data.settings.linkbank = linkbank;
        // Bank indexes 0 and 2 are active, hence "SB AC". With linkbank 1 it goes out before the
        // first KEY07, and the simulator then scans bank index 2.
        f.data.image.scanBankActive = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(f.job.send(rangeRequest(2, 2)), Outcome::Done);
        const QByteArrayList cmds = f.commandsAfterDetection();
        EXPECT_EQ(cmds.first(), linkbank == 1 ? "SB AC" : "KEY07");
        EXPECT_FALSE(cmds.contains("CB")); // no search bank is marked
        EXPECT_EQ(f.sim->scanBank(2), linkbank == 1);
    }
}

TEST(SendChannels, BankTagsAndPriorityFollowSynctagst)
{
    for (int synctagst : {1, 0}) {
        SCOPED_TRACE(synctagst);
        LinkFixture f;
        f.data.settings.expert = 1;
        f.data.settings.synctagst = synctagst;
        putChannel(f.data.image, 1000, "0162.5500", "Last");
        // Bank index 9 gets a name and priority channel 1000.
        f.data.image.bankTags[9] = QStringLiteral("Weather");
        f.data.image.priorityChannels[9] = 1000;
        TransferRequest r;
        r.option = RangeOption::SingleBank;
        r.bank = 9;
        ASSERT_EQ(f.job.send(r), Outcome::Done);
        const QByteArrayList cmds = f.commandsAfterDetection();
        // The whole bank goes out. Its first channel, 901, is selected and, being empty, cleared
        // once. Channel 1000 goes out as 000 with its tag.
        EXPECT_EQ(cmds.count("MA901"), 1);
        EXPECT_EQ(cmds.count("PM901 00000000"), 1);
        EXPECT_TRUE(cmds.contains("TA C 000 Last"));
        const QByteArrayList tagCommands = {"TA B J Weather", "PC J1000"};
        if (synctagst == 1) {
            // With synctagst 1, the bank name and the "PC J1000" priority come last. With 0, the
            // send ends on channel 1000's PL/DPL write.
            EXPECT_EQ(cmds.mid(cmds.size() - 2), tagCommands);
            EXPECT_EQ(f.sim->bankName(9), "Weather");
        } else {
            EXPECT_EQ(cmds.last(), "CS002L");
        }
    }
}

TEST(DeleteBank, ClearsEveryChannelOfTheBankInTheScannerOnly)
{
    LinkFixture f;
    f.sim->setChannel(1, simChannel(1554750, "NLEEC", 0, 3));
    f.sim->setChannel(100, simChannel(1554750, "Last", 0, 3));
    putChannel(f.data.image, 1, "0162.5500", "Kept");
    const MemoryImage before = f.data.image;
    // The single prompt is answered Yes.
    f.env.prompter.answer(Prompter::Yes);
    TransferRequest r;
    r.option = RangeOption::SingleBank;
    r.bank = 0;
    ASSERT_EQ(f.job.deleteBank(r), Outcome::Done);
    EXPECT_EQ(f.env.prompter.texts(),
              QStringList({"You selected to delete all data in bank 1.\r\n1 / 100\r\nAre you sure?"}));
    QByteArrayList expected;
    // Channels 1 to 100 of the first bank each get a zero-frequency write with a three-digit
    // number.
    for (int n = 1; n <= 100; ++n)
        expected << QStringLiteral("PM%1 00000000").arg(n, 3, 10, QLatin1Char('0')).toLatin1();
    EXPECT_EQ(f.commandsAfterDetection(), expected);
    // There is one status per channel. At the end the status is emptied and the channel box goes
    // back to "0".
    EXPECT_EQ(f.ui.statuses.filter("Delete Channel ").size(), 100);
    EXPECT_TRUE(f.ui.statuses.contains("Delete Channel 100"));
    EXPECT_EQ(f.ui.statuses.last(), ""); // cleared at the end, the channel box back at 0
    EXPECT_EQ(f.ui.channels.last(), "0");
    EXPECT_EQ(f.sim->channel(1).frequency, 0);
    EXPECT_EQ(f.sim->channel(100).frequency, 0);
    // The image is compared with its copy from before, which shows that only the scanner's memory
    // changed.
    EXPECT_EQ(f.data.image.channels, before.channels);
}

} // namespace
} // namespace korvel::test::sendchannels_test
