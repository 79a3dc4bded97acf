// The simulator's command set: what each command answers, and that everything the program
// writes is read back unchanged under the program's read rules (readrules.h).

#include "readrules.h"
#include "simtesttools.h"

#include "sim/scannersimulator.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Every model name the tests loop over; the identification test also checks each SI reply against
// all the other names.
const char *const Models[] = {"BC250D", "BC296D", "BC785D", "BC796D", "UBC3300"};

// m starts as BC250D, and that stays the result unless modelFromName writes another model into it.
Model modelOf(const char *name)
{
    Model m = Model::BC250D;
    modelFromName(QString::fromLatin1(name), &m);
    return m;
}

// The tests treat family 0 as the BC250D family (delay on or off only) and family 1 as the one
// whose R marker is the record flag.
int familyOf(Model m)
{
    return ModelFlags::fromModel(m).family();
}

// One channel as the program sends it (field codes of the memory image).
struct ChannelCase
{
    // delay, mode and step index the arrays in sendSequence; plDpl below 150 is a plain code, and
    // 150 and up is a lock-out code.
    const char *model;
    int channel;
    const char *frequency; // NNNN.NNNN
    bool trunk, lockout, attenuator, rFlag;
    int delay, mode, step;
    bool beep;
    const char *tag;
    int plDpl;
};

// The commands of the program's per-channel send sequence, in its order.
QVector<QByteArray> sendSequence(const ChannelCase &c)
{
    // A step code is its index here: 7 is AUTO, 8 is 6.25K and 9 is 20K.
    static const char *steps[] = {"5K", "7.5K", "10K", "12.5K", "25K", "50K", "100K", "AUTO", "6.25K", "20K"};
    // Delay 0 is off (DLF), and 1 to 7 are DLN with an offset.
    static const char *delays[] = {"DLF",    "DLN +1", "DLN +2", "DLN +4",
                                   "DLN +-", "DLN -2", "DLN -5", "DLN -10"};
    static const char *modes[] = {"FM", "WFM", "AM", "NFM"};
    // Channel numbers go modulo 1000 into three digits, so channel 1000 is sent as "000".
    const QByteArray n = nnn(c.channel);
    const QByteArray f(c.frequency);
    // The frequency loses its point: channel 1 at "0162.5500" without trunk gives "PM001
    // 01625500", and with trunk "PM001T01625500".
    const QByteArray pm = "PM" + n + (c.trunk ? "T" : " ") + f.left(4) + f.mid(5, 4);
    // Worked codes: 12 gives "CS012"; 150 gives "CS001L" (150 - 149); 291 gives "CS142L".
    const QByteArray cs = c.plDpl < 150
                              ? "CS" + QByteArray::number(c.plDpl).rightJustified(3, '0')
                              : "CS" + QByteArray::number(c.plDpl - 149).rightJustified(3, '0') + 'L';
    // PM selects the channel before ST and again after it. Every later command acts on the
    // selected channel, as the refused-frequency test shows.
    return {pm,
            QByteArray("ST ") + steps[c.step],
            pm,
            c.lockout ? "LON" : "LOF",
            c.attenuator ? "ATN" : "ATF",
            c.rFlag ? "ARN" : "ARF",
            delays[c.delay],
            (c.beep ? "BAN C " : "BAF C ") + n,
            "TA C " + n + ' ' + c.tag,
            QByteArray("RM ") + modes[c.mode],
            cs};
}

