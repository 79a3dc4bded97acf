// Reply rules and write forms of the command set that the transfer tests do not reach.

#include "link/protocol/scannercommands.h"

#include "core/memoryimage.h"
#include "sim/scannersimulator.h"

#include <gtest/gtest.h>

#include <map>

namespace korvel::test::scannercommands_test {
namespace {

// Every reply is read against flags that all start at 1, so the expected values show where
// detection leaves each flag. "SI BC250D" ends with all three at 0. "SI BC296D" ends with only
// x96. A doubled "SI BC796D" line still reads as one BC796D.
TEST(ScannerCommands, ModelDetection)
{
    struct Case
    {
        QByteArray reply;
        bool detected;
        int bc785d, x96, ubc33;
    };
    const ModelFlags start{1, 1, 1};
    const Case cases[] = {
        {"SI BC250D\r", true, 0, 0, 0},
        {"SI BC296D\r", true, 0, 1, 0},
        {"SI BC785D\r", true, 1, 0, 0},
        {"SI BC796D\rSI BC796D\r", true, 1, 1, 0},
        {"SI UBC3300 BC785D\r", true, 0, 1, 1}, // UBC3300 wins whatever else the text holds
        {"ERR\r", false, 1, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.constData());
        // A refused "ERR" reply is no detection, yet the expected values show ubc33 going from 1
        // to 0 while bc785d and x96 keep their starting 1.
        const cmd::ModelDetection d = cmd::detectModel(c.reply, start);
        EXPECT_EQ(d.detected, c.detected);
        EXPECT_EQ(d.flags.bc785d, c.bc785d);
        EXPECT_EQ(d.flags.x96, c.x96);
        EXPECT_EQ(d.flags.ubc33, c.ubc33);
    }
}

TEST(ScannerCommands, ReplyRules)
{
    // Step replies map to table codes: 100 kHz is 6, 10 kHz is 2, 6.25 kHz is 8 and 7.5 kHz is 1.
    // A reply of "ERR" yields no value rather than a code.
    EXPECT_EQ(cmd::parseStep("ST 100K\r"), QString("6"));
    EXPECT_EQ(cmd::parseStep("ST 10K\r"), QString("2"));
    EXPECT_EQ(cmd::parseStep("ST 6.25K\r"), QString("8"));
    EXPECT_EQ(cmd::parseStep("ST 7.5K\r"), QString("1"));
    EXPECT_EQ(cmd::parseStep("ERR\r"), std::nullopt);
    // Delay replies come with or without a space after "DLN". "DLF" is code 0, "-10" is 7, "+4" is
    // 3 and the bare "+-" is 4.
    EXPECT_EQ(cmd::parseDelay("DLF\r"), QString("0"));
    EXPECT_EQ(cmd::parseDelay("DLN -10\r"), QString("7"));
    EXPECT_EQ(cmd::parseDelay("DLN +-\r"), QString("4"));
    EXPECT_EQ(cmd::parseDelay("DLN-10\r"), QString("7")); // both reply forms
    EXPECT_EQ(cmd::parseDelay("DLN+4\r"), QString("3"));
    EXPECT_EQ(cmd::parseMode("RM WFM\r"), QString("1"));
    // The PL/DPL reply comes back as its raw text, such as "001L". The read-back test further down
    // turns it into a number with normalisePlDplCode.
    EXPECT_EQ(cmd::parsePlDpl("CS001L\r"), QString("001L"));
    // A tag is accepted only when the channel number in the reply matches the one asked for (005
    // for 5, not 006). A double quote inside it comes back as a space.
    EXPECT_EQ(cmd::parseTag("TA C 005 a\"b\r", 5), QString("a b"));
    EXPECT_EQ(cmd::parseTag("TA C 006 a\r", 5), std::nullopt);
    // A bank name is found by the letter of its index (2 is C, 3 is D) in a buffer that may hold
    // several lines, and it is cut to 16 characters. An empty name reads as "_", commas become
    // semicolons and trailing spaces are dropped.
    EXPECT_EQ(cmd::parseBankName("TA B C 12345678901234567890\r", 2), QString("1234567890123456"));
    EXPECT_EQ(cmd::parseBankName("TA B C \rTA B D Fire, EMS  \r", 2), QString("_"));
    EXPECT_EQ(cmd::parseBankName("TA B C \rTA B D Fire, EMS  \r", 3), QString("Fire; EMS"));
    // The digits after the bank letter are a channel number, with 000 standing for 1000. A bank
    // letter with no digits reads as 0.
    EXPECT_EQ(cmd::parsePriority("PC J000\r"), 1000);
    EXPECT_EQ(cmd::parsePriority("PC A\r"), 0);
    EXPECT_EQ(cmd::parsePriority("PC B105\r"), 105);

    // " T" and " N" both carry the trunk flag; the later marker in the line wins.
    const auto line = cmd::parseChannelLine("C000 F08560125 TN DF LF AF RN NF\r", 1000, 0);
    ASSERT_TRUE(line.has_value());
    // The eight frequency digits come back in the table's 4.4 form, so "08560125" becomes
    // "0856.0125".
    EXPECT_EQ(line->frequency, "0856.0125");
    EXPECT_EQ(line->flags.back().field, Trunk);
    EXPECT_EQ(line->flags.back().value, "0");
    EXPECT_EQ(line->flags[4].field, AuxFlag); // R is the auxiliary flag on family 0
    // Channel 1000 is "C000" on the wire, so a "C001" line does not parse at all when channel 1000
    // is asked for.
    EXPECT_FALSE(cmd::parseChannelLine("C001 F08560125 TN\r", 1000, 0).has_value());
}

// Trunk-type texts map to codes 0 to 9, and an empty text is 0. A text that is not in the list,
// such as "MOTOROLA", comes back unchanged instead of as a code.
TEST(ScannerCommands, TrunkTypeTexts)
{
    const std::pair<QString, QString> cases[] = {
        {"", "0"},       {"E2-800", "1"},     {"TYPE I", "2"},          {"E2-900", "3"},
        {"E2-UHF", "4"}, {"E2-VHF", "5"},     {"EDCS WIDE", "6"},       {"EDCS NARROW", "7"},
        {"LTR", "8"},    {"EDCS SPLIT", "9"}, {"MOTOROLA", "MOTOROLA"},
    };
    for (const auto &[text, code] : cases)
        EXPECT_EQ(cmd::trunkTypeFromText(text), code) << text.toStdString();
    // Bank index 0 is written as A and 9 as J. Codes 8 and 9 go out swapped ("8" as 9, "9" as 8).
    // Code 4, a band-plan type, has no write form and gives an empty command.
    EXPECT_EQ(cmd::trunkTypeCommand(0, "8"), "TR A 9");
    EXPECT_EQ(cmd::trunkTypeCommand(9, "9"), "TR J 8");
    EXPECT_EQ(cmd::trunkTypeCommand(0, "4"), "");
}

TEST(ScannerCommands, WriteForms)
{
    // Codes above 149 go out with 149 taken off and an L added: 150 becomes 001L and 291 becomes
    // 142L. A low code such as 5 goes out as 005, empty text counts as 0, and text that is not a
    // number gives no command.
    EXPECT_EQ(cmd::plDplCommand("150"), "CS001L");
    EXPECT_EQ(cmd::plDplCommand("291"), "CS142L");
    EXPECT_EQ(cmd::plDplCommand("5"), "CS005");
    EXPECT_EQ(cmd::plDplCommand(""), "CS000");
    EXPECT_EQ(cmd::plDplCommand("x"), "");
    // Digits are taken only from the full 4.4 form. "162.5500", one digit short in front, gives an
    // empty string.
    EXPECT_EQ(cmd::frequencyDigits("0162.5500"), "01625500");
    EXPECT_EQ(cmd::frequencyDigits("162.5500"), "");
    // Selecting channel 1000 wraps to "MA000", the same wrap the channel line uses.
    EXPECT_EQ(cmd::selectChannel(1000), "MA000");
    // A line end inside a text must not start a second command.
    EXPECT_EQ(cmd::tagCommand(7, "a\rAC"), "TA C 007 a AC");
    // The CR and the LF each become their own space, so two spaces sit between "x" and "AC".
    EXPECT_EQ(cmd::bankNameCommand(0, "x\r\nAC"), "TA B A x  AC");
    // Step code 7 is written as "ST AUTO". "10" lies beyond the step codes and writes nothing.
    EXPECT_EQ(cmd::stepCommand("7"), "ST AUTO");
    EXPECT_EQ(cmd::stepCommand("10"), "");
    // Delay code 7 writes "DLN -10", the form parseDelay reads back as 7.
    EXPECT_EQ(cmd::delayCommand("7"), "DLN -10");
    // Codes read leniently, as the table check reads them: a field it leaves empty (the delay
    // of a pasted frequency on the BC785D family) is code 0, never a step that sends nothing.
    struct CodeCase
    {
        const char *code;
        const char *delay;
        const char *mode;
        const char *step;
    };
    // The rows trace the lenient reading. "", " " and "x" all read as 0, and " 3" drops its space
    // and reads as 3. "8" lies past the delay and mode codes but is still a step. "-1" and "1.5"
    // are no code for any of the three fields.
    const CodeCase codes[] = {{"", "DLF", "RM FM", "ST 5K"},
                              {" ", "DLF", "RM FM", "ST 5K"},
                              {"x", "DLF", "RM FM", "ST 5K"},
                              {" 3", "DLN +4", "RM NFM", "ST 12.5K"},
                              {"8", "", "", "ST 6.25K"},
                              {"-1", "", "", ""},
                              {"1.5", "", "", ""}};
    for (const CodeCase &c : codes) {
        EXPECT_EQ(cmd::delayCommand(c.code), c.delay) << "'" << c.code << "'";
        EXPECT_EQ(cmd::modeCommand(c.code), c.mode) << "'" << c.code << "'";
        EXPECT_EQ(cmd::stepCommand(c.code), c.step) << "'" << c.code << "'";
    }
    // Only banks whose entry is 1 are listed, by letter, so entries 0, 2 and 4 give "SB ACE". With
    // no bank marked, the command is empty instead of a bare prefix.
    EXPECT_EQ(cmd::scanBanksCommand({1, 0, 1, 0, 1, 0, 0, 0, 0, 0}), "SB ACE");
    EXPECT_EQ(cmd::searchBanksCommand({}), "");
}

// The program's write forms sent to the simulator and its replies read with the program's own
// rules: every code of every field comes back as it was written, on every model.
class SimLine
{
public:
    explicit SimLine(Model model) : sim(model) {}
    // Each ask moves the simulated clock on by one second, sends the command with CR LF, and
    // collects whatever replies are due within one more second.
    QByteArray ask(const QString &command)
    {
        m_now += std::chrono::seconds(1);
        sim.receive(command.toLatin1() + "\r\n", m_now);
        return sim.takeDue(m_now + std::chrono::seconds(1));
    }
    ScannerSimulator sim;

private:
    // The clock starts one hour past its zero and only ever moves forward.
    SimTime m_now = SimTime{} + std::chrono::hours(1);
};

// All five models are listed, so each read-back runs under every model's rules.
const Model AllModels[] = {Model::BC250D, Model::BC296D, Model::BC785D, Model::BC796D, Model::UBC3300};

TEST(ScannerCommands, ChannelFieldsReadBackFromTheSimulator)
{
    for (Model model : AllModels) {
        const ModelFlags flags = ModelFlags::fromModel(model);
        // Channel 7 and channel 1000 are both checked; channel 1000's number wraps to 000 on the
        // wire.
        for (int n : {7, 1000}) {
            SCOPED_TRACE(QStringLiteral("%1 channel %2").arg(modelName(model)).arg(n).toStdString());
            SimLine line(model);
            // The channel is first given a frequency. The simulator's reply to that write starts
            // with "C".
            ASSERT_TRUE(line.ask(cmd::writeChannel(n, false, QStringLiteral("01625500"))).startsWith("C"));
            for (int code = 0; code < 10; ++code) {
                // Every step code from 0 to 9 is written. Codes the model lacks must get "ERR" and
                // are not read back.
                const QByteArray reply = line.ask(cmd::stepCommand(QString::number(code)));
                // 6.25 kHz only on the BC296D, BC796D and UBC3300, 20 kHz only on the UBC3300.
                const bool known = (code != 8 || flags.x96 == 1) && (code != 9 || flags.ubc33 == 1);
                EXPECT_EQ(reply, known ? QByteArray("OK\r") : QByteArray("ERR\r")) << code;
                if (known) {
                    EXPECT_EQ(cmd::parseStep(line.ask(cmd::stepQuery())), QString::number(code));
                }
            }
            for (int code = 0; code < 8; ++code) {
                ASSERT_EQ(line.ask(cmd::delayCommand(QString::number(code))), QByteArray("OK\r"));
                // The BC250D family's delay is off or on (2) only.
                const int expected = flags.family() == 0 && code != 0 ? 2 : code;
                EXPECT_EQ(cmd::parseDelay(line.ask(cmd::delayQuery())), QString::number(expected)) << code;
            }
            for (int code = 0; code < 4; ++code) {
                ASSERT_EQ(line.ask(cmd::modeCommand(QString::number(code))), QByteArray("OK\r"));
                EXPECT_EQ(cmd::parseMode(line.ask(cmd::modeQuery())), QString::number(code));
            }
            // The codes sit on both sides of edges such as 38/39, 142/150 and 187/188, plus the
            // top code 291, which goes out as 142L. Each raw reply is normalised and compared as a
            // number.
            for (int code : {0, 1, 38, 39, 142, 150, 187, 188, 291}) {
                ASSERT_EQ(line.ask(cmd::plDplCommand(QString::number(code))), QByteArray("OK\r")) << code;
                const auto text = cmd::parsePlDpl(line.ask(cmd::plDplQuery()));
                ASSERT_TRUE(text.has_value());
                EXPECT_EQ(normalisePlDplCode(*text).toInt(), code) << text->toStdString();
            }
            for (const char *flag : {"1", "0"}) {
                ASSERT_EQ(line.ask(cmd::beepCommand(n, flag)), QByteArray("OK\r"));
                EXPECT_EQ(cmd::parseBeep(line.ask(cmd::beepQuery(n))), QLatin1String(flag));
            }
            ASSERT_EQ(line.ask(cmd::tagCommand(n, QStringLiteral("Say \"hi\""))), QByteArray("OK\r"));
            // Both double quotes come back as spaces, so the tag reads "Say  hi ", with two inner
            // spaces and one at the end.
            EXPECT_EQ(cmd::parseTag(line.ask(cmd::tagQuery(n)), n), QStringLiteral("Say  hi "));

            // The record line: trunk, lock-out, attenuator and the R flag, in two patterns.
            const int rField = flags.family() == 1 ? Record : AuxFlag;
            // The attenuator is always written opposite to the other flags. If a reply moved one
            // flag's value into another field, one of the two passes would fail.
            for (const bool on : {true, false}) {
                const QString v = on ? QStringLiteral("1") : QStringLiteral("0");
                line.ask(cmd::writeChannel(n, on, QStringLiteral("08510125")));
                for (const QString &w : {cmd::lockoutCommand(v), cmd::attenuatorCommand(on ? "0" : "1"),
                                         cmd::recordCommand(v)})
                    ASSERT_EQ(line.ask(w), QByteArray("OK\r")) << w.toStdString();
                const auto rec = cmd::parseChannelLine(line.ask(cmd::selectChannel(n)), n, flags.family());
                ASSERT_TRUE(rec.has_value());
                EXPECT_EQ(rec->frequency, QStringLiteral("0851.0125"));
                // The map keeps the last value for each field, because one line can mark the same
                // field twice (" T" and " N" both set Trunk).
                std::map<int, QString> got;
                for (const cmd::FieldValue &f : rec->flags)
                    got[f.field] = f.value; // later markers win
                EXPECT_EQ(got[Trunk], v);
                EXPECT_EQ(got[Lockout], v);
                EXPECT_EQ(got[Attenuator], on ? QStringLiteral("0") : QStringLiteral("1"));
                EXPECT_EQ(got[rField], v);
            }
            // After a clear, the channel line still parses but holds nothing.
            line.ask(cmd::clearChannel(n));
            const auto cleared = cmd::parseChannelLine(line.ask(cmd::selectChannel(n)), n, flags.family());
            ASSERT_TRUE(cleared.has_value());
            EXPECT_TRUE(cleared->empty());
        }
    }
}

TEST(ScannerCommands, BankSettingsReadBackFromTheSimulator)
{
    for (Model model : AllModels) {
        SCOPED_TRACE(modelName(model).toStdString());
        SimLine line(model);
        QByteArray names, types;
        for (int b = 0; b < 10; ++b) {
            // Each name is 24 characters long and holds a comma. It must read back cut to 16
            // characters with a semicolon, as in "Bank 3; the name".
            ASSERT_EQ(line.ask(cmd::bankNameCommand(b, QStringLiteral("Bank %1, the name is long").arg(b))),
                      QByteArray("OK\r"));
            // Trunk codes 1..9 except the band-plan ones (4, 5), and 0 for the rest.
            const QString code = QString::number(b == 4 || b == 5 ? 0 : b);
            if (code != QLatin1String("0")) {
                ASSERT_EQ(line.ask(cmd::trunkTypeCommand(b, code)), QByteArray("OK\r"));
            }
            // For example, bank 3 gets 304, a channel within its own hundred. Bank 9 gets 1000,
            // which lies inside bank 9's hundred.
            const int priority = b == 9 ? 1000 : b * 100 + 1 + b;
            ASSERT_EQ(line.ask(cmd::priorityCommand(b, priority)), QByteArray("OK\r"));
            EXPECT_EQ(cmd::parsePriority(line.ask(cmd::priorityQuery(b))), priority);
        }
        // All name replies go into one buffer and all type replies into another, so each parser
        // has to pick its bank's line out of ten.
        for (int b = 0; b < 10; ++b) {
            names += line.ask(cmd::bankNameQuery(b));
            types += line.ask(cmd::trunkTypeQuery(b));
        }
        for (int b = 0; b < 10; ++b) {
            EXPECT_EQ(cmd::parseBankName(names, b), QStringLiteral("Bank %1; the name").arg(b));
            EXPECT_EQ(cmd::parseTrunkType(types, b), QString::number(b == 4 || b == 5 ? 0 : b));
        }
        // The same pattern goes to both scan and search banks, and the simulator's state is then
        // checked bank by bank.
        const std::array<int, 10> active{1, 0, 1, 0, 1, 0, 0, 0, 0, 1};
        ASSERT_EQ(line.ask(cmd::scanBanksCommand(active)), QByteArray("OK\r"));
        ASSERT_EQ(line.ask(cmd::searchBanksCommand(active)), QByteArray("OK\r"));
        for (int b = 0; b < 10; ++b) {
            EXPECT_EQ(line.sim.scanBank(b), active[b] == 1) << b;
            EXPECT_EQ(line.sim.searchBank(b), active[b] == 1) << b;
        }
    }
}

} // namespace
} // namespace korvel::test::scannercommands_test
