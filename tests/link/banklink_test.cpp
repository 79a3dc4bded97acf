// The bank tag and priority channel sequences against the simulator on a simulated clock.

#include "simclockline.h"

#include "link/setup/banklink.h"

#include "core/settings.h"

#include <gtest/gtest.h>

namespace korvel::test::banklink_test {
namespace {

using namespace banklink;

// Here the delay is in seconds and is waited once per command: 5 commands at 0.025 s make 125 ms.
TEST(BankLink, OpeningsAndTheirPacing)
{
    ScannerSimulator sim(Model::BC785D);
    SimClockLine line(sim);
    bankTagsOpening(line, 0.025);
    EXPECT_EQ(commandsOf(sim), (QByteArrayList{"KEY01", "KEY01", "IDF", "CDF", "QUF"}));
    EXPECT_DOUBLE_EQ(line.waitedMs(), 5 * 25.0);

    for (int family : {0, 1}) {
        ScannerSimulator s(family ? Model::BC796D : Model::BC296D);
        SimClockLine l(s);
        // The family picks the first key command. Either way the opening waits 500 ms in total.
        priorityOpening(l, family);
        EXPECT_EQ(commandsOf(s), (QByteArrayList{family ? "KEY09" : "KEY07", "KEY07", "IDF", "CDF", "QUF"}));
        EXPECT_DOUBLE_EQ(l.waitedMs(), 500.0);
    }
    Settings settings;
    settings.delay1 = 10;
    // A settings delay1 of 10 yields a communication delay of 0.025 s.
    EXPECT_DOUBLE_EQ(communicationDelay(settings), 0.025);
}

TEST(BankLink, UpdateScannerNowWritesTheBankNames)
{
    ScannerSimulator sim(Model::BC250D);
    SimClockLine line(sim);
    std::array<QString, 10> tags;
    for (int b = 0; b < 10; ++b)
        tags[b] = QStringLiteral("Bank %1").arg(b + 1);
    // A bank name of a single space is sent as-is and stored as a single space.
    tags[3] = " ";
    // Sends ten TA commands, one per bank, lettered A to J, with 0.1 s after each: 10 × 100 ms =
    // 1000 ms.
    updateBankTags(line, tags, 0.1);
    const QByteArrayList sent = commandsOf(sim);
    ASSERT_EQ(sent.size(), 10);
    EXPECT_EQ(sent[0], "TA B A Bank 1");
    EXPECT_EQ(sent[9], "TA B J Bank 10");
    EXPECT_EQ(sim.bankName(0), "Bank 1");
    EXPECT_EQ(sim.bankName(3), " ");
    EXPECT_EQ(sim.bankName(9), "Bank 10");
    EXPECT_DOUBLE_EQ(line.waitedMs(), 1000.0);
}

TEST(BankLink, PriorityReadAndSend)
{
    ScannerSimulator sim(Model::BC785D);
    sim.setPriorityChannel(0, 5);
    sim.setPriorityChannel(9, 1000);
    sim.setPriorityChannel(4, 450);
    sim.addFault({FaultRule::Drop, 0, "PC C", -1, 0, 2}); // bank 3 does not answer
    SimClockLine line(sim);
    std::array<QString, 10> boxes;
    boxes.fill("x");
    readPriorities(line, boxes);
    EXPECT_EQ(boxes[0], "005");
    EXPECT_EQ(boxes[1], "101");
    EXPECT_EQ(boxes[2], "x"); // no reply: the box keeps its value
    EXPECT_EQ(boxes[4], "450");
    // The stored value 1000 for bank index 9 reads back as "000", three digits.
    EXPECT_EQ(boxes[9], "000");
    // A reply naming bank B is rejected when bank index 0 was asked for.
    EXPECT_EQ(priorityFromReply("PC B150\r", 0), std::nullopt); // another bank's reply

    sim.clearFaults();
    sim.clearTranscript();
    const std::array<QString, 10> send{"005", "150", "201", "399", "401", "599", "601", "700", "801", "000"};
    sendPriorities(line, send);
    EXPECT_EQ(commandsOf(sim).first(), "PC A005");
    EXPECT_EQ(commandsOf(sim).last(), "PC J000");
    EXPECT_EQ(sim.priorityChannel(1), 150);
    EXPECT_EQ(sim.priorityChannel(3), 399);
    // Sending "000" to bank J leaves the simulator at 1000, matching how it is read back.
    EXPECT_EQ(sim.priorityChannel(9), 1000);
    EXPECT_DOUBLE_EQ(line.waitedMs(), 10 * 100.0 + 10 * 200.0);
}

} // namespace
} // namespace korvel::test::banklink_test
