/*
 * Feeds recorded scanner display replies and single status replies to the decoder functions and
 * checks the PanelState fields they fill in. decodeDisplay takes an LCD reply that lcdReply builds
 * from four text lines and four attribute lines, and returns a flag that is true for scanning and
 * moving searches among these cases. decodeReply updates one state from a single reply chosen by
 * its Reply kind, and several results depend on fields set before the call. replyComplete decides
 * whether buffered bytes form a whole reply, and lookupIdTag finds a talk-group tag in a
 * MemoryImage.
 */
#include "panelfixture.h"

#include "core/memoryimage.h"
#include "panel/displaydecoder.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// One recorded display and everything decoded from it. text and attr are the four LCD lines and
// their attribute strings, where '#' marks a blinking cell and sixteen '*' an inverse line.
struct DisplayCase
{
    const char *name;
    std::array<QByteArray, 4> text;
    std::array<QByteArray, 4> attr;
    bool fast;
    const char *line1;
    const char *line2;
    const char *frequency;
    const char *channel;
    int bank;
    bool idShown;
    bool idValid;
    const char *id;
    const char *listLocation;
    int subtoneKind;
    const char *subtone;
    const char *trunkType;
    bool lockout;
};

} // namespace

TEST(DisplayDecoder, RecordedDisplays)
{
    const DisplayCase cases[] = {
        {"scanning, bank 3 blinking",
         {"SCAN", "   SCANNING", "Bank  123-------", ""},
         {"", "", "        #", ""},
         true, "SCAN            ", "SCANNING", "", "    ", 3, false, false, "", "", 0, "", "", false},
        {"hold on a channel",
         {"BANK 1   C0012  ", "0155.0150 NFM", "County Dispatch", "Police"},
         {},
         false, "BANK 1   C0012  ", "0155.0150 NFM   ", "0155.0150", "0012", 0, false, false, "", "", 0, "", "",
         false},
        {"lock-out line 1 grows to 18 cells",
         {"BANK 2   C0105Lo", "0154.2800 FM", "Fire", ""},
         {},
         false, "BANK 2   C0105 L/O", "0154.2800 FM    ", "0154.2800", "0105", 0, false, false, "", "", 0, "", "",
         true},
        {"limit search moving",
         {"LIMIT SEARCH", "0151.2375 FM", "Range 1", ""},
         {"", "", "      #", ""},
         true, "LIMIT SEARCH    ", "0151.2375 FM    ", "0151.2375", "CH  ", 1, false, false, "", "", 0, "", "",
         false},
        {"limit search stopped",
         {"SRCH  RANGE 1", "0152.0000 FM", "Range 1", ""},
         {"", "", "      #", ""},
         false, "SRCH  RANGE 1   ", "0152.0000 FM    ", "0152.0000", "E 1 ", 1, false, false, "", "", 0, "", "",
         false},
        {"range without blinking takes the number",
         {"SRCH  RANGE 7", "0152.0000 FM", "Range 7", ""},
         {},
         false, "SRCH  RANGE 7   ", "0152.0000 FM    ", "0152.0000", "E 7 ", 7, false, false, "", "", 0, "", "",
         false},
        {"service search",
         {"AIR BAND", "0121.5000 AM", "SERVICE SEARCH", ""},
         {},
         true, "AIR BAND        ", "0121.5000 AM    ", "0121.5000", "    ", 0, false, false, "", "", 0, "", "",
         false},
        {"trunk ID scan idle",
         {"ID SCAN", "   SCANNING", "Bank  ----5-----", ""},
         {"", "", "          #", ""},
         true, "ID SCAN         ", "SCANNING", "", "    ", 5, true, false, "", "", 0, "", "", false},
        {"Motorola ID in a list",
         {" M2-5 02416", "0856.2375 FM", "Fire Dispatch", "Metro"},
         {},
         false, " M2-5 02416     ", "0856.2375 FM    ", "0856.2375", "6   ", 0, true, true, "02416 ", "2-5", 0,
         "", "", false},
        {"Motorola ID placeholder",
         {" M2-5 ------", "0856.2375 FM", "", ""},
         {},
         false, " M2-5 ------    ", "0856.2375 FM    ", "0856.2375", "--  ", 0, true, false, "------", "2-5", 0, "",
         "", false},
        {"EDACS ID search",
         {"E ID:01-123", "0866.0125 FM", "", ""},
         {},
         false, "E ID:01-123     ", "0866.0125 FM    ", "0866.0125", "3   ", 0, true, true, "01-123", "", 0, "", "",
         false},
        {"EDACS ID search without an ID",
         {"E ID:-----", "0866.0125 FM", "", ""},
         {},
         false, "E ID:-----      ", "0866.0125 FM    ", "0866.0125", "    ", 0, true, false, "----- ", "", 0, "", "",
         false},
        {"LTR ID",
         {"L ID:10-1-123", "0453.1000 FM", "", ""},
         {},
         false, "L ID:10-1-123   ", "0453.1000 FM    ", "0453.1000", "123 ", 0, true, true, "10-1-123", "", 0, "",
         "", false},
        {"CTCSS tone detected",
         {"BANK 1   C0001", "0155.4750 FM", "  CTCSS 103.5", "Police"},
         {"", "", "  ##### #####", ""},
         false, "BANK 1   C0001  ", "0155.4750 FM    ", "0155.4750", "0001", 0, false, false, "", "", 1, "103.5", "",
         false},
        {"four-character CTCSS tone",
         {"BANK 1   C0001", "0155.4750 FM", "  CTCSS 67.0", "Police"},
         {"", "", "  ##### ####", ""},
         false, "BANK 1   C0001  ", "0155.4750 FM    ", "0155.4750", "0001", 0, false, false, "", "", 1, "67.0", "",
         false},
        {"searching subtone",
         {"BANK 1   C0001", "0155.4750 FM", " CTCSS  --.-", "Police"},
         {},
         false, "BANK 1   C0001  ", "0155.4750 FM    ", "0155.4750", "0001", 0, false, false, "", "", 3, "--.- ", "",
         false},
        {"DCS code detected",
         {"BANK 2   C0101", "0154.2800 FM", "  DCS   023", "Fire"},
         {"", "", "  ###   ###", ""},
         false, "BANK 2   C0101  ", "0154.2800 FM    ", "0154.2800", "0101", 0, false, false, "", "", 2, "023", "",
         false},
        {"menu",
         {"MENU", "Select Item", "", ""},
         {},
         false, "MENU            ", "Select Item     ", "", "    ", 0, false, false, "", "", 0, "", "", false},
    };
    for (const DisplayCase &c : cases) {
        SCOPED_TRACE(c.name);
        PanelState s;
        // Each case starts from a fresh PanelState, so nothing carries over between displays.
        const bool fast = decodeDisplay(lcdReply(c.text, c.attr), s);
        EXPECT_EQ(fast, c.fast);
        EXPECT_EQ(s.lines[0].text, QString::fromLatin1(c.line1));
        EXPECT_EQ(s.lines[1].text, QString::fromLatin1(c.line2));
        EXPECT_EQ(s.frequency, QString::fromLatin1(c.frequency));
        EXPECT_EQ(s.channel, QString::fromLatin1(c.channel));
        // The bank comes from the blinking cell on the Bank line: in "Bank  123-------" the '#' at
        // index 8 sits on '3', giving 3. Without blinking, "RANGE 7" supplies 7 from its number.
        EXPECT_EQ(s.currentBank, c.bank);
        EXPECT_EQ(s.idShown, c.idShown);
        EXPECT_EQ(s.idValid, c.idValid);
        EXPECT_EQ(s.talkGroupId, QString::fromLatin1(c.id));
        EXPECT_EQ(s.idListLocation, QString::fromLatin1(c.listLocation));
        EXPECT_EQ(s.subtoneKind, c.subtoneKind);
        EXPECT_EQ(s.subtoneText, QString::fromLatin1(c.subtone));
        EXPECT_EQ(s.trunkTypeText, QString::fromLatin1(c.trunkType));
        EXPECT_EQ(s.lockout, c.lockout);
    }
}

