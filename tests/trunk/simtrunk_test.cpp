// The simulator's trunk commands as the module's header documents them.

#include "sim/simtesttools.h"
#include "sim/simtrunk.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

TEST(SimTrunkCommands, RepliesAndWrites)
{
    ScannerSimulator sim(Model::BC785D);
    SimDriver d(sim);
    // Banks A and B are made trunk banks, with different trunk types, before any trunk command is
    // sent.
    sim.setTrunkType(0, 2);
    sim.setTrunkType(1, 3);
    struct Case
    {
        const char *command, *reply;
    };
    // The cases run in order on one simulator, so each query reads what earlier writes left. FB A
    // 0 13 fills blocks 0 to 3. A tag of only spaces comes back empty. A short ID is padded to six
    // characters. TG with 0 clears the ID and its tag together.
    const Case cases[] = {
        {"TC A", "TCF A"},
        {"TCN A P3", "OK"},
        {"TC A", "TCN A P3"},
        {"TCN B", "OK"},
        {"TC B", "TCN B"},
        {"TCN A P5", "ERR"},
        {"FB A 0 13", "OK"},
        {"FB A 3", "FB A 3 13"},
        {"FB A 4", "FB A 4 00"},
        {"FB A 6 15", "ERR"},
        {"TA L A 0", "ERR"},
        {"TA L C J Fire Dispatch", "OK"},
        {"TA L C J", "TA L C J Fire Dispatch"},
        {"TA L C J  ", "OK"},
        {"TA L C J", "TA L C J "},
        {"TG A Q0", "ERR"},
        {"TG B A1", "TG B A1 ------"},
        {"TG B A1 12-", "OK"},
        {"TG B A1", "TG B A1 12-   "},
        {"TG B A1 1234567", "ERR"},
        {"TA I B A1 Engine 7", "OK"},
        {"TA I B A1", "TA I B A1 Engine 7"},
        {"BA I B A1", "BAF I B A1"},
        {"BAN I B A1", "OK"},
        {"BA I B A1", "BAN I B A1"},
        {"TG B A1 0", "OK"},
        {"TG B A1", "TG B A1 ------"},
        {"TA I B A1", "TA I B A1 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(d.ask(c.command), QByteArray(c.reply) + '\r') << c.command;
    // The fleet map holds 13 in the four blocks from block 0 and 0 everywhere else, so the
    // rejected FB A 6 15 changed nothing.
    EXPECT_EQ(sim.module<SimTrunk>()->bank(0).fleet, (std::array<int, 8>{13, 13, 13, 13, 0, 0, 0, 0}));
}

TEST(SimTrunkMenus, OptionLinesAndTheBandPlanWalk)
{
    ScannerSimulator sim(Model::BC796D);
    SimDriver d(sim);
    sim.setTrunkType(9, 4);
    // Band-plan entry 1 of bank index 9 gets base 406.0000 MHz, step 12.50 kHz and offset 380,
    // which the LCD2 rows below show one by one as KEY04 steps through them.
    sim.setBandPlan(9, 1, {"04060000", "0125", "380", 1});
    for (const char *k : {"KEY11", "KEY02 2", "KEY02 2", "KEY02 0", "KEY02 9", "KEY02 3"})
        d.ask(k);
    EXPECT_EQ(d.ask("LCD3"), QByteArray("LCD3 [3:ONLY          ][****************]\r"));
    EXPECT_EQ(d.ask("LCD4"), QByteArray("LCD4 [1:ON            ][                ]\r"));
    // The option chosen on the screen is stored in the bank's iCall, which reads 2 after the key
    // sequence.
    EXPECT_EQ(sim.module<SimTrunk>()->bank(9).iCall, 2);
    // This key leaves the menu, as inMenu confirms, so the second walk starts from outside the
    // menu.
    d.ask("KEY09");
    EXPECT_FALSE(sim.module<SimTrunk>()->inMenu());
    for (const char *k : {"KEY11", "KEY02 2", "KEY02 2", "KEY02 0", "KEY04", "KEY04", "KEY04", "KEY04"})
        d.ask(k);
    EXPECT_EQ(d.ask("LCD2"), QByteArray("LCD2 [0406.0000 MHZ   ][                ]\r"));
    d.ask("KEY04");
    EXPECT_EQ(d.ask("LCD2"), QByteArray("LCD2 [ 12.50 KHZ      ][                ]\r"));
    d.ask("KEY04");
    EXPECT_EQ(d.ask("LCD2"), QByteArray("LCD2 [OFS 380         ][                ]\r"));
    d.ask("KEY04");
    d.ask("KEY04");
    // Beyond the set entry the walk reaches fields never set, which show a zero frequency. Two
    // more presses still show zero.
    EXPECT_EQ(d.ask("LCD2"), QByteArray("LCD2 [0000.0000 MHZ   ][                ]\r"));
    d.ask("KEY04");
    d.ask("KEY04");
    EXPECT_EQ(d.ask("LCD2"), QByteArray("LCD2 [0000.0000 MHZ   ][                ]\r"));
}

} // namespace
} // namespace korvel::test