// Flags are compared as the image's text codes "1" and "0".
QString bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Every field form, written with the program's send sequence and read with its read sequence.
TEST(SimulatorCommands, ChannelWrittenIsReadBackUnderTheReadRules)
{
    // clang-format off
    const ChannelCase cases[] = {
        // model      ch    frequency    trunk  lo     att    R      dly mode step beep   tag                 pl
        {"BC785D", 1, "0162.5500", false, true, false, true, 1, 1, 2, true, "NOAA 7", 12},
        {"BC785D", 1000, "0851.0125", true, false, true, false, 7, 3, 6, false, "", 150},
        {"BC785D", 10, "0118.1000", false, false, false, false, 2, 2, 4, false, "Tower", 0},
        {"BC785D", 11, "0453.2500", false, true, true, true, 3, 0, 1, true, "Ops", 1},
        {"BC785D", 12, "0025.0000", true, false, false, false, 0, 0, 0, false, " ", 38},
        {"BC796D", 555, "1300.0000", false, false, false, true, 4, 2, 8, true, "ABCDEFGHIJKLMNOP", 291},
        {"BC796D", 100, "0155.4750", false, true, false, false, 5, 0, 5, false, "Say \"hi\"", 39},
        {"BC796D", 101, "0155.4800", false, false, true, true, 6, 1, 3, true, "x", 142},
        {"BC250D", 1, "0154.2800", false, false, false, true, 2, 0, 0, true, "Fire", 142},
        {"BC250D", 999, "0460.1250", true, false, true, false, 7, 3, 3, false, "PD", 38},
        {"BC250D", 998, "0460.1500", false, true, false, false, 0, 1, 2, true, "", 187},
        {"BC296D", 250, "0866.0125", true, false, false, false, 0, 0, 8, false, "Trunk", 0},
        {"BC296D", 251, "0121.5000", false, false, true, true, 1, 2, 6, true, "Guard", 188},
        {"UBC3300", 1000, "0162.4000", false, true, true, false, 3, 0, 9, true, "WX1", 200},
        {"UBC3300", 2, "0440.0062", false, false, false, true, 0, 3, 1, false, "UHF", 75},
    };
    // clang-format on
    for (const ChannelCase &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 channel %2").arg(QLatin1String(c.model)).arg(c.channel).toStdString());
        const Model model = modelOf(c.model);
        const int family = familyOf(model);
        ScannerSimulator sim(model);
        SimDriver d(sim);
        // A PM reply is the channel's record line, starting with "C" and three digits and then "
        // F"; every other write must answer OK.
        for (const QByteArray &cmd : sendSequence(c)) {
            const QByteArray reply = d.ask(cmd);
            if (cmd.startsWith("PM"))
                EXPECT_TRUE(reply.startsWith("C" + nnn(c.channel) + " F"))
                    << cmd.constData() << " -> " << reply.constData();
            else
                EXPECT_EQ(reply, QByteArray("OK\r")) << cmd.constData();
        }

        ReadChannel r;
        // Every field starts as "?", because each read function leaves a field untouched when its
        // marker is missing, so a field that is never read fails its comparison.
        r.frequency = r.trunk = r.record = r.lockout = r.attenuator = r.auxFlag = QStringLiteral("?");
        r.mode = r.delay = r.beep = r.step = r.tag = r.plDpl = QStringLiteral("?");
        // The read sequence queries each field in turn and parses it with the read rules, not with
        // the simulator's own code.
        readRecordLine(d.ask("MA" + nnn(c.channel)), c.channel, family, r);
        readMode(d.ask("RM"), r);
        readDelay(d.ask("DL"), r);
        readBeep(d.ask("BA C " + nnn(c.channel)), r);
        readStep(d.ask("ST"), r);
        readTag(d.ask("TA C " + nnn(c.channel)), c.channel, r);
        readPlDpl(d.ask("CS"), r);

        // The BC250D family knows delay off and on (code 2) only.
        const int delay = family == 0 && c.delay != 0 ? 2 : c.delay;
        EXPECT_EQ(r.frequency, QLatin1String(c.frequency));
        EXPECT_EQ(r.trunk, bit(c.trunk));
        EXPECT_EQ(r.lockout, bit(c.lockout));
        EXPECT_EQ(r.attenuator, bit(c.attenuator));
        // In family 1 the R marker fills record and auxFlag keeps its "?". In the other families R
        // fills auxFlag, and the D marker fills record as delay on or off.
        if (family == 1) {
            EXPECT_EQ(r.record, bit(c.rFlag));
            EXPECT_EQ(r.auxFlag, QLatin1String("?"));
        } else {
            EXPECT_EQ(r.auxFlag, bit(c.rFlag));
            EXPECT_EQ(r.record, bit(delay != 0)); // the D marker: delay on
        }
        EXPECT_EQ(r.delay, QString::number(delay));
        EXPECT_EQ(r.mode, QString::number(c.mode));
        EXPECT_EQ(r.step, QString::number(c.step));
        EXPECT_EQ(r.beep, bit(c.beep));
        // The read rules turn quotes into blanks: the tag Say "hi" reads as Say  hi with blanks
        // where the quotes were.
        EXPECT_EQ(r.tag, QString::fromLatin1(c.tag).replace(QLatin1Char('"'), QLatin1Char(' ')));
        // For example, 291 was sent as "CS142L" and reads as 142 + 149.
        EXPECT_EQ(r.plDpl, QString::number(c.plDpl));
    }
}