TEST(DisplayDecoder, AttributesInverseBlinkMuteAndCut)
{
    PanelState s;
    // Leading noise before LCD1 is cut away; only sixteen "*" make a line inverse.
    QByteArray reply = "OK\r" + lcdReply({"SYSTEM OPTION  1", "DIMMER", "", "MUTE ON"},
                                         {"****************", "*", "  #", ""});
    decodeDisplay(reply, s);
    EXPECT_TRUE(s.lines[0].inverse());
    EXPECT_FALSE(s.lines[1].inverse());
    EXPECT_FALSE(s.lines[0].blinking(2));
    EXPECT_TRUE(s.lines[2].blinking(2));
    EXPECT_FALSE(s.lines[2].blinking(1));
    EXPECT_TRUE(s.mute);
    EXPECT_TRUE(s.systemOptionHelp);

    // A reply is complete only with its CR, and the display only with LCD4 in it.
    EXPECT_FALSE(replyComplete(ReplyLcd, reply.left(100) + '\r'));
    EXPECT_TRUE(replyComplete(ReplyLcd, reply));
    // MD0 without its CR is incomplete.
    EXPECT_FALSE(replyComplete(ReplyMd, "MD0"));
    EXPECT_TRUE(replyComplete(ReplyMd, "MD01\r"));
}

