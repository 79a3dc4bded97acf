/*
 * Checks that images written by writeMemFile come back through readMemFile with every table
 * intact, and that the written layout, older KORVEL versions, damaged files and failed writes give
 * the expected results. It also checks that readTalmexFile imports the sections each Talmex
 * version carries. The MemFile fixture gives each test its own temporary directory and default
 * Settings. expectFileContentEqual compares two images table by table, and talmexFile builds
 * Talmex input from an image, so each test can start from filledImage and check what survives.
 */
#include "corefixtures.h"

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// A new QTemporaryDir per test holds every file a test writes, and path() names a file inside it;
// settings keeps Settings' defaults unless a test changes them.
class MemFile : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    Settings settings;
};

// Everything a MEM file carries, compared table by table; the first difference is reported.
void expectFileContentEqual(const MemoryImage &want, const MemoryImage &got)
{
    // ASSERT inside this void helper ends it at the first channel or ID entry mismatch, while the
    // smaller tables use EXPECT and report every mismatch.
    for (int b = 0; b < ScannerBanks; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            for (int f = Frequency; f < FieldCount; ++f)
                ASSERT_EQ(got.at(b, c, f), want.at(b, c, f)) << "bank " << b << " ch " << c << " field " << f;
            ASSERT_EQ(got.comments[c][b], want.comments[c][b]) << "bank " << b << " ch " << c;
            // The line-number field is checked against the absolute channel rather than against
            // want, so bank 1 channel 1 must read "101" after any read.
            ASSERT_EQ(got.at(b, c, LineNumber), QString::number(absoluteChannel(b, c)));
        }
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(got.bankTags[n], want.bankTags[n]) << n;
    for (int b = 0; b < 10; ++b) {
        for (int e = 0; e < 100; ++e)
            for (int k = 0; k < 5; ++k)
                ASSERT_EQ(got.idEntries[b][e][k], want.idEntries[b][e][k]) << b << "/" << e << "/" << k;
        for (int l = 0; l < 10; ++l)
            EXPECT_EQ(got.idListTags[b][l], want.idListTags[b][l]);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(got.trunkSystemSettings[b][k], want.trunkSystemSettings[b][k]);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(got.trunkBankSettings[b][r][k], want.trunkBankSettings[b][r][k]);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(got.searchData[b][k], want.searchData[b][k]);
        EXPECT_EQ(got.trunkType[b], want.trunkType[b]);
        EXPECT_EQ(got.scanBankActive[b], want.scanBankActive[b]);
        EXPECT_EQ(got.searchBankActive[b], want.searchBankActive[b]);
        EXPECT_EQ(got.priorityChannels[b], want.priorityChannels[b]);
    }
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(got.fipsCodes[k], want.fipsCodes[k]);
}

