// Loading the simulator from a MEM file and dumping it back.

#include "sim/scannersimulator.h"
#include "sim/simulatorfiles.h"

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace korvel;

namespace {

// One channel of the sample: its bank index 0 to 9, its channel within that bank, and its twelve
// MEM fields in file order.
struct Row
{
    int bank, channel;
    QStringList fields; // fields 1..12 as the MEM file holds them
};

// frequency, tag, trunk, record, delay, aux, beep, pl, lockout, att, mode, step
const Row Rows[] = {
    {0, 1, {"0162.5500", "NOAA 7", "0", "1", "3", "0", "1", "12", "1", "0", "1", "2"}},
    {0, 2, {"0851.0125", "Trunk, with comma", "1", "0", "7", "0", "0", "150", "0", "1", "3", "6"}},
    {4, 50, {"0118.1000", "Tower", "0", "0", "0", "0", "0", "0", "0", "0", "2", "4"}},
    {9, 100, {"1300.0000", "Last channel", "0", "1", "1", "0", "1", "291", "1", "1", "0", "8"}},
};

// Builds an image with every bank cleared and the four Rows written. It also sets bank tags, trunk
// types, priority channels and scan and search flags, so one round trip covers each kind of data
// the MEM file holds.
std::unique_ptr<MemoryImage> sampleImage()
{
    auto image = std::make_unique<MemoryImage>();
    // Clearing every bank first makes each channel not named in Rows read back as empty, which the
    // isEmptyChannel check relies on.
    for (int b = 0; b < 10; ++b)
        image->clearBank(b);
    for (const Row &r : Rows)
        for (int f = 0; f < 12; ++f)
            image->at(r.bank, r.channel, f + 1) = r.fields[f];
    image->bankTags[0] = QStringLiteral("Police");
    image->bankTags[9] = QStringLiteral("Sixteen chars ok");
    image->trunkType[0] = QStringLiteral("6");
    image->trunkType[3] = QStringLiteral("8");
    // Priority channels are absolute channel numbers: bank 4 channel 50 is 450, and bank 9 channel
    // 100 is 1000.
    image->priorityChannels[4] = 450;
    image->priorityChannels[9] = 1000;
    image->scanBankActive = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    image->searchBankActive = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    return image;
}

} // namespace

TEST(SimulatorFiles, MemFileRoundTrip)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.mem"));
    const QString out = dir.filePath(QStringLiteral("out.mem"));
    auto image = sampleImage();
    ASSERT_TRUE(writeMemFile(*image, Settings(), in).ok);

    ScannerSimulator sim(Model::BC796D);
    QString error;
    ASSERT_TRUE(loadSimulatorMemory(sim, in, &error)) << error.toStdString();
    // What the scanner now holds, seen through its own state.
    EXPECT_EQ(sim.channel(2).frequency, 8510125);
    EXPECT_TRUE(sim.channel(2).trunk);
    EXPECT_EQ(sim.channel(2).tag, QByteArray("Trunk, with comm")); // 16 characters
    EXPECT_EQ(sim.channel(1000).plDpl, 291);
    EXPECT_EQ(sim.channel(1000).step, 8);
    EXPECT_EQ(sim.bankName(0), QByteArray("Police"));
    EXPECT_EQ(sim.trunkType(0), 6);
    EXPECT_EQ(sim.priorityChannel(9), 1000);
    EXPECT_TRUE(sim.scanBank(9));
    EXPECT_TRUE(sim.searchBank(1));

    // Dumping and rereading compares every field of every row. Two losses are expected: the tag is
    // cut to 16 characters and the auxiliary flag comes back as 0.
    ASSERT_TRUE(dumpSimulatorMemory(sim, out, &error)) << error.toStdString();
    auto back = std::make_unique<MemoryImage>();
    ASSERT_EQ(readMemFile(*back, out).status, MemReadResult::Ok);
    for (const Row &r : Rows) {
        for (int f = 0; f < 12; ++f) {
            QString expected = r.fields[f];
            if (f + 1 == Tag)
                expected = expected.left(16);
            if (f + 1 == AuxFlag)
                expected = QStringLiteral("0"); // the BC785D family keeps no auxiliary flag
            EXPECT_EQ(back->at(r.bank, r.channel, f + 1), expected)
                << "bank " << r.bank << " channel " << r.channel << " field " << f + 1;
        }
    }
    // Channel 3 of bank 0 was cleared and never written, so it must come back empty rather than
    // filled with defaults.
    EXPECT_TRUE(back->isEmptyChannel(0, 3));
    EXPECT_EQ(back->bankTags[0], QStringLiteral("Police"));
    EXPECT_EQ(back->bankTags[9], QStringLiteral("Sixteen chars ok"));
    EXPECT_EQ(back->trunkType[0], QStringLiteral("6"));
    EXPECT_EQ(back->trunkType[3], QStringLiteral("8"));
    // A bank whose trunk type was never set reads back as "0".
    EXPECT_EQ(back->trunkType[1], QStringLiteral("0"));
    EXPECT_EQ(back->priorityChannels[4], 450);
    EXPECT_EQ(back->priorityChannels[9], 1000);
    EXPECT_EQ(back->scanBankActive, image->scanBankActive);
    EXPECT_EQ(back->searchBankActive, image->searchBankActive);
}

