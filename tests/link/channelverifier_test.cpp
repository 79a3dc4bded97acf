// Verify after sending: which fields of a channel read back other than they were sent, and the
// read-back exchanges against the simulator.

#include "link/transfer/channelverifier.h"
#include "linkfixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace korvel::test::channelverifier_test {
namespace {

using Difference = ChannelVerifier::Difference;

// Channel 21 as sent, every field with a value of its own.
void fillSent(MemoryImage &im)
{
    const std::pair<int, const char *> fields[] = {
        {Frequency, "0162.5500"}, {Tag, "Fire \"Main\" dispatch north"}, {Trunk, "0"}, {Record, "1"},
        {DelayTime, "3"},         {AuxFlag, "0"},                        {Beep, "1"}, {PlDpl, "12"},
        {Lockout, "0"},           {Attenuator, "1"},                     {Mode, "3"}, {Field::Step, "4"}};
    // Each pair goes into channel 21 of the image as Latin-1 text. These are the values every case
    // starts from before its own edit.
    for (const auto &[field, value] : fields)
        im.at(0, 21, field) = QString::fromLatin1(value);
}

// The same channel as the scanner reads it back: a four-and-four frequency, the tag cut to 16
// characters with its quotes as blanks.
void fillReadBack(MemoryImage &im)
{
    // The read-back starts as a copy of what was sent, so the tag is the only field that differs.
    // Every other difference in the cases below comes from the case's own edit.
    fillSent(im);
    // This is the sent tag cut to 16 characters, "Fire \"Main\" disp", with each quote replaced by
    // a blank, so the length stays 16.
    im.at(0, 21, Tag) = QStringLiteral("Fire  Main  disp");
}

TEST(ChannelVerifier, DifferencesOfOneChannel)
{
    // One row of the table: its edit runs after both images are filled, and it changes the sent
    // side, the read-back side, or both.
    struct Case
    {
        const char *what;
        // This value goes to differences() as the model family. The only row using 0 is the BC250D
        // case.
        int family;
        std::function<void(MemoryImage &sent, MemoryImage &back)> edit;
        // These are name, sent, read-back triples, in the order differences() must return them.
        std::vector<Difference> expected;
    };
    // In the first row nothing is edited, so only the tag's cut and quote blanks separate the two
    // images, and the expected list is empty.
    const std::vector<Case> cases = {
        {"what the scanner does with the tag", 1, [](MemoryImage &, MemoryImage &) {}, {}},
        {"a frequency that differs hides the rest", 1,
         [](MemoryImage &, MemoryImage &back) {
             // With the frequency different, the tag edited below is not reported; a mismatched
             // frequency ends the comparison after one entry.
             back.at(0, 21, Frequency) = QStringLiteral("0162.5625");
             back.at(0, 21, Tag) = QStringLiteral("Other");
         },
         {{"frequency", "0162.5500", "0162.5625"}}},
        {"a frequency in another form goes out in the four-and-four form", 1,
         [](MemoryImage &sent, MemoryImage &) { sent.at(0, 21, Frequency) = QStringLiteral("162.55"); }, {}},
        {"an empty channel compares its frequency only", 1,
         [](MemoryImage &sent, MemoryImage &back) {
             // A sent "0" marks an empty channel. It matches the scanner's "0000.0000", and the
             // blank mode read back is not compared.
             sent.at(0, 21, Frequency) = QStringLiteral("0");
             back.at(0, 21, Frequency) = QStringLiteral("0000.0000");
             back.at(0, 21, Mode) = QString();
         },
         {}},
        {"an empty channel the scanner did not name", 1,
         [](MemoryImage &sent, MemoryImage &back) {
             // A sent "Empty" is shown as "0000.0000" in the expected entry. A read-back with no
             // frequency at all counts as a difference.
             sent.at(0, 21, Frequency) = QStringLiteral("Empty");
             back.at(0, 21, Frequency) = QString();
         },
         {{"frequency", "0000.0000", ""}}},
        {"a flag with a blank went out as off", 1,
         [](MemoryImage &sent, MemoryImage &) { sent.at(0, 21, Lockout) = QStringLiteral(" 1"); }, {}},
        {"a BC250D holds a delay as on and keeps its R flag in auxFlag", 0,
         [](MemoryImage &, MemoryImage &back) {
             // With family 0, delay 3 against 2 is not reported, since any delay is held as on.
             // The record entry shows sent "0" and read-back "1", which are the AuxFlag values, so
             // the record bit is taken from AuxFlag.
             back.at(0, 21, DelayTime) = QStringLiteral("2");
             back.at(0, 21, Record) = QStringLiteral("0");
             back.at(0, 21, AuxFlag) = QStringLiteral("1");
         },
         {{"record", "0", "1"}}},
        {"every field that differs, in the report's order", 1,
         [](MemoryImage &, MemoryImage &back) {
             // The edits run in a scrambled order, but the expected list follows the report's
             // fixed order. A PL/DPL of "013" still differs from "12", and the tag entry quotes
             // the full sent tag, not its cut form.
             back.at(0, 21, PlDpl) = QStringLiteral("013");
             back.at(0, 21, Tag) = QStringLiteral("Fire  Main  dis");
             back.at(0, 21, Field::Step) = QStringLiteral("3");
             back.at(0, 21, Mode) = QStringLiteral("2");
             back.at(0, 21, DelayTime) = QStringLiteral("2");
             back.at(0, 21, Beep) = QStringLiteral("0");
             back.at(0, 21, Record) = QStringLiteral("0");
             // An empty read-back value is reported as "" against the sent "1".
             back.at(0, 21, Attenuator) = QString();
             back.at(0, 21, Lockout) = QStringLiteral("1");
             back.at(0, 21, Trunk) = QStringLiteral("1");
         },
         {{"trunk", "0", "1"},
          {"lockout", "0", "1"},
          {"attenuator", "1", ""},
          {"record", "1", "0"},
          {"beep", "1", "0"},
          {"delay", "3", "2"},
          {"mode", "3", "2"},
          {"step", "4", "3"},
          {"tag", "Fire \"Main\" dispatch north", "Fire  Main  dis"},
          {"PL/DPL", "12", "013"}}},
    };
    // Both images are built fresh for each row, so one row's edit cannot leak into the next row.
    for (const Case &c : cases) {
        auto sent = std::make_unique<MemoryImage>();
        auto back = std::make_unique<MemoryImage>();
        fillSent(*sent);
        fillReadBack(*back);
        // The edit runs after both fills, so it overrides the base values.
        c.edit(*sent, *back);
        // The row's description is streamed into the failure message, so a failure names its row.
        EXPECT_EQ(ChannelVerifier::differences(*sent, *back, 21, c.family), c.expected) << c.what;
    }
}

// The channels are written, then each is read back with the read's own exchanges; tags the
// scanner keeps in its own way (cut to 16 characters, quotes as blanks, a line end as a blank,
// no trailing blanks) are no difference.
TEST(ChannelVerifier, ReadsTheChannelsBackAndTakesTagsAsTheScannerKeepsThem)
{
    LinkFixture f;
    f.data.settings.expert = 1;
    MemoryImage &im = f.data.image;
    // These three tags cover quotes plus cutting, trailing blanks, and a CR LF line end.
    const std::pair<int, const char *> channels[] = {
        {31, "Fire \"Main\" dispatch north"}, {32, "Trailing   "}, {33, "Two\r\nlines"}};
    for (const auto &[ch, tag] : channels) {
        im.at(0, ch, Frequency) = QStringLiteral("0460.1250");
        im.at(0, ch, Tag) = QString::fromLatin1(tag);
        // Every flag is set to off, so the expected writes below send LOF, ATF and ARF.
        for (int field : {Trunk, Record, AuxFlag, Lockout, Attenuator, Beep})
            im.at(0, ch, field) = QStringLiteral("0");
        im.at(0, ch, DelayTime) = QStringLiteral("3");
        im.at(0, ch, PlDpl) = QStringLiteral("12");
        im.at(0, ch, Mode) = QStringLiteral("3");
        im.at(0, ch, Field::Step) = QStringLiteral("4");
    }
    im.at(0, 34, Frequency) = QStringLiteral("0"); // cleared on the scanner, read back as empty
    // The simulator holds older contents on channel 34, so clearing it must actually send the
    // empty PM.
    f.sim->setChannel(34, simChannel(1554750, "Old", 0, 3));
    TransferRequest r;
    // This range runs from 31 to 34 inclusive, and verify asks for the read-back pass after the
    // writes.
    r.option = RangeOption::ChannelRange;
    r.start = QStringLiteral("31");
    r.end = QStringLiteral("34");
    r.verify = true;
    ASSERT_EQ(f.job.send(r), Outcome::Done);

    // This is each channel's write sequence. The frequency 0460.1250 goes out as the digits
    // 04601250, and PM is sent both before and after the step.
    auto writes = [](const char *n, const char *tag) {
        const QByteArray pm = QByteArray("PM") + n + " 04601250";
        // The tag goes out as the image holds it, except that the CR LF of channel 33 goes out as
        // two blanks.
        return QByteArrayList{pm, "ST 25K", pm, "LOF", "ATF", "ARF", "DLN +4", QByteArray("BAF C ") + n,
                              QByteArray("TA C ") + n + ' ' + tag, "RM NFM", "CS012"};
    };
    // This is the read's own exchange for one channel, used unchanged for verification.
    auto readBack = [](const char *n) {
        return QByteArrayList{QByteArray("MA") + n, "RM", "DL", QByteArray("BA C ") + n, "ST",
                              QByteArray("TA C ") + n, "CS"};
    };
    // Every write, including the clear of 34, comes before any read-back. The cleared channel is
    // read back with MA and CS only.
    const QByteArrayList expected = QByteArrayList{"KEY07", "KEY07"} + writes("031", "Fire \"Main\" dispatch north") +
                                    writes("032", "Trailing   ") + writes("033", "Two  lines") +
                                    QByteArrayList{"PM034 00000000"} + readBack("031") + readBack("032") +
                                    readBack("033") + QByteArrayList{"MA034", "CS"};
    EXPECT_EQ(f.commandsAfterDetection(), expected);
    // The simulator keeps the first 16 characters with their quotes, while the verifier compares
    // against the blanked form and finds no difference.
    EXPECT_EQ(f.sim->channel(31).tag, "Fire \"Main\" disp");
    EXPECT_TRUE(f.data.report.failureLines().isEmpty()) << f.data.report.lines().join('\n').toStdString();
    // The cleared channel 34 counts among the four verified channels.
    EXPECT_EQ(f.data.report.verified(), 4);
    EXPECT_EQ(f.data.report.verifiedText(), "Verified: 4 channels match");
    EXPECT_EQ(f.data.report.summary(), "Send: 4 channels went through.");
    EXPECT_TRUE(f.ui.statuses.contains("Verifying"));
}

} // namespace
} // namespace korvel::test::channelverifier_test