// A Talmex file of version 1..7 holding src: 10 banks of 50 channels, then each later version
// brings its further sections (tags, IDs, trunk data, search data, comments, active banks).
QByteArray talmexFile(const MemoryImage &src, int version)
{
    // Turns the first count values into ,"v1","v2",... with nothing escaped, the form every list
    // section of the file uses.
    auto quoted = [](const auto &values, int count) {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QStringLiteral(",\"") + values[i] + QLatin1Char('"');
        return s;
    };
    // Version 1 yields "V1.00" and the others "V1.0" plus the digit, so 5 gives "TALMEX BC780 MEM
    // V1.05".
    QStringList t{QStringLiteral("TALMEX BC780 MEM V1.0%1").arg(version == 1 ? 0 : version)};
    for (int b = 0; b < 10; ++b)
        for (int c = 1; c <= 50; ++c) {
            // Talmex numbers its channels 1 to 500 across 10 banks of 50, so bank 3 channel 7 is
            // written as 157; channels 51 to 100 of each bank get no line.
            QString l = QString::number(b * 50 + c);
            for (int f = 1; f < FieldCount; ++f)
                l += QStringLiteral(",\"") + src.at(b, c, f) + QLatin1Char('"');
            // Only version 7 adds the channel comment as the last quoted item.
            if (version >= 7)
                l += QStringLiteral(",\"") + src.comments[c][b] + QLatin1Char('"');
            t << l;
        }
    if (version >= 2) {
        // A line holding one blank comes before the twelve bank tags, as in the KORVEL layout.
        t << QStringLiteral(" ");
        for (int n = 0; n < 12; ++n)
            t << QStringLiteral("#$BT%1 ").arg(n) + src.bankTags[n];
    }
    if (version >= 3) {
        // The SR lines hold fixed items, not values from src, so the reader has to step over them.
        for (int n = 0; n < 10; ++n)
            t << QStringLiteral("SR%1 ,\"1\",\"2\"").arg(n);
        for (int b = 0; b < 10; ++b)
            for (int e = 0; e < 100; ++e)
                t << QStringLiteral("TD%1 ").arg(b * 100 + e) + quoted(src.idEntries[b][e], 5);
        for (int b = 0; b < 10; ++b)
            t << QStringLiteral("TID%1 ").arg(b) + quoted(src.idListTags[b], 10);
    }
    if (version >= 4) {
        for (int b = 0; b < 10; ++b)
            t << QStringLiteral("TSI%1 ").arg(b) + quoted(src.trunkSystemSettings[b], 10);
        for (int n = 0; n < 10; ++n)
            t << QStringLiteral("#$TT%1 ").arg(n) + src.trunkType[n];
        // TBS lines have no blank before the comma; a version 4 row holds three values and later
        // rows eight, the split that TalmexVersionsReadTheirSections checks as two sections.
        for (int b = 0; b < 10; ++b)
            for (int r = 0; r < 3; ++r)
                t << QStringLiteral("#$TBS%1").arg(b) +
                         quoted(src.trunkBankSettings[b][r], version == 4 ? 3 : 8);
    }
    // Search data exists from version 6 on; version 5 differs from 4 only in its longer TBS rows.
    if (version >= 6)
        for (int n = 0; n < 10; ++n)
            t << QStringLiteral("#$SD%1").arg(n) + quoted(src.searchData[n], 10);
    // Both active-bank lists are written as numbers, each in quotes.
    if (version >= 7) {
        QStringList scan, search;
        for (int b = 0; b < 10; ++b) {
            scan << QString::number(src.scanBankActive[b]);
            search << QString::number(src.searchBankActive[b]);
        }
        t << QStringLiteral("#$LKM") + quoted(scan, 10) << QStringLiteral("#$LKS") + quoted(search, 10);
    }
    // Lines are joined with CR LF, encoded as Latin-1, and the last line also ends with CR LF.
    return t.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

TEST_F(MemFile, RoundTripRestoresEverythingButDummyBankAndSearchRanges)
{
    const MemoryImage original = filledImage();
    const MemWriteResult w = writeMemFile(original, settings, path("a.mem"));
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    MemoryImage back; // a fresh image with its own defaults, then the file on top
    // Before the read, the dummy bank holds a frequency and search data item 7 holds text.
    // Afterwards the dummy bank is empty and item 7 is unchanged, which shows what the reader
    // clears and what it leaves.
    back.at(DummyBank, 5, Frequency) = QStringLiteral("0155.0000");
    back.searchData[3][7] = QStringLiteral("kept");
    std::vector<int> progress;
    // The callback records progress values; they must peak at 100, and the last must be -1.
    const MemReadResult r = readMemFile(back, path("a.mem"), [&](int p) { progress.push_back(p); });
    ASSERT_EQ(r.status, MemReadResult::Ok) << r.message.toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    expectFileContentEqual(original, back);

    for (int c = 1; c <= ChannelsPerBank; ++c) {
        EXPECT_TRUE(back.isEmptyChannel(DummyBank, c));
        EXPECT_TRUE(back.comments[c][DummyBank].isEmpty());
    }
    // Items 1 to 5 of each of the ten rows in the search-range bank parse as 0 after reading,
    // whatever original held there.
    for (int n = 0; n < 10; ++n)
        for (int f = 1; f <= 5; ++f)
            EXPECT_EQ(parseNumber(back.channels[f][n][SearchRangeBank]), 0.0);
    // Only items 0..4 of each search data line are taken from the file.
    EXPECT_EQ(back.searchData[3][7], QStringLiteral("kept"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), -1);
    EXPECT_EQ(*std::max_element(progress.begin(), progress.end()), 100);
}

TEST_F(MemFile, LayoutOfWrittenFile)
{
    // A default image with one channel, one priority channel and one active scan bank set, so the
    // expected lines can be spelled out in full.
    MemoryImage m;
    m.at(1, 1, Frequency) = QStringLiteral("0155.2200");
    m.at(1, 1, Tag) = QStringLiteral("Fire, North");
    m.priorityChannels[3] = 345;
    m.scanBankActive[0] = 1;
    ASSERT_TRUE(writeMemFile(m, settings, path("l.mem")).ok);
    const QByteArray bytes = fileBytes(path("l.mem"));
    EXPECT_FALSE(bytes.contains("\r\r")) << "CR LF line ends only";
    const QStringList lines = fileLines(path("l.mem"));
    // The file holds one header, 1000 channel lines, a blank line, 12 bank tags, 10 SR, 1000 TD,
    // 10 TID, 10 TSI, 10 TT, 30 TBS, 10 SD, then LKM, LKS, FIPS and 10 PRCH: 2107 in all. Channel
    // n is lines[n], and PRCH0 is lines[2097], so PRCH3 is lines[2100].
    ASSERT_EQ(lines.size(), 1 + 1000 + 1 + 12 + 10 + 1000 + 10 + 10 + 10 + 30 + 10 + 1 + 1 + 1 + 10);
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("KORVEL MEM V1.02 - ")));
    // The header holds no comma, while the tag "Fire, North" keeps its comma safe inside its
    // quotes.
    EXPECT_FALSE(lines[0].contains(QLatin1Char(',')));
    EXPECT_EQ(
        lines[101],
        QStringLiteral(
            "101,\"0155.2200\",\"Fire, North\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""));
    EXPECT_EQ(lines[1001], QStringLiteral(" "));
    EXPECT_EQ(lines[1002], QStringLiteral("#$BT0 Bank: 1"));
    EXPECT_EQ(lines[1013], QStringLiteral("#$BT11 Search"));
    EXPECT_TRUE(lines[1014].startsWith(QLatin1String("SR0 ,\"")));
    EXPECT_TRUE(lines[1024].startsWith(QLatin1String("TD0 ,\"")));
    EXPECT_TRUE(lines[2023].startsWith(QLatin1String("TD999 ,\"")));
    EXPECT_EQ(lines[2024],
              QStringLiteral("TID0 ,\"Bank 1 List 1\",\"Bank 1 List 2\",\"Bank 1 List 3\",\"Bank 1 List "
                             "4\",\"Bank 1 List 5\",\"Bank 1 List 6\",\"Bank 1 List 7\",\"Bank 1 List "
                             "8\",\"Bank 1 List 9\",\"Bank 1 List 10\""));
    EXPECT_TRUE(lines[2034].startsWith(QLatin1String("TSI0 ,\"")));
    EXPECT_EQ(lines[2044], QStringLiteral("#$TT0 "));
    EXPECT_EQ(lines[2054], QStringLiteral("#$TBS0,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""));
    EXPECT_TRUE(lines[2084].startsWith(QLatin1String("#$SD0,\"")));
    EXPECT_EQ(lines[2094],
              QStringLiteral("#$LKM,\"1\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\""));
    EXPECT_TRUE(lines[2095].startsWith(QLatin1String("#$LKS,\"0\"")));
    EXPECT_TRUE(lines[2096].startsWith(QLatin1String("FIPS,\"\"")));
    EXPECT_EQ(lines[2100], QStringLiteral("PRCH3 345"));
}

TEST_F(MemFile, SaveNamesOffWritesNoneForEveryTag)
{
    // With savenames 0, each of the 12 bank tags reads back as "None", whatever filledImage held.
    settings.savenames = 0;
    ASSERT_TRUE(writeMemFile(filledImage(), settings, path("n.mem")).ok);
    MemoryImage back;
    ASSERT_EQ(readMemFile(back, path("n.mem")).status, MemReadResult::Ok);
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(back.bankTags[n], QStringLiteral("None")) << n;
}

TEST_F(MemFile, DoubleQuoteAndLineBreakInValuesKeepFileReadable)
{
    MemoryImage m = filledImage();
    // Double quotes come back as apostrophes, and each CR or LF as one blank: "two\r\nlines" gives
    // two blanks and "A\nB" gives one.
    m.at(0, 1, Tag) = QStringLiteral("He said \"go\", ok");
    m.comments[1][0] = QStringLiteral("two\r\nlines");
    m.idEntries[0][0][1] = QStringLiteral("\"");
    m.bankTags[0] = QStringLiteral("A\nB");
    ASSERT_TRUE(writeMemFile(m, settings, path("q.mem")).ok);

    MemoryImage back;
    ASSERT_EQ(readMemFile(back, path("q.mem")).status, MemReadResult::Ok);
    EXPECT_EQ(back.at(0, 1, Tag), QStringLiteral("He said 'go', ok"));
    EXPECT_EQ(back.comments[1][0], QStringLiteral("two  lines"));
    EXPECT_EQ(back.idEntries[0][0][1], QStringLiteral("'"));
    EXPECT_EQ(back.bankTags[0], QStringLiteral("A B"));
    // Nothing after the odd values shifted.
    m.at(0, 1, Tag) = back.at(0, 1, Tag);
    m.comments[1][0] = back.comments[1][0];
    m.idEntries[0][0][1] = back.idEntries[0][0][1];
    m.bankTags[0] = back.bankTags[0];
    expectFileContentEqual(m, back);
}

TEST_F(MemFile, OlderVersionsLoad)
{
    const MemoryImage original = filledImage();
    ASSERT_TRUE(writeMemFile(original, settings, path("new.mem")).ok);
    QStringList lines = fileLines(path("new.mem"));

    // V1.01: same layout, other header.
    lines[0] = QStringLiteral("KORVEL MEM V1.01");
    // V1.01 has the same layout and differs only in its header, so rewriting the first line is
    // enough to make one.
    writeBytes(path("v101.mem"), lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    MemoryImage m101;
    ASSERT_EQ(readMemFile(m101, path("v101.mem")).status, MemReadResult::Ok);
    expectFileContentEqual(original, m101);

    // V1.00: ends after the active-bank lines; FIPS and priority channels keep their values.
    lines[0] = QStringLiteral("KORVEL MEM V1.00 - old");
    // Dropping the last 11 lines removes the FIPS line and the 10 PRCH lines, leaving the LKS line
    // last, as in V1.00.
    const QStringList v100 = lines.mid(0, lines.size() - 11);
    ASSERT_TRUE(v100.last().startsWith(QLatin1String("#$LKS")));
    writeBytes(path("v100.mem"), v100.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    MemoryImage m100;
    // Values set before the read show that a V1.00 file leaves FIPS codes and priority channels as
    // they were instead of clearing them.
    m100.fipsCodes[2] = QStringLiteral("before");
    m100.priorityChannels[4] = 444;
    const MemReadResult r = readMemFile(m100, path("v100.mem"));
    ASSERT_EQ(r.status, MemReadResult::Ok) << r.message.toStdString();
    EXPECT_EQ(m100.fipsCodes[2], QStringLiteral("before"));
    EXPECT_EQ(m100.priorityChannels[4], 444);
    EXPECT_EQ(m100.at(9, 100, Tag), original.at(9, 100, Tag));
    EXPECT_EQ(m100.searchBankActive, original.searchBankActive);
}

TEST_F(MemFile, BadFilesGiveTheProgramsMessages)
{
    ASSERT_TRUE(writeMemFile(filledImage(), settings, path("good.mem")).ok);
    const QStringList lines = fileLines(path("good.mem"));
    // cut keeps the first keepLines lines of the good file, each ending in CR LF, then appends
    // extra with no line end, so the file stops at a chosen point.
    auto cut = [&](const QString &name, int keepLines, const QString &extra = QString()) {
        QByteArray b = lines.mid(0, keepLines).join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        b += extra.toLatin1();
        writeBytes(path(name), b);
        return path(name);
    };
    writeBytes(path("other.mem"), "SOMETHING ELSE\r\n1,2,3\r\n");

    struct Case
    {
        QString file;
        MemReadResult::Status status;
        QString message;
        bool imageKept;
    };
    // In these cases the message's numbers follow bank, channel or entry, and item. 151 lines hold
    // the header and channels 1 to 150, so the read stops at 1 / 51 / 0. 205 TD lines hold banks 0
    // and 1 and entries 0 to 4 of bank 2, so it stops at 2 / 5 / 0.
    const Case cases[] = {
        {path("other.mem"), MemReadResult::Incompatible, "File is not compatible with this version.", true},
        {path("missing.mem"), MemReadResult::Invalid, "Not a valid file! Line: 0 / 0 / 0 Error: 53", true},
        // header + bank 0 + half of bank 1: fails on the first item of channel 151
        {cut("c150.mem", 151), MemReadResult::Invalid, "Not a valid file! Line: 1 / 51 / 0 Error: 62", false},
        // a channel line cut after its tag
        {cut("mid.mem", 10, "10,\"0150.1250\",\"x\""), MemReadResult::Invalid,
         "Not a valid file! Line: 0 / 10 / 3 Error: 62", false},
        // ends inside the trunk ID lines (bank 2, entry 5 missing)
        {cut("td.mem", 1 + 1000 + 1 + 12 + 10 + 205), MemReadResult::Invalid,
         "Not a valid file! Line: 2 / 5 / 0 Error: 62", false},
    };
    for (const Case &c : cases) {
        MemoryImage m;
        m.at(4, 4, Frequency) = QStringLiteral("0444.0000");
        const MemReadResult r = readMemFile(m, c.file);
        EXPECT_EQ(r.status, c.status) << c.file.toStdString();
        EXPECT_EQ(r.message, c.message);
        // fileMissing is true only for the file that does not exist, not for a foreign or
        // truncated one.
        EXPECT_EQ(r.fileMissing, c.file.endsWith(QLatin1String("missing.mem")));
        EXPECT_EQ(m.at(4, 4, Frequency) == QStringLiteral("0444.0000"), c.imageKept) << c.file.toStdString();
    }
    // What was read before the end stays.
    MemoryImage part;
    readMemFile(part, path("c150.mem"));
    EXPECT_EQ(part.at(1, 50, Tag), filledImage().at(1, 50, Tag));
    EXPECT_TRUE(part.isEmptyChannel(1, 51));
}

TEST_F(MemFile, DotMemAloneIsWrittenAsBc250Mem)
{
    // The file lands in the working directory, so the test moves into the temporary directory and
    // moves back right after the call, before any check can end the test.
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const MemWriteResult w = writeMemFile(MemoryImage(), settings, QStringLiteral(".mem"));
    QDir::setCurrent(old);
    EXPECT_TRUE(w.ok);
    // A name that is only the extension gets "bc250" in front, and w.path reports the name
    // actually used.
    EXPECT_EQ(w.path, QStringLiteral("bc250.mem"));
    EXPECT_TRUE(QFile::exists(path("bc250.mem")));
    EXPECT_FALSE(QFile::exists(path(".mem")));
}

TEST_F(MemFile, FailedWriteKeepsTheOldFile)
{
    MemoryImage first;
    first.at(0, 1, Tag) = QStringLiteral("first");
    ASSERT_TRUE(writeMemFile(first, settings, path("keep.mem")).ok);
    const QByteArray before = fileBytes(path("keep.mem"));

    MemWriteResult w;
    {
        // A limit of half the old file's size makes the write fail. The limit object ends with the
        // block, so the later write is not under it.
        FileSizeLimit limit(before.size() / 2);
        w = writeMemFile(filledImage(), settings, path("keep.mem"));
    }
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.isEmpty());
    // Unchanged bytes, and keep.mem as the only file, show that the failed write neither touched
    // the target nor left a temporary file behind.
    EXPECT_EQ(fileBytes(path("keep.mem")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.mem")})
        << "no temporary left";

    // A path through directories that do not exist fails with an error text.
    const MemWriteResult noDir = writeMemFile(first, settings, path("no/such/dir/x.mem"));
    EXPECT_FALSE(noDir.ok);
    EXPECT_FALSE(noDir.error.isEmpty());
}

TEST_F(MemFile, TalmexFiles)
{
    // A Talmex V1.05 file: 10 banks x 50 channels without comments, tags, 10 skipped lines,
    // IDs, ID list tags, trunk systems, trunk types and eight trunk bank values per row.
    const MemoryImage src = filledImage();
    writeBytes(path("t.mem"), talmexFile(src, 5));

    // Preset values show what the import clears and what it keeps: this search data is emptied
    // even though V1.05 carries none, while the active scan bank stays.
    MemoryImage m;
    m.searchData[2][1] = QStringLiteral("old");
    m.scanBankActive[1] = 1;
    // Bank 3, given as the third argument, gets frequency "Empty" and tag " " past channel 50,
    // while every bank's channels 51 to 100 test as empty.
    const MemReadResult r = readTalmexFile(m, path("t.mem"), 3);
    ASSERT_EQ(r.status, MemReadResult::Ok) << r.message.toStdString();
    for (int b = 0; b < 10; ++b) {
        for (int c = 1; c <= 50; ++c)
            for (int f = Frequency; f < FieldCount; ++f)
                ASSERT_EQ(m.at(b, c, f), src.at(b, c, f)) << b << "/" << c << "/" << f;
        for (int c = 51; c <= 100; ++c)
            ASSERT_TRUE(m.isEmptyChannel(b, c)) << b << "/" << c;
        EXPECT_EQ(m.trunkType[b], src.trunkType[b]);
        EXPECT_EQ(m.idEntries[b][99][4], src.idEntries[b][99][4]);
        EXPECT_EQ(m.idListTags[b][9], src.idListTags[b][9]);
        EXPECT_EQ(m.trunkBankSettings[b][2][7], src.trunkBankSettings[b][2][7]);
        EXPECT_EQ(m.trunkSystemSettings[b][9], src.trunkSystemSettings[b][9]);
    }
    EXPECT_EQ(m.bankTags[11], src.bankTags[11]);
    EXPECT_EQ(m.at(3, 60, Frequency), QStringLiteral("Empty")) << "the shown bank is cleared Talmex-style";
    EXPECT_EQ(m.at(3, 60, Tag), QStringLiteral(" "));
    EXPECT_TRUE(m.comments[1][0].isEmpty()) << "V1.05 carries no comments";
    EXPECT_TRUE(m.searchData[2][1].isEmpty());
    EXPECT_EQ(m.scanBankActive[1], 1) << "V1.05 carries no active banks";

    // A file that is no Talmex file leaves the table alone; one that ends early has cleared it.
    struct Case
    {
        QByteArray header;
        MemReadResult::Status status;
        QString message;
        bool imageKept;
    };
    // A KORVEL header is refused as NotTalmex, and a Talmex header without a version as
    // Incompatible, both leaving the image alone. A V1.07 header with no lines after it fails at
    // bank 0 channel 1 after clearing, so channels and comments then differ from src.
    const Case cases[] = {
        {"KORVEL MEM V1.02", MemReadResult::NotTalmex,
         "This is not an TALMEX file! For KORVEL mem files select FILE _ OPEN", true},
        {"TALMEX BC780 MEM", MemReadResult::Incompatible, "File is not compatible.", true},
        {"TALMEX BC780 V1.07", MemReadResult::Invalid, "Not a valid file! Line: 0 / 1 / 0 Error: 62", false},
    };
    for (const Case &c : cases) {
        writeBytes(path("bad.mem"), c.header + "\r\n");
        MemoryImage x = filledImage();
        const MemReadResult br = readTalmexFile(x, path("bad.mem"), 0);
        EXPECT_EQ(br.status, c.status) << c.header.constData();
        EXPECT_EQ(br.message, c.message);
        EXPECT_EQ(x.at(4, 70, Frequency) == src.at(4, 70, Frequency), c.imageKept) << c.header.constData();
        EXPECT_EQ(x.comments[4][9] == src.comments[4][9], c.imageKept) << c.header.constData();
    }
}

TEST_F(MemFile, TalmexVersionsReadTheirSections)
{
    const MemoryImage src = filledImage();
    // Each version is read into a fresh image, and each section must match src exactly when the
    // version is at least the one that introduced it.
    for (int v = 1; v <= 7; ++v) {
        writeBytes(path("v.mem"), talmexFile(src, v));
        MemoryImage m;
        const MemReadResult r = readTalmexFile(m, path("v.mem"), 0);
        ASSERT_EQ(r.status, MemReadResult::Ok) << "V" << v << " " << r.message.toStdString();
        struct Section
        {
            const char *name;
            int fromVersion;
            bool read;
        };
        const Section sections[] = {
            {"channels", 1, m.at(2, 50, Tag) == src.at(2, 50, Tag)},
            {"bank tags", 2, m.bankTags[3] == src.bankTags[3]},
            {"trunk IDs", 3, m.idEntries[4][99][4] == src.idEntries[4][99][4]},
            {"ID list tags", 3, m.idListTags[4][9] == src.idListTags[4][9]},
            {"trunk systems", 4, m.trunkSystemSettings[5][9] == src.trunkSystemSettings[5][9]},
            {"trunk types", 4, m.trunkType[6] == src.trunkType[6]},
            {"trunk bank values 1..3", 4, m.trunkBankSettings[7][2][2] == src.trunkBankSettings[7][2][2]},
            {"trunk bank values 4..8", 5, m.trunkBankSettings[7][2][7] == src.trunkBankSettings[7][2][7]},
            {"search data", 6, m.searchData[8][4] == src.searchData[8][4]},
            {"comments", 7, m.comments[50][2] == src.comments[50][2]},
            {"active banks", 7,
             m.scanBankActive == src.scanBankActive && m.searchBankActive == src.searchBankActive},
        };
        for (const Section &s : sections)
            EXPECT_EQ(s.read, v >= s.fromVersion) << "V" << v << " " << s.name;
    }
}

} // namespace