TEST(DisplayDecoder, StatusRepliesAndTexts)
{
    PanelState s;
    s.channel = QStringLiteral("0105");
    decodeReply(ReplySt, "ST 12.5K\r", s);
    EXPECT_EQ(s.step, QStringLiteral("12.5"));
    decodeReply(ReplySg, "SG200\r", s);
    EXPECT_EQ(s.signal, 200);
    // A signal value of 200 maps to 7 meter segments.
    EXPECT_EQ(s.signalSegments(), 7);
    decodeReply(ReplyRm, "RM NFM\r", s);
    EXPECT_EQ(s.modulation, QStringLiteral("NFM"));
    decodeReply(ReplyRm, "RM WFM\r", s);
    EXPECT_EQ(s.modulation, QStringLiteral("WFM"));
    decodeReply(ReplyAt, "ATN\r", s);
    EXPECT_TRUE(s.attenuator);
    decodeReply(ReplySb, "SB ACJ\r", s);
    // SB lists scan banks by letter: A, C and J set entries 0, 2 and 9, and a letter that is
    // absent leaves its bank off.
    EXPECT_TRUE(s.scanBanks[0] && s.scanBanks[2] && s.scanBanks[9] && !s.scanBanks[1]);
    decodeReply(ReplySq, "SQ+\r", s);
    EXPECT_TRUE(s.busy);
    // ReplySq2 is a separate reply kind that decodes the same SQ text; here SQ- clears busy.
    decodeReply(ReplySq2, "SQ-\r", s);
    EXPECT_FALSE(s.busy);

    struct TextCase
    {
        const char *md;
        int kind;
        const char *trunk;
        int trunkBank;
        const char *text;
        const char *hitKind;
    };
    // The status text depends on the mode code and on subtoneKind, trunkTypeText and
    // trunkBankNumber set before each call. Kind 1 adds "subtone detected", kind 2 "DCS tone
    // detected", a trunk type names the trunk channel, and trunk bank 3 prints as "Bank:  3". MD22
    // and the NG error both give Menu mode with no hit kind.
    const TextCase texts[] = {
        {"MD00\r", 0, "", 0, "Scan Mode", "SCAN"},
        {"MD00\r", 1, "", 0, "Scan Mode - subtone detected", "SCAN"},
        {"MD01\r", 2, "", 0, "Manual Mode - DCS tone detected - Bank: 2", "VFO"},
        {"MD01\r", 0, "Motorola", 0, "Manual Mode - Motorola Trunk Channel - Bank: 2", "VFO"},
        {"MD02\r", 0, "", 0, "Limit Search", "SRC"},
        {"MD09\r", 0, "", 0, "VFO", "CONV"},
        {"MD12\r", 0, "", 3, "Trunk - Motorola ID Scan - Bank:  3", "CONV"},
        {"MD22\r", 0, "", 0, "Menu mode", ""},
        {"MD NG\r", 0, "", 0, "Menu mode", ""},
    };
    for (const TextCase &t : texts) {
        SCOPED_TRACE(t.md);
        s.subtoneKind = t.kind;
        s.trunkTypeText = QString::fromLatin1(t.trunk);
        s.trunkBankNumber = t.trunkBank;
        decodeReply(ReplyMd, t.md, s);
        EXPECT_EQ(s.statusText, QString::fromLatin1(t.text));
        EXPECT_EQ(s.hitKind, QString::fromLatin1(t.hitKind));
    }
    // A kind without a text of its own keeps the previous status line.
    s.subtoneKind = 2;
    s.statusText = QStringLiteral("before");
    decodeReply(ReplyMd, "MD02\r", s);
    EXPECT_EQ(s.statusText, QStringLiteral("before"));
}

