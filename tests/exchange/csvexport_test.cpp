// CSV export: the line layouts per choice, the value texts, the file name rule and the file.

#include "support/testenv.h"

#include "core/memoryimage.h"
#include "core/textfile.h"
#include "exchange/csvexport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korvel;

namespace {

MemoryImage smallImage()
{
    MemoryImage m;
    for (int b = 0; b <= DummyBank; ++b)
        m.clearBank(b);
    // Channel 37 of the bank with index 2.
    auto set = [&m](int b, int c, std::initializer_list<const char *> fields) {
        // set writes its values into consecutive field numbers from Frequency on, so each list
        // must follow the field order given in the column comment below.
        int f = Frequency;
        for (const char *v : fields)
            m.at(b, c, f++) = QString::fromLatin1(v);
    };
    //          freq         tag              trunk rec delay aux beep pl    lock att mode step
    set(2, 37, {"0155.2200", "Fire, North;2", "1", "0", "1", "1", "0", "150", "1", "0", "3", "8"});
    set(0, 1, {"0118.1000", "Tower", "0", "1", "4", "0", "1", "39", "0", "1", "2", "9"});
    set(0, 2, {"0162.5500", "Wx", "0", "0", "7", "0", "0", "0", "0", "0", "", "x"});
    set(0, 3, {"0453.1000", "Code", "0", "0", "0", "0", "0", "291", "0", "0", "1", "7"});
    // ID lists of bank 0: list 3, position 10 shows entry 20; list 1 position 1 entry 1.
    m.idEntries[0][20][0] = QStringLiteral("1234");
    // Each ID entry holds the ID at [0] and its name at [1]. The name's comma is kept in the ID
    // export ("Dispatch, A" below), unlike commas in channel tags.
    m.idEntries[0][20][1] = QStringLiteral("Dispatch, A");
    m.idEntries[0][1][0] = QStringLiteral("16");
    m.idEntries[0][1][1] = QStringLiteral("Ops");
    // Search banks: a full one, one with start 0 and a tag, one without mode and step.
    m.searchData[0] = {QStringLiteral("0118.00000"), QStringLiteral("0137.00000"), QStringLiteral("1"),
                       QStringLiteral("9"), QStringLiteral("Air")};
    // A start of "0" makes the whole search bank export as Empty, even with its end and tag set.
    m.searchData[1] = {QStringLiteral("0"), QStringLiteral("0150.00000"), QStringLiteral("2"), QStringLiteral("1"),
                       QStringLiteral("Tagged")};
    // With no mode or step code, the export writes "-" for each.
    m.searchData[2] = {QStringLiteral("0406.00000"), QStringLiteral("0420.00000"), QString(), QString(),
                       QStringLiteral("Fed")};
    // With no tag, the tag field comes out empty while the codes still convert.
    m.searchData[3] = {QStringLiteral("0800.00000"), QStringLiteral("0900.00000"), QStringLiteral("5"),
                       QStringLiteral("8"), QString()};
    return m;
}

} // namespace