TEST(SimulatorCommands, IdentificationNamesTheModelAndNoOther)
{
    for (const char *name : Models) {
        SCOPED_TRACE(name);
        ScannerSimulator sim(modelOf(name));
        SimDriver d(sim);
        const QByteArray si = d.ask("SI");
        // The reply must end in CR and name the model, and no other name from Models may appear in
        // it.
        EXPECT_TRUE(si.endsWith('\r'));
        EXPECT_TRUE(si.contains(name));
        // Model detection searches for every name; only the right one may be found (UBC3300
        // holds no other name either).
        for (const char *other : Models)
            if (qstrcmp(other, name) != 0) {
                EXPECT_FALSE(si.contains(other)) << other;
            }
        // Only the "VR " start of the version reply is checked, not its text.
        EXPECT_TRUE(d.ask("VR").startsWith("VR "));
    }
}

TEST(SimulatorCommands, RepliesToEachCommandForm)
{
    struct Case
    {
        const char *model;
        QVector<QByteArray> setup;
        QByteArray command;
        QByteArray reply;
    };
    // Worked forms: "DLN -5" sets the D marker of channel 7 to N. PM with zero frequency clears
    // the tag and the subtone too. "PC J1000" and "PC J000" both read "PC J000". The BC250D
    // answers any delay as "DLN+2". "PC C0201" reads "PC C201", and bank B's priority starts at
    // 101. "CB JA" reads back as "CB AJ".
    const Case cases[] = {
        // wake-up, keys and channel selection
        {"BC785D", {}, "IDF", "OK"},
        {"BC785D", {}, "CDF", "OK"},
        {"BC785D", {}, "QUF", "OK"},
        {"BC785D", {}, "KEY00", "OK"},
        {"BC785D", {}, "KEY16", "OK"},
        {"BC785D", {}, "KEY09H", "OK"},
        {"BC250D", {}, "KEY02 10", "OK"},
        {"BC785D", {}, "MA000", "C000 F00000000 TF DF LF AF RF NF"},
        {"BC785D", {"PM007T08510125", "ARN", "ATN"}, "MA007", "C007 F08510125 TN DF LF AN RN NN"},
        {"BC785D", {"PM007 08510125", "DLN -5", "LON"}, "MA007", "C007 F08510125 TF DN LN AF RF NF"},
        // a cleared channel forgets everything
        {"BC785D",
         {"PM003 01625500", "TA C 003 Old", "CS012", "PM003 00000000"},
         "MA003",
         "C003 F00000000 TF DF LF AF RF NF"},
        {"BC785D", {"PM003 01625500", "TA C 003 Old", "CS012", "PM003 00000000"}, "CS", "CS000"},
        {"BC785D", {"PM003 01625500", "TA C 003 Old", "PM003 00000000"}, "TA C 003", "TA C 003 "},
        // channel 1000 is "000" in every channel command
        {"BC796D", {"BAN C 000"}, "BA C 000", "BAN C 000"},
        {"BC796D", {"TA C 000 Last one"}, "TA C 000", "TA C 000 Last one"},
        {"BC796D", {"PC J1000"}, "PC J", "PC J000"},
        {"BC796D", {"PC J000"}, "PC J", "PC J000"},
        // tags and names are cut to 16 characters
        {"BC785D", {"TA C 001 12345678901234567890"}, "TA C 001", "TA C 001 1234567890123456"},
        {"BC785D", {"TA B C Fire and Rescue County"}, "TA B C", "TA B C Fire and Rescue "},
        {"BC785D", {}, "TA B J", "TA B J "},
        // step forms
        {"BC785D", {"ST AUTO"}, "ST", "ST AUTO"},
        {"BC785D", {"ST 100K"}, "ST", "ST 100K"},
        {"BC785D", {"ST 10K"}, "ST", "ST 10K"},
        // lock-out subtones
        {"BC785D", {"CS001L"}, "CS", "CS001L"},
        {"BC785D", {"CS142L"}, "CS", "CS142L"},
        // delays per family
        // (the reply carries the code right after "DLN", where the read offsets look)
        {"BC250D", {"DLN -10"}, "DL", "DLN+2"},
        {"BC250D", {"DLN"}, "DL", "DLN+2"},
        {"BC796D", {"DLN +-"}, "DL", "DLN+-"},
        {"BC785D", {"DLN -10"}, "DL", "DLN-10"},
        // priority channels: absolute numbers, three digits
        {"BC785D", {"PC A5"}, "PC A", "PC A005"},
        {"BC785D", {"PC C0201"}, "PC C", "PC C201"},
        {"BC785D", {}, "PC B", "PC B101"},
        // scan and search banks
        {"BC785D", {"SB ACE"}, "SB", "SB ACE"},
        {"BC785D", {"SB ACE", "SB "}, "SB", "SB "},
        {"BC785D", {"CB JA"}, "CB", "CB AJ"},
        {"BC785D", {"TBN A"}, "TBNB", "OK"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QByteArray(c.model) + ": " + c.command).toStdString());
        ScannerSimulator sim(modelOf(c.model));
        SimDriver d(sim);
        // Setup commands only need to be accepted; their exact replies are not checked here.
        for (const QByteArray &s : c.setup)
            EXPECT_NE(d.ask(s), QByteArray("ERR\r")) << s.constData();
        // The expected text omits the CR, which is appended for the comparison.
        EXPECT_EQ(d.ask(c.command), c.reply + '\r');
    }
}

