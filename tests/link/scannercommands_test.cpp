// Reply rules and write forms of the command set that the transfer tests do not reach.

#include "link/scannercommands.h"

#include "core/memoryimage.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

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
        const cmd::ModelDetection d = cmd::detectModel(c.reply, start);
        EXPECT_EQ(d.detected, c.detected);
        EXPECT_EQ(d.flags.bc785d, c.bc785d);
        EXPECT_EQ(d.flags.x96, c.x96);
        EXPECT_EQ(d.flags.ubc33, c.ubc33);
    }
}

TEST(ScannerCommands, ReplyRules)
{
    EXPECT_EQ(cmd::parseStep("ST 100K\r"), QString("6"));
    EXPECT_EQ(cmd::parseStep("ST 10K\r"), QString("2"));
    EXPECT_EQ(cmd::parseStep("ST 6.25K\r"), QString("8"));
    EXPECT_EQ(cmd::parseStep("ST 7.5K\r"), QString("1"));
    EXPECT_EQ(cmd::parseStep("ERR\r"), std::nullopt);
    EXPECT_EQ(cmd::parseDelay("DLF\r"), QString("0"));
    EXPECT_EQ(cmd::parseDelay("DLN -10\r"), QString("7"));
    EXPECT_EQ(cmd::parseDelay("DLN +-\r"), QString("4"));
    EXPECT_EQ(cmd::parseMode("RM WFM\r"), QString("1"));
    EXPECT_EQ(cmd::parsePlDpl("CS001L\r"), QString("001L"));
    EXPECT_EQ(cmd::parseTag("TA C 005 a\"b\r", 5), QString("a b"));
    EXPECT_EQ(cmd::parseTag("TA C 006 a\r", 5), std::nullopt);
    EXPECT_EQ(cmd::parseBankName("TA B C 12345678901234567890\r", 2), QString("1234567890123456"));
    EXPECT_EQ(cmd::parseBankName("TA B C \rTA B D Fire, EMS  \r", 2), QString("_"));
    EXPECT_EQ(cmd::parseBankName("TA B C \rTA B D Fire, EMS  \r", 3), QString("Fire; EMS"));
    EXPECT_EQ(cmd::parsePriority("PC J000\r"), 1000);
    EXPECT_EQ(cmd::parsePriority("PC A\r"), 0);
    EXPECT_EQ(cmd::parsePriority("PC B105\r"), 105);

    // " T" and " N" both carry the trunk flag; the later marker in the line wins.
    const auto line = cmd::parseChannelLine("C000 F08560125 TN DF LF AF RN NF\r", 1000, 0);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->frequency, "0856.0125");
    EXPECT_EQ(line->flags.back().field, Trunk);
    EXPECT_EQ(line->flags.back().value, "0");
    EXPECT_EQ(line->flags[4].field, AuxFlag); // R is the auxiliary flag on family 0
    EXPECT_FALSE(cmd::parseChannelLine("C001 F08560125 TN\r", 1000, 0).has_value());
}

TEST(ScannerCommands, TrunkTypeTexts)
{
    const std::pair<QString, QString> cases[] = {
        {"", "0"},       {"E2-800", "1"},     {"TYPE I", "2"},          {"E2-900", "3"},
        {"E2-UHF", "4"}, {"E2-VHF", "5"},     {"EDCS WIDE", "6"},       {"EDCS NARROW", "7"},
        {"LTR", "8"},    {"EDCS SPLIT", "9"}, {"MOTOROLA", "MOTOROLA"},
    };
    for (const auto &[text, code] : cases)
        EXPECT_EQ(cmd::trunkTypeFromText(text), code) << text.toStdString();
    EXPECT_EQ(cmd::trunkTypeCommand(0, "8"), "TR A 9");
    EXPECT_EQ(cmd::trunkTypeCommand(9, "9"), "TR J 8");
    EXPECT_EQ(cmd::trunkTypeCommand(0, "4"), "");
}

TEST(ScannerCommands, WriteForms)
{
    EXPECT_EQ(cmd::plDplCommand("150"), "CS001L");
    EXPECT_EQ(cmd::plDplCommand("291"), "CS142L");
    EXPECT_EQ(cmd::plDplCommand("5"), "CS005");
    EXPECT_EQ(cmd::plDplCommand(""), "CS000");
    EXPECT_EQ(cmd::plDplCommand("x"), "");
    EXPECT_EQ(cmd::frequencyDigits("0162.5500"), "01625500");
    EXPECT_EQ(cmd::frequencyDigits("162.5500"), "");
    EXPECT_EQ(cmd::selectChannel(1000), "MA000");
    // A line end inside a text must not start a second command.
    EXPECT_EQ(cmd::tagCommand(7, "a\rAC"), "TA C 007 a AC");
    EXPECT_EQ(cmd::bankNameCommand(0, "x\r\nAC"), "TA B A x  AC");
    EXPECT_EQ(cmd::stepCommand("7"), "ST AUTO");
    EXPECT_EQ(cmd::stepCommand("10"), "");
    EXPECT_EQ(cmd::delayCommand("7"), "DLN -10");
    EXPECT_EQ(cmd::scanBanksCommand({1, 0, 1, 0, 1, 0, 0, 0, 0, 0}), "SB ACE");
    EXPECT_EQ(cmd::searchBanksCommand({}), "");
}

} // namespace
} // namespace korvel::test