// Values the model cannot hold are brought into its range on loading.
TEST(SimulatorFiles, LoadingFitsValuesToTheModel)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.mem"));
    auto image = std::make_unique<MemoryImage>();
    for (int b = 0; b < 10; ++b)
        image->clearBank(b);
    // frequency, tag, trunk, record, delay, aux, beep, pl, lockout, att, mode, step
    const QStringList odd = {"0010.0000", "Too low", "1", "1", "5", "1", "1", "3", "0", "0", "0", "0"};
    // fam0 puts a PL field of "5L" and out-of-range delay, mode and step values into channel 2, to
    // see how loading fits them to the BC250D.
    const QStringList fam0 = {"0155.0000", "Wide", "0", "1", "5", "1", "0", "5L", "0", "0", "9", "9"};
    for (int f = 0; f < 12; ++f) {
        image->at(0, 1, f + 1) = odd[f];
        image->at(0, 2, f + 1) = fam0[f];
    }
    image->priorityChannels[1] = 5; // not a channel of bank 2
    ASSERT_TRUE(writeMemFile(*image, Settings(), path).ok);

    ScannerSimulator sim(Model::BC250D);
    ASSERT_TRUE(loadSimulatorMemory(sim, path));
    EXPECT_EQ(sim.channel(1), SimChannel()); // below 25 MHz: the scanner cannot hold it
    const SimChannel c = sim.channel(2);
    EXPECT_EQ(c.delay, 2);   // the BC250D family: on
    EXPECT_TRUE(c.rFlag);    // from the auxiliary flag on this family
    EXPECT_EQ(c.plDpl, 154); // "5L"
    EXPECT_EQ(c.mode, 0);    // 9 is no mode
    EXPECT_EQ(c.step, 7);    // 20 kHz is the UBC3300's only
    // A priority channel outside its bank is replaced by the bank's first channel: index 1 covers
    // 101 to 200, so 5 becomes 101.
    EXPECT_EQ(sim.priorityChannel(1), 101);
}

TEST(SimulatorFiles, UnreadableFileLeavesTheSimulatorAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.mem"));
    // The first line is no MEM header, so reading stops with the compatibility error before
    // anything reaches the simulator.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("NOT A MEM FILE\r\n");
    f.close();
    ScannerSimulator sim(Model::BC785D);
    // A bank name set beforehand shows whether either failed load changed the simulator's state.
    sim.setBankName(0, "Keep");
    QString error;
    EXPECT_FALSE(loadSimulatorMemory(sim, path, &error));
    EXPECT_EQ(error, QStringLiteral("File is not compatible with this version."));
    // A missing file must also fail with some message, though its wording is not checked.
    EXPECT_FALSE(loadSimulatorMemory(sim, dir.filePath(QStringLiteral("missing.mem")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(sim.bankName(0), QByteArray("Keep"));
    // Dumping into a folder that does not exist reports failure rather than creating the path.
    EXPECT_FALSE(dumpSimulatorMemory(sim, dir.filePath(QStringLiteral("no/such/dir/x.mem")), &error));
}