TEST(DisplayDecoder, BusyAndTrunkBankFollowTheTalkGroupRules)
{
    PanelState s;
    s.idShown = true;
    s.idValid = false;
    s.modeCode = QStringLiteral("12");
    decodeReply(ReplySq, "SQ+\r", s);
    EXPECT_FALSE(s.busy) << "a dash placeholder ID is no traffic";
    s.idValid = true;
    decodeReply(ReplySq, "SQ+\r", s);
    EXPECT_TRUE(s.busy);
    // Under mode code 12, SQ+ counts as busy only with a valid ID; under 13 it does not count even
    // then.
    s.modeCode = QStringLiteral("13");
    decodeReply(ReplySq, "SQ+\r", s);
    EXPECT_FALSE(s.busy);

    // The letter C gives trunk bank 3, but only while an ID is shown; otherwise the number is 0.
    decodeReply(ReplyTb, "TB C\r", s);
    EXPECT_EQ(s.trunkBankNumber, 3);
    s.idShown = false;
    decodeReply(ReplyTb, "TB C\r", s);
    EXPECT_EQ(s.trunkBankNumber, 0);
}

TEST(DisplayDecoder, IdTagLookupByTrunkType)
{
    // Trunk bank n reads trunkType[n-1] and idEntries[n-1], where column 0 of an entry is the ID
    // and column 1 its tag.
    MemoryImage image;
    image.trunkType[1] = QStringLiteral("1"); // Motorola: zero-padded comparison
    image.idEntries[1][3][0] = QStringLiteral("02416");
    image.idEntries[1][3][1] = QStringLiteral("Fire Dispatch");
    // Motorola IDs compare after trimming and zero padding, so " 2416 " matches "02416".
    EXPECT_EQ(lookupIdTag(image, 2, QStringLiteral(" 2416 ")), QStringLiteral("Fire Dispatch"));
    image.trunkType[2] = QStringLiteral("6"); // EDACS: plain comparison
    image.idEntries[2][0][0] = QStringLiteral("01-123");
    image.idEntries[2][0][1] = QStringLiteral("EMS");
    EXPECT_EQ(lookupIdTag(image, 3, QStringLiteral("01-123")), QStringLiteral("EMS"));
    image.trunkType[3] = QStringLiteral("9"); // no lookup for this type
    image.idEntries[3][0][0] = QStringLiteral("01-123");
    image.idEntries[3][0][1] = QStringLiteral("X");
    // A trunk type without lookup rules yields an empty tag even when an entry matches.
    EXPECT_EQ(lookupIdTag(image, 4, QStringLiteral("01-123")), QString());
}