TEST(CsvExport, LayoutPerChoice)
{
    const MemoryImage m = smallImage();
    struct Case
    {
        ExportChoice choice;
        int currentBank;
        int lineCount;
        int probeLine;
        QString probe;
    };
    // An empty channel line is Empty followed by eleven commas, with no bank or channel number.
    const QString emptyChannel = QStringLiteral("Empty,,,,,,,,,,,");
    const Case cases[] = {
        {ExportChoice::CurrentBank, 2, 101, 37,
         QStringLiteral("3,237,0155.2200,Fire  North 2,On,1,On,Off,-67.0,On,Off,NFM,6.25")},
        {ExportChoice::CurrentBank, 2, 101, 1, emptyChannel},
        {ExportChoice::CurrentBank, 0, 101, 1, QStringLiteral("1,1,0118.1000,Tower,Off,Inf.,Off,On,023,Off,On,AM,20.0")},
        // Codes outside the tables are written as stored (an empty mode, step "x").
        {ExportChoice::CurrentBank, 0, 101, 2, QStringLiteral("1,2,0162.5500,Wx,Off,-10,Off,Off,None,Off,Off,,x")},
        {ExportChoice::CurrentBank, 0, 101, 3, QStringLiteral("1,3,0453.1000,Code,Off,None,Off,Off,-754,Off,Off,WFM,Auto")},
        {ExportChoice::CurrentBank, DummyBank, 101, 100, emptyChannel},
        {ExportChoice::AllBanks, 5, 1001, 237, QStringLiteral("3,237,0155.2200,Fire  North 2,On,1,On,Off,-67.0,On,Off,NFM,6.25")},
        {ExportChoice::AllBanks, 5, 1001, 1000, emptyChannel},
        {ExportChoice::Search, 0, 11, 1, QStringLiteral("0118.00000,0137.00000,Air,AM,6.25")},
        {ExportChoice::Search, 0, 11, 2, QStringLiteral("Empty,,,,")},
        {ExportChoice::Search, 0, 11, 3, QStringLiteral("0406.00000,0420.00000,Fed,-,-")},
        {ExportChoice::Search, 0, 11, 4, QStringLiteral("0800.00000,0900.00000,,Auto,Auto")},
        {ExportChoice::Search, 0, 11, 10, QStringLiteral("Empty,,,,")},
        {ExportChoice::IdsCurrentBank, 0, 101, 1, QStringLiteral("1_1,16,Ops")},
        {ExportChoice::IdsCurrentBank, 0, 101, 30, QStringLiteral("3_10,1234,Dispatch, A")},
        {ExportChoice::IdsCurrentBank, 0, 101, 2, QStringLiteral("1_2,,")},
        {ExportChoice::IdsCurrentBank, DummyBank, 101, 30, QStringLiteral("3_10,,")},
        {ExportChoice::IdsAllBanks, 0, 1001, 30, QStringLiteral("3_10,1234,Dispatch, A")},
        {ExportChoice::IdsAllBanks, 0, 1001, 200, QStringLiteral("10_10,,")},
    };
    // headers is indexed by the ExportChoice value, so its positions must follow the enum's order.
    const QString headers[] = {channelCsvHeader(), channelCsvHeader(), searchCsvHeader(), QString(), idCsvHeader(),
                               idCsvHeader()};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("choice %1 line %2").arg(int(c.choice)).arg(c.probeLine).toStdString());
        const QStringList lines = csvExportLines(m, c.choice, c.currentBank);
        ASSERT_EQ(lines.size(), c.lineCount);
        EXPECT_EQ(lines[0], headers[int(c.choice)]);
        // In all-bank exports the header is written once, not before each bank.
        EXPECT_EQ(lines.count(headers[int(c.choice)]), 1);
        EXPECT_EQ(lines[c.probeLine], c.probe);
    }
    EXPECT_EQ(channelCsvHeader(), QStringLiteral("Bank,Channel,Frequency,Tag,Trunk,Delay Time,Record,Beep Alert,"
                                                 "PL/DPL,Lockout,Attenuator,Mode,Step"));
}

TEST(CsvExport, EveryBankOfTheIdExportEndsWithPositionTen)
{
    const QStringList lines = csvExportLines(smallImage(), ExportChoice::IdsAllBanks, 0);
    for (int b = 0; b < 10; ++b)
        EXPECT_TRUE(lines[(b + 1) * 100].startsWith(QLatin1String("10_10,"))) << b;
}

// .csv is added only when the name lacks it. The check ignores case, so ".CSV" is neither doubled
// nor lowercased.
TEST(CsvExport, FileNameRule)
{
    EXPECT_EQ(csvExportFileName(QStringLiteral("/tmp/list")), QStringLiteral("/tmp/list.csv"));
    EXPECT_EQ(csvExportFileName(QStringLiteral("/tmp/list.csv")), QStringLiteral("/tmp/list.csv"));
    EXPECT_EQ(csvExportFileName(QStringLiteral("/tmp/list.CSV")), QStringLiteral("/tmp/list.CSV"));
}

TEST(CsvExport, WritesLatin1WithCrLfAndReportsFailures)
{
    QTemporaryDir dir;
    MemoryImage m = smallImage();
    m.at(2, 37, Tag) = QStringLiteral("Caf\u00e9");
    // The name "bank" has no extension, so the file becomes bank.csv and r.path reports the name
    // actually written.
    const CsvExportResult r = writeCsvExport(m, ExportChoice::CurrentBank, 2, dir.filePath(QStringLiteral("bank")));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, dir.filePath(QStringLiteral("bank.csv")));
    QByteArray bytes;
    ASSERT_TRUE(readFileBytes(r.path, bytes));
    EXPECT_TRUE(bytes.startsWith("Bank,Channel,Frequency,Tag,"));
    // é is written as the single Latin-1 byte 0xE9.
    EXPECT_TRUE(bytes.contains("3,237,0155.2200,Caf\xe9,On,"));
    // There are 101 CRLFs, one each for the header and the 100 channel lines, the last included.
    EXPECT_EQ(bytes.count("\r\n"), 101);
    EXPECT_TRUE(bytes.endsWith("Empty,,,,,,,,,,,\r\n"));

    // A folder that does not exist: the three-line message, nothing written.
    const CsvExportResult bad = writeCsvExport(m, ExportChoice::Search, 0, dir.filePath(QStringLiteral("no/such.csv")));
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.message.startsWith(QLatin1String("Problem in export routine 1.\r\n Err = 75\r\n Error: ")))
        << bad.message.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no/such.csv"))));
}