TEST(SimulatorCommands, UnknownOrMalformedCommandsGetErr)
{
    // The cases cover lower case, wrong digit counts, frequencies below or just above coverage (10
    // MHz, 1300.0001 MHz), steps that a model lacks (6.25K on the BC785D, 20K on the BC296D),
    // subtones 143 and "000L", bank letter K and unknown keys.
    struct Case
    {
        const char *model;
        QByteArray command;
    };
    // clang-format off
    const Case cases[] = {
        {"BC785D", "XX"},           {"BC785D", "ma001"},          {"BC785D", "MA1"},
        {"BC785D", "MA0011"},       {"BC785D", "MA"},             {"BC785D", "PM001X01625500"},
        {"BC785D", "PM001 0162550"}, {"BC785D", "PM001 00100000"}, {"BC785D", "PM001 13000001"},
        {"BC785D", "RM XFM"},       {"BC785D", "ST 6.25K"},       {"BC296D", "ST 20K"},
        {"BC785D", "ST 15K"},       {"BC785D", "DLN +3"},         {"BC785D", "DLN"},
        {"BC785D", "BA C 12"},      {"BC785D", "BAX C 001"},      {"BC785D", "TA B K"},
        {"BC785D", "TA C 00A x"},   {"BC785D", "TB K"},           {"BC785D", "TBX"},
        {"BC785D", "TR A 4"},       {"BC785D", "TR A 5 1 2 3 4"}, {"BC785D", "TR A 4 08510000 0125 012 4"},
        {"BC785D", "TR A 7 08510000 0125 012 1"}, {"BC785D", "TR A 5"}, {"BC785D", "KEY17"},
        {"BC785D", "KEY01H"},       {"BC785D", "KEY02 11"},       {"BC785D", "CS1234"},
        {"BC785D", "CS143"},        {"BC785D", "CS000L"},         {"BC785D", "CS12"},
        {"BC785D", "PC B5"},        {"BC785D", "PC A101"},        {"BC785D", "PC K"},
        {"BC785D", "SB AK"},        {"BC785D", "SBA"},            {"BC785D", "TBN K"},
        {"BC785D", "LO"},           {"UBC3300", "FOO BAR"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Each case gets a fresh simulator, so no earlier command affects whether this one is
        // refused.
        ScannerSimulator sim(modelOf(c.model));
        SimDriver d(sim);
        EXPECT_EQ(d.ask(c.command), QByteArray("ERR\r")) << c.model << ": " << c.command.constData();
    }
}

TEST(SimulatorCommands, RejectedWritesChangeNothing)
{
    ScannerSimulator sim(Model::BC785D);
    SimDriver d(sim);
    // PM010 selects channel 10, and the reply shows its record with all flags off.
    ASSERT_EQ(d.ask("PM010 01625500"), QByteArray("C010 F01625500 TF DF LF AF RF NF\r"));
    const SimChannel before = sim.channel(10);
    for (const QByteArray &bad : {QByteArray("PM010 00100000"), QByteArray("ST 6.25K"), QByteArray("CS143"),
                                  QByteArray("RM USB"), QByteArray("DLN +3"), QByteArray("PC A101")})
        EXPECT_EQ(d.ask(bad), QByteArray("ERR\r")) << bad.constData();
    // After six refused writes, channel 10 compares equal to the copy taken before them, and bank
    // A's priority is still its starting value 1 (A101 lies outside bank A's channels).
    EXPECT_EQ(sim.channel(10), before);
    EXPECT_EQ(sim.priorityChannel(0), 1);
}

// A refused frequency leaves the selection where it was: field writes that follow it land on the
// channel selected before (the program must not send them; the link tests prove it does not).
TEST(SimulatorCommands, FieldWritesAfterARefusedFrequencyLandOnTheChannelSelectedBefore)
{
    ScannerSimulator sim(Model::BC785D);
    SimDriver d(sim);
    ASSERT_EQ(d.ask("PM010 01625500"), QByteArray("C010 F01625500 TF DF LF AF RF NF\r"));
    // Neither 10 MHz nor 1300.0001 MHz with trunk is accepted, and after each refusal channel 10
    // stays selected.
    for (const QByteArray &bad : {QByteArray("PM011 00100000"), QByteArray("PM011T13000001")}) {
        EXPECT_EQ(d.ask(bad), QByteArray("ERR\r")) << bad.constData();
        EXPECT_EQ(sim.selectedChannel(), 10);
    }
    // LON therefore locks out channel 10, while channel 11 stays equal to a default SimChannel.
    EXPECT_EQ(d.ask("LON"), QByteArray("OK\r"));
    EXPECT_TRUE(sim.channel(10).lockout);
    EXPECT_EQ(sim.channel(11), SimChannel());
}

// Every trunk type, set by the short or the long "TR" form, reads back by its "TB" prefix.
TEST(SimulatorCommands, TrunkTypesReadBackByPrefix)
{
    struct Case
    {
        QByteArray command;
        const char *code;
    };
    // The digit after the bank letter is the type, and the read code can differ from it: type 9
    // reads as "8", type 8 as "9", and type 0 as "0". The long forms also carry a base frequency,
    // step, offset and block.
    const Case cases[] = {
        {"TR A 2", "1"},
        {"TR B 1", "2"},
        {"TR C 3", "3"},
        {"TR D 4 04060000 0125 380 2", "4"},
        {"TR E 5 01380000 0050 000 3", "5"},
        {"TR F 6", "6"},
        {"TR G 7", "7"},
        {"TR H 9", "8"},
        {"TR I 8", "9"},
        {"TR J 0", "0"},
    };
    for (const char *name : Models) {
        ScannerSimulator sim(modelOf(name));
        SimDriver d(sim);
        for (const Case &c : cases) {
            ASSERT_EQ(d.ask(c.command), QByteArray("OK\r")) << c.command.constData();
            // In "TR X ..." the bank letter is at index 3.
            const char bank = c.command[3];
            const QByteArray reply = d.ask(QByteArray("TB ") + bank);
            EXPECT_TRUE(reply.startsWith(QByteArray("TB ") + bank + ' ')) << reply.constData();
            // The type text after "TB b " (5 characters) must fit in 16 characters, the length
            // readTrunkType looks at.
            EXPECT_LE(stripCr(reply).size() - 5, 16);
            EXPECT_EQ(readTrunkType(reply, bank), QLatin1String(c.code))
                << name << " " << c.command.constData();
        }
        // Bank index 3 holds the band plan sent by "TR D 4 04060000 0125 380 2", with each field
        // as sent and the block as a number.
        const SimBandPlan plan = sim.bandPlan(3);
        EXPECT_EQ(plan.base, QByteArray("04060000"));
        EXPECT_EQ(plan.step, QByteArray("0125"));
        EXPECT_EQ(plan.offset, QByteArray("380"));
        EXPECT_EQ(plan.block, 2);
    }
}

TEST(SimulatorCommands, BankNamesAndPrioritiesReadBack)
{
    ScannerSimulator sim(Model::BC296D);
    SimDriver d(sim);
    for (int b = 0; b < 10; ++b) {
        const char letter = char('A' + b);
        const QByteArray name = "Bank " + QByteArray::number(b) + " name";
        ASSERT_EQ(d.ask(QByteArray("TA B ") + letter + ' ' + name), QByteArray("OK\r"));
        // For example, bank A gets 100, bank B 199 and bank C 298.
        const int prio = b * 100 + 100 - b; // the last channels, bank J's being 1000
        ASSERT_EQ(d.ask(QByteArray("PC ") + letter + QByteArray::number(prio)), QByteArray("OK\r"));
    }
    for (int b = 0; b < 10; ++b) {
        const char letter = char('A' + b);
        const QByteArray marker = QByteArray("TA B ") + letter + ' ';
        // Trimming drops the marker's trailing blank to form the query "TA B A", while the reply
        // must begin with the full marker.
        const QByteArray reply = d.ask(marker.trimmed());
        ASSERT_TRUE(reply.startsWith(marker));
        EXPECT_EQ(stripCr(reply.mid(marker.size())), "Bank " + QByteArray::number(b) + " name");
        const int prio = b * 100 + 100 - b;
        // readPriority takes only the three digits after "PC b", hence the comparison with prio %
        // 1000; priorityChannel holds the number as set.
        EXPECT_EQ(readPriority(d.ask(QByteArray("PC ") + letter)), prio % 1000);
        EXPECT_EQ(sim.priorityChannel(b), prio);
    }
}
