// End to end through the real serial-port code: korvel-cli sends the search data of a MEM
// file into korvel-scanner-sim on a pseudo-terminal and reads it back unchanged.

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "support/testenv.h"
#include "testpaths.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel::test::clisearch_e2e_test {
namespace {

// Starts korvel-scanner-sim as a UBC3300 at 19200 baud and takes the pseudo-terminal path from its
// first line of output. It then writes a MEM file with three filled search banks and seven zeroed
// ones, sends its search data with korvel-cli, and reads it back into a second file. Last, it
// compares all ten banks field by field. Both CLI runs go to the same running simulator, so the
// read returns what the send stored.
const QString simBinary = QStringLiteral(KORVEL_BIN_DIR "/tools/korvel-scanner-sim");
const QString cliBinary = QStringLiteral(KORVEL_BIN_DIR "/src/korvel-cli");

TEST(EndToEnd, SearchDataThroughThePseudoTerminal)
{
    QTemporaryDir dir;
    QProcess sim;
    sim.start(simBinary, {"--model", "UBC3300", "--baud", "19200"});
    // Waiting for output also bounds start-up to 10 seconds, and the first line the simulator
    // writes is the device path.
    ASSERT_TRUE(sim.waitForReadyRead(10000)) << "simulator did not start";
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_FALSE(device.isEmpty());

    MemoryImage sent;
    sent.searchData[0] = {"0108.0000", "0137.0000", "1", "10", "Air band"}; // 20 kHz
    sent.searchData[4] = {"0162.4000", "0162.5500", "2", "9", "NOAA"};      // 6.25 kHz
    sent.searchData[9] = {"0851.0000", "0869.0000", "4", "8", "800 MHz"};   // AUTO, bank 10
    // These seven and the three banks above cover indices 0 to 9, and the check at the end
    // compares every one of those ten banks, so each needs a defined value.
    for (int b : {1, 2, 3, 5, 6, 7, 8})
        sent.searchData[b] = {"0000.0000", "0000.0000", "5", "8", ""};
    Settings settings;
    settings.flags = ModelFlags::fromModel(Model::UBC3300);
    const QString in = dir.filePath("in.mem"), out = dir.filePath("out.mem");
    ASSERT_TRUE(writeMemFile(sent, settings, in).ok);

    // Each run gets a home and config folder inside the temporary directory and the same model as
    // the simulator. If the process crashes or is killed, the expectation fails but the exit code
    // and standard error are still returned for the assertion.
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.start(cliBinary, QStringList{"--home", dir.filePath("home"), "--user-config", dir.filePath("config"),
                                       "--model", "UBC3300"} +
                               args);
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()));
    };
    const auto send = run({"send", "--port", device, "--data", "search", "--yes", in});
    ASSERT_EQ(send.first, 0) << send.second.toStdString();
    const auto read = run({"read", "--port", device, "--data", "search", out});
    ASSERT_EQ(read.first, 0) << read.second.toStdString();

    MemoryImage back;
    ASSERT_EQ(readMemFile(back, out).status, MemReadResult::Ok);
    // k indexes the five strings in each brace list above, in the order they were written.
    for (int b = 0; b < 10; ++b)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(back.searchData[b][k], sent.searchData[b][k]) << "bank " << b << " field " << k;

    // The simulator is stopped only here, so an earlier ASSERT failure returns with it still
    // running until QProcess is destroyed.
    sim.terminate();
    sim.waitForFinished(5000);
}

} // namespace
} // namespace korvel::test::clisearch_e2e_test
