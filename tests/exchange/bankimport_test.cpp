// Bank imports from MEM files (channels, trunk IDs) and Icom clone files: reading, decoding,
// the dialogs' apply, override and all-banks paths, and refusal of foreign files.

#include "support/testenv.h"

#include "core/memfile.h"
#include "core/textfile.h"
#include "exchange/bankimport.h"
#include "exchange/bankimportdialog.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// A source MEM file: bank b holds channel c with frequency (400 + b).c, tag "S<b>-<c>".
QString writeSourceMem(const QTemporaryDir &dir, const QString &name = QStringLiteral("source.mem"))
{
    MemoryImage m;
    // Banks 0..9 each get channels 1..3, and bank b channel c gets frequency "04bc.5000". For
    // example, bank 4 channel 2 gives "0442.5000", which ReadsChannelsIdsAndTags expects at
    // channels[Frequency][2][4] and the dialog test shows at viewer row 1, column 4.
    for (int b = 0; b < 10; ++b) {
        m.clearBank(b);
        for (int c = 1; c <= 3; ++c) {
            m.at(b, c, Frequency) = QStringLiteral("04%1%2.5000").arg(b).arg(c);
            m.at(b, c, Tag) = QStringLiteral("S%1-%2").arg(b).arg(c);
            m.at(b, c, Mode) = QStringLiteral("3");
        }
        // Tags are numbered from 1, so bank 9 reads "Source 10" and bank 4 shows as "5: Source 5"
        // once names are on.
        m.bankTags[b] = QStringLiteral("Source %1").arg(b + 1);
        // ID entry 5 of bank b holds "b005" and a matching tag. This lets the trunk-ID tests spot
        // which source bank arrived, e.g. source 6 copied into bank 1 gives "6005".
        m.idEntries[b][5][0] = QString::number(b) + QStringLiteral("005");
        m.idEntries[b][5][1] = QStringLiteral("Id tag %1").arg(b);
    }
    Settings s;
    s.savenames = 1;
    const QString path = dir.filePath(name);
    // EXPECT rather than ASSERT, because gtest's fatal ASSERT macros only compile in functions
    // returning void.
    EXPECT_TRUE(writeMemFile(m, s, path).ok);
    return path;
}

// One 16-byte dump line.
QString dumpLine(int address, const QString &data)
{
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper() + QStringLiteral("10") + data;
}

// Data of a channel: BCD digits (8), filler up to the mode digit, step digit, 12 name digits.
QString channelData(const QString &bcd, QChar mode, QChar step, const QString &nameHex)
{
    // The result is 8 + 8 + 1 + 2 + 1 hex digits plus 12 name digits, which makes 32 digits, the
    // 16 bytes a dump line carries. It is upper-cased so the name bytes match the rest.
    QString d = bcd + QStringLiteral("00000000") + mode + QStringLiteral("00") + step + nameHex;
    return d.toUpper();
}

QString nameHex(const QByteArray &name)
{
    // Each character becomes two hex digits, and a space becomes "FF". For example, "ABC DE" gives
    // "414243FF4445". The callers always pass six characters, which fills the 12 name digits.
    QString s;
    for (char c : name)
        s += c == ' ' ? QStringLiteral("FF") : QStringLiteral("%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    return s;
}

// A clone file of the 400-channel layout; channels not given are empty ("FFF...").
QString writeIcf(const QTemporaryDir &dir, const QMap<int, QString> &channels, int extraDataLines = 0)
{
    // Two header lines come before the data, so a file written here has 2 + IcfDataLines +
    // extraDataLines lines.
    QStringList lines{QStringLiteral("12340001"), QStringLiteral("#")};
    const QString empty(32, QLatin1Char('F'));
    // Map keys are data line indexes, with line n at address n * 16. A key of bank * 50 + channel
    // index puts a channel in a bank; for example, key 353 is bank 7, channel 4.
    for (int n = 0; n < IcfDataLines + extraDataLines; ++n)
        lines << dumpLine(n * 16, channels.value(n, empty));
    const QString path = dir.filePath(QStringLiteral("radio.icf"));
    EXPECT_TRUE(writeTextLines(path, lines).ok);
    return path;
}

} // namespace

TEST(MemBankImport, ReadsChannelsIdsAndTags)
{
    QTemporaryDir dir;
    const QString path = writeSourceMem(dir);
    MemBankSource channels;
    // A channel import fills the frequencies and bank tags; the trunk-ID read below uses the same
    // file.
    ASSERT_TRUE(readMemBankSource(path, MemImportKind::Channels, channels).ok());
    EXPECT_EQ(channels.channels[Frequency][2][4], QStringLiteral("0442.5000"));
    EXPECT_EQ(channels.bankTags[9], QStringLiteral("Source 10"));
    MemBankSource ids;
    ASSERT_TRUE(readMemBankSource(path, MemImportKind::TrunkIds, ids).ok());
    EXPECT_EQ(ids.idEntries[7][5][0], QStringLiteral("7005"));
    EXPECT_EQ(ids.idEntries[7][5][1], QStringLiteral("Id tag 7"));
    EXPECT_TRUE(ids.channels[Frequency][2][4].isEmpty()); // the trunk import skips channels
}

TEST(MemBankImport, RefusesNewerAndShortFiles)
{
    QTemporaryDir dir;
    const QString path = writeSourceMem(dir);
    QByteArray bytes;
    ASSERT_TRUE(readFileBytes(path, bytes));
    QByteArray newer = bytes;
    // Only the version in the header changes, and that alone gives the "not compatible" message
    // instead of the generic one.
    newer.replace("KORVEL MEM V1.02", "KORVEL MEM V1.03");
    ASSERT_TRUE(writeFileBytes(dir.filePath(QStringLiteral("newer.mem")), newer).ok);
    // One third of the file cuts it mid-way through the channel data.
    ASSERT_TRUE(writeFileBytes(dir.filePath(QStringLiteral("short.mem")), bytes.left(bytes.size() / 3)).ok);
    // The file is cut at the first "TD0 " marker, so everything from there on is gone. A trunk-ID
    // import fails on it, while a channel import still succeeds (checked below).
    ASSERT_TRUE(writeFileBytes(dir.filePath(QStringLiteral("noids.mem")), bytes.left(bytes.indexOf("TD0 "))).ok);
    struct Case
    {
        const char *file;
        MemImportKind kind;
        QString message;
    };
    const Case cases[] = {
        {"newer.mem", MemImportKind::Channels, QStringLiteral("File is not compatible.")},
        {"short.mem", MemImportKind::Channels, QStringLiteral("Not a valid file!")},
        {"noids.mem", MemImportKind::TrunkIds, QStringLiteral("Not a valid file!")},
        {"missing.mem", MemImportKind::Channels, QStringLiteral("Not a valid file!")},
    };
    for (const Case &c : cases) {
        MemBankSource s;
        const ImportReadResult r = readMemBankSource(dir.filePath(QLatin1String(c.file)), c.kind, s);
        EXPECT_FALSE(r.ok()) << c.file;
        EXPECT_EQ(r.message, c.message) << c.file;
    }
    // A channel import does not need the ID section.
    MemBankSource s;
    EXPECT_TRUE(readMemBankSource(dir.filePath(QStringLiteral("noids.mem")), MemImportKind::Channels, s).ok());
}

// "Import All banks" after a file that ends early copies the banks that were read whole and
// leaves the other destination banks as they were.
TEST(MemBankImport, ImportAllAfterAShortFileCopiesOnlyTheBanksRead)
{
    QTemporaryDir dir;
    QByteArray bytes;
    ASSERT_TRUE(readFileBytes(writeSourceMem(dir), bytes));
    const QString shortFile = dir.filePath(QStringLiteral("short.mem"));
    ASSERT_TRUE(writeFileBytes(shortFile, bytes.left(bytes.size() / 3)).ok);
    const QString noIds = dir.filePath(QStringLiteral("noids.mem"));
    ASSERT_TRUE(writeFileBytes(noIds, bytes.left(bytes.indexOf("TD0 "))).ok);

    struct Case
    {
        BankImportDialog::Source kind;
        QString path;
    };
    // One case per source kind, each with the file that ends before its data is complete.
    for (const Case &c : {Case{BankImportDialog::Source::MemChannels, shortFile},
                          Case{BankImportDialog::Source::MemTrunkIds, noIds}}) {
        SCOPED_TRACE(c.path.toStdString());
        // A fresh environment per case, so the first case's import cannot show up in the second.
        TestEnv env;
        MemoryImage &image = env.session.image;
        // Each bank gets marker data the source lacks: channel 50 (the source fills only channels
        // 1..3) and ID entry 7. A bank that was copied over loses channel 50.
        for (int b = 0; b < ScannerBanks; ++b) {
            image.clearBank(b);
            image.at(b, 50, Frequency) = QStringLiteral("0155.0000");
            image.idEntries[b][7][0] = QStringLiteral("7777");
        }
        // This read only learns how many banks are complete, so its result is not checked.
        MemBankSource probe;
        readMemBankSource(c.path, c.kind == BankImportDialog::Source::MemChannels ? MemImportKind::Channels
                                                                                   : MemImportKind::TrunkIds, probe);
        const int read = probe.banksRead;
        if (c.kind == BankImportDialog::Source::MemChannels) {
            EXPECT_GE(read, 1);
            EXPECT_LT(read, ScannerBanks);
        } else {
            // A trunk-ID file cut before its ID section has no complete bank at all.
            EXPECT_EQ(read, 0);
        }
        BankImportDialog dialog(env.session, c.kind);
        // readPath reports failure for these cut files, yet importAll still runs, and the loop
        // below checks that only whole banks arrive.
        EXPECT_FALSE(dialog.readPath(c.path));
        dialog.importAll();
        for (int b = 0; b < ScannerBanks; ++b) {
            SCOPED_TRACE(b);
            // For example, with read = 3, banks 0, 1 and 2 get "0401.5000", "0411.5000" and
            // "0421.5000" at channel 1, and every later bank keeps the "0" its clearing left
            // there.
            const bool copied = b < read;
            if (c.kind == BankImportDialog::Source::MemChannels) {
                EXPECT_EQ(image.isEmptyChannel(b, 50), copied);
                EXPECT_EQ(image.at(b, 1, Frequency), copied ? QStringLiteral("04%1").arg(b) + QStringLiteral("1.5000") : QStringLiteral("0"));
            } else {
                // No bank was read, so no ID entry in any bank may change.
                EXPECT_EQ(image.idEntries[b][7][0], QStringLiteral("7777"));
            }
        }
    }
}

TEST(MemBankImport, DialogNamesRedNoteAndOverride)
{
    TestEnv env;
    QTemporaryDir dir;
    MemoryImage &image = env.session.image;
    for (int b = 0; b <= DummyBank; ++b)
        image.clearBank(b);
    // The leading spaces do not show on the destination button, which reads "3: Police".
    image.bankTags[2] = QStringLiteral("  Police");
    // Bank 2 gets a frequency, making it non-empty for the override question, plus a line number
    // and a comment that an override must keep.
    image.at(2, 50, Frequency) = QStringLiteral("0155.0000");
    image.at(2, 1, LineNumber) = QStringLiteral("201");
    image.comments[1][2] = QStringLiteral("keep me");

    BankImportDialog dialog(env.session, BankImportDialog::Source::MemChannels);
    env.files.answers << writeSourceMem(dir);
    // chooseFile takes its path from the file-dialog answers queued on the environment.
    ASSERT_TRUE(dialog.chooseFile());
    // Rows are channels and columns are banks, so row 1, column 4 is channel 2 of bank 4. Channel
    // 6 of the source is empty and has no item.
    EXPECT_EQ(dialog.viewer()->item(1, 4)->text(), QStringLiteral("0442.5000"));
    EXPECT_EQ(dialog.viewer()->item(5, 4), nullptr);
    EXPECT_EQ(dialog.destinationButton(2)->text(), QStringLiteral("3: Police"));
    // Apply stays off until both a source and a destination are chosen.
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    EXPECT_TRUE(dialog.redNoteVisible());

    // The names button toggles the source labels between "Bank n" and "n: tag".
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("names")), Qt::LeftButton);
    EXPECT_EQ(dialog.sourceButton(4)->text(), QStringLiteral("5: Source 5"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("names")), Qt::LeftButton);
    EXPECT_EQ(dialog.sourceButton(4)->text(), QStringLiteral("Bank 5"));

    // Emitting the signal directly takes the same path as a mouse click on that cell.
    dialog.viewer()->cellClicked(0, 4); // a cell of bank 5 chooses it
    EXPECT_EQ(dialog.sourceBank(), 4);
    dialog.chooseDestination(2);
    EXPECT_TRUE(dialog.applyButton()->isEnabled());

    // No: the bank stays as it was and the dialog open.
    env.prompter.answer(Prompter::No);
    // The dialog is shown so that isVisible can tell whether ok closed it.
    dialog.show();
    // With a non-empty destination, ok asks first, and a No leaves the image and the dialog
    // unchanged.
    dialog.ok();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].title, QStringLiteral("Override?"));
    EXPECT_EQ(env.prompter.shown[0].text,
              QStringLiteral("Bank is not empty!\nDo you want to override the data in this bank?"));
    EXPECT_EQ(image.at(2, 50, Frequency), QStringLiteral("0155.0000"));
    EXPECT_FALSE(dialog.applied());

    // Yes: fields 1..12 replaced, line numbers and comments stay.
    env.prompter.answer(Prompter::Yes);
    dialog.ok();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.applied());
    EXPECT_EQ(image.at(2, 2, Frequency), QStringLiteral("0442.5000"));
    EXPECT_EQ(image.at(2, 2, Tag), QStringLiteral("S4-2"));
    EXPECT_EQ(image.at(2, 2, Mode), QStringLiteral("3"));
    // The whole bank is replaced, so channel 50, which is absent from the source, goes back to
    // "0".
    EXPECT_EQ(image.at(2, 50, Frequency), QStringLiteral("0"));
    EXPECT_EQ(image.at(2, 1, LineNumber), QStringLiteral("201"));
    EXPECT_EQ(image.comments[1][2], QStringLiteral("keep me"));
}

TEST(MemBankImport, EmptyDestinationNeedsNoQuestionAndImportAllCopiesEveryBank)
{
    TestEnv env;
    QTemporaryDir dir;
    for (int b = 0; b <= DummyBank; ++b)
        env.session.image.clearBank(b);
    const QString path = writeSourceMem(dir);

    BankImportDialog ids(env.session, BankImportDialog::Source::MemTrunkIds);
    ASSERT_TRUE(ids.readPath(path));
    // The dummy bank cannot be a destination for a trunk-ID import.
    EXPECT_FALSE(ids.destinationButton(DummyBank)->isVisibleTo(&ids));
    ids.chooseSource(6);
    ids.chooseDestination(1);
    // Bank 1 was cleared, so apply copies without asking.
    EXPECT_TRUE(ids.apply());
    EXPECT_TRUE(env.prompter.shown.isEmpty());
    EXPECT_EQ(env.session.image.idEntries[1][5][0], QStringLiteral("6005"));
    // After a successful apply, the button turns off until a new choice is made.
    EXPECT_FALSE(ids.applyButton()->isEnabled());

    BankImportDialog all(env.session, BankImportDialog::Source::MemChannels);
    ASSERT_TRUE(all.readPath(path));
    // Import All copies source banks 0..9 onto the same numbers, asking nothing, even though the
    // image already holds data.
    all.importAll();
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(env.session.image.at(b, 3, Tag), QStringLiteral("S%1-3").arg(b));
    EXPECT_TRUE(env.prompter.shown.isEmpty());

    // A file name of another type leaves the dialog empty; a cancelled choice shows nothing.
    BankImportDialog other(env.session, BankImportDialog::Source::MemChannels);
    // The file is neither created nor of the MEM type; the choice still counts, but the viewer
    // stays empty.
    env.files.answers << dir.filePath(QStringLiteral("list.txt"));
    EXPECT_TRUE(other.chooseFile());
    EXPECT_EQ(other.viewer()->item(0, 0), nullptr);
    // An empty answer stands for a cancelled file dialog.
    env.files.answers << QString();
    EXPECT_FALSE(other.chooseFile());
}

TEST(IcfImport, DecodesTheChannelLayout)
{
    struct Case
    {
        QString data;
        QString frequency, mode, step, name;
    };
    // Across these cases, mode digits 0 and 3 give "0", 4 and 7 give "1", 8 and B give "2", and C
    // and F give an empty mode. The all-F line gives no frequency, step digit "F" and six spaces,
    // since each FF name byte decodes to a space.
    const Case cases[] = {
        // The first digit keeps its two low bits; the last digit gives the 6.25 kHz raster.
        {channelData(QStringLiteral("41465187"), '0', '0', nameHex("ABC DE")), QStringLiteral("0146.51875"),
         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("ABC DE")},
        {channelData(QStringLiteral("01465000"), '3', '1', nameHex("      ")), QStringLiteral("0146.5000"),
         QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("      ")},
        {channelData(QStringLiteral("01465001"), '4', '2', nameHex("WX    ")), QStringLiteral("0146.500125"),
         QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("WX    ")},
        {channelData(QStringLiteral("C4620062"), '7', '3', nameHex("FRS1  ")), QStringLiteral("0462.00625"),
         QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("FRS1  ")},
        {channelData(QStringLiteral("01180003"), '8', '6', nameHex("AIR   ")), QStringLiteral("0118.000375"),
         QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("AIR   ")},
        {channelData(QStringLiteral("01181008"), 'B', '9', nameHex("TWR   ")), QStringLiteral("0118.100875"),
         QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("TWR   ")},
        {channelData(QStringLiteral("01181004"), 'C', 'E', nameHex("X     ")), QStringLiteral("0118.1004"),
         QString(), QStringLiteral("E"), QStringLiteral("X     ")},
        {channelData(QStringLiteral("01181009"), 'F', '4', nameHex("Y     ")), QStringLiteral("0118.1009"),
         QString(), QStringLiteral("4"), QStringLiteral("Y     ")},
        {QStringLiteral("FFF") + QString(29, QLatin1Char('F')), QString(), QString(), QStringLiteral("F"),
         QStringLiteral("      ")},
    };
    for (const Case &c : cases) {
        // Each case is wrapped as a dump line at address 0 before decoding.
        const IcfChannel ch = decodeIcfLine(dumpLine(0, c.data));
        SCOPED_TRACE(c.data.toStdString());
        EXPECT_EQ(ch.frequency, c.frequency);
        EXPECT_EQ(ch.mode, c.mode);
        EXPECT_EQ(ch.stepDigit, c.step);
        EXPECT_EQ(ch.name, c.name);
    }
    // Step digits map to the program's step codes: for example, 0, 1 and 4 give "0" and 6 gives
    // "4", while A and F give an empty code.
    const std::pair<const char *, const char *> steps[] = {{"0", "0"}, {"1", "0"}, {"4", "0"}, {"2", "2"},
                                                           {"5", "2"}, {"7", "2"}, {"3", "3"}, {"6", "4"},
                                                           {"8", "5"}, {"9", "6"}, {"A", ""},  {"F", ""}};
    for (const auto &[digit, code] : steps)
        EXPECT_EQ(icfStepCode(QLatin1String(digit)), QLatin1String(code)) << digit;
}

TEST(IcfImport, AppliesBanksAndAsksBeforeOverriding)
{
    TestEnv env;
    QTemporaryDir dir;
    MemoryImage &image = env.session.image;
    for (int b = 0; b <= DummyBank; ++b)
        image.clearBank(b);
    QMap<int, QString> channels;
    // Key 50 is the first channel of bank B (index 1), and key 99 is its fiftieth. Key 353 is
    // channel 4 of bank H (index 7).
    channels[50 + 0] = channelData(QStringLiteral("01465187"), '8', '6', nameHex("Bank B"));
    channels[50 + 49] = channelData(QStringLiteral("04620000"), '0', 'A', nameHex("last  "));
    channels[7 * 50 + 3] = channelData(QStringLiteral("01181000"), '4', '9', nameHex("H4    "));
    const QString path = writeIcf(dir, channels);

    // Destination bank 3 holds data: a channel to be emptied and one beyond channel 50.
    image.at(2, 2, Frequency) = QStringLiteral("0151.0000");
    // A step is set on channel 2 to show that an empty clone channel, whose step digit is F,
    // leaves it alone.
    image.at(2, 2, Step) = QStringLiteral("7");
    // Channel 60 lies beyond the 50 channels a clone bank covers.
    image.at(2, 60, Frequency) = QStringLiteral("0160.0000");

    BankImportDialog dialog(env.session, BankImportDialog::Source::Icf);
    ASSERT_TRUE(dialog.readPath(path));
    EXPECT_EQ(dialog.viewer()->horizontalHeaderItem(8)->text(), QStringLiteral("Edge Start"));
    EXPECT_EQ(dialog.viewer()->item(0, 1)->text(), QStringLiteral("0146.51875"));
    // Source 1 is clone bank B; destination 2 is named bank C in the question.
    dialog.chooseSource(1);
    dialog.chooseDestination(2);
    env.prompter.answer(Prompter::No);
    EXPECT_FALSE(dialog.apply());
    EXPECT_EQ(env.prompter.shown.last().text,
              QStringLiteral("Bank C is not empty!\nDo you want to override the data in this bank?"));
    EXPECT_EQ(image.at(2, 2, Frequency), QStringLiteral("0151.0000"));
    env.prompter.answer(Prompter::Yes);
    EXPECT_TRUE(dialog.apply());
    EXPECT_EQ(image.at(2, 1, Frequency), QStringLiteral("0146.51875"));
    EXPECT_EQ(image.at(2, 1, Tag), QStringLiteral("Bank B"));
    // Mode digit 8 gives "2" and step digit 6 gives "4", as the decoding table above shows.
    EXPECT_EQ(image.at(2, 1, Mode), QStringLiteral("2"));
    EXPECT_EQ(image.at(2, 1, Step), QStringLiteral("4"));
    EXPECT_EQ(image.at(2, 2, Frequency), QString()); // "FFF" empties the frequency
    EXPECT_EQ(image.at(2, 2, Step), QStringLiteral("7")); // step digit F leaves the step
    EXPECT_EQ(image.at(2, 50, Frequency), QStringLiteral("0462.0000"));
    EXPECT_EQ(image.at(2, 60, Frequency), QStringLiteral("0160.0000")); // 51..100 untouched

    // Import All banks: A..H onto banks 1..8, without questions.
    const int asked = int(env.prompter.shown.size());
    dialog.importAll();
    EXPECT_EQ(env.prompter.shown.size(), asked);
    EXPECT_EQ(image.at(7, 4, Tag), QStringLiteral("H4    "));
    EXPECT_EQ(image.at(7, 4, Step), QStringLiteral("6"));
    // The clone file has eight banks, so image bank 8 keeps its cleared value.
    EXPECT_EQ(image.at(8, 1, Frequency), QStringLiteral("0")); // bank 9 untouched
}

// A clone file dumps the radio's whole memory: after the 401 channel lines come scan edges and
// settings (any bytes) and the format footer. The channels are read; the rest is left alone.
TEST(IcfImport, ReadsTheChannelLinesOfAWholeMemoryDump)
{
    TestEnv env;
    QTemporaryDir dir;
    QStringList lines = readTextLines(writeIcf(dir, {{0, channelData(QStringLiteral("01465000"), '0', '0', nameHex("FIRST "))},
                                                     {399, channelData(QStringLiteral("04620000"), '8', '3', nameHex("LAST  "))}}));
    // writeIcf wrote the two header lines and the channel lines only.
    ASSERT_EQ(lines.size(), 2 + IcfDataLines);
    // Forty more lines follow at the next addresses, with data that is not BCD, and then a footer
    // line.
    for (int n = IcfDataLines; n < IcfDataLines + 40; ++n)
        lines << dumpLine(n * 16, QStringLiteral("08978DF02020202032002085ABCDEF01")); // settings, not BCD
    lines << QStringLiteral("IcomCloneFormat3");
    const QString path = dir.filePath(QStringLiteral("whole.icf"));
    ASSERT_TRUE(writeTextLines(path, lines).ok);

    IcfSource source;
    ASSERT_TRUE(readIcfSource(path, source).ok());
    // The reader keeps exactly the channel lines and drops the rest.
    EXPECT_EQ(source.lines.size(), IcfDataLines);
    EXPECT_EQ(source.at(0, 0).frequency, QStringLiteral("0146.5000"));
    EXPECT_EQ(source.at(7, 49).name, QStringLiteral("LAST  "));

    BankImportDialog dialog(env.session, BankImportDialog::Source::Icf);
    ASSERT_TRUE(dialog.readPath(path));
    dialog.importAll();
    EXPECT_TRUE(env.prompter.shown.isEmpty());
    EXPECT_EQ(env.session.image.at(0, 1, Tag), QStringLiteral("FIRST "));
    EXPECT_EQ(env.session.image.at(7, 50, Frequency), QStringLiteral("0462.0000"));
    EXPECT_EQ(env.session.image.at(7, 50, Mode), QStringLiteral("2"));
}

TEST(IcfImport, OkWithOnlyASourceClosesWithoutImporting)
{
    TestEnv env;
    QTemporaryDir dir;
    const QString path = writeIcf(dir, {{0, channelData(QStringLiteral("01465000"), '0', '0', nameHex("A     "))}});
    const MemoryImage before = env.session.image;
    BankImportDialog dialog(env.session, BankImportDialog::Source::Icf);
    ASSERT_TRUE(dialog.readPath(path));
    dialog.show();
    dialog.chooseSource(0);
    // A source alone is enough to turn the apply button on.
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    // ok without a destination beeps, shows one message and closes the dialog without importing.
    dialog.ok();
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("Select destination bank.")});
    EXPECT_EQ(env.prompter.beeps, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.applied());
    EXPECT_EQ(env.session.image.channels, before.channels);
}

TEST(IcfImport, RefusesOtherLayouts)
{
    QTemporaryDir dir;
    QStringList files;
    // Sample clone files of other layouts; the test is skipped when the fixtures folder is absent.
    for (const char *name : {"IC-2820H_iu2frl_Sample.icf", "IC-R6_default_usa.icf", "model36200001_simonwex_RR.icf"}) {
        const QString p = fixturePath(QStringLiteral("icf/") + QLatin1String(name));
        if (p.isEmpty())
            GTEST_SKIP() << "fixtures folder absent";
        files << p;
    }
    // Hand-made near misses: one data line too few, and a binary (non-BCD) frequency.
    {
        const QString shortFile = dir.filePath(QStringLiteral("short.icf"));
        QStringList lines = readTextLines(writeIcf(dir, {}));
        // Dropping the last data line leaves the file one line short of the layout.
        lines.removeLast();
        ASSERT_TRUE(writeTextLines(shortFile, lines).ok);
        files << shortFile;
    }
    const QString binary = dir.filePath(QStringLiteral("binary.icf"));
    QFile::copy(writeIcf(dir, {{3, channelData(QStringLiteral("08978DF0"), '0', '0', nameHex("CQCQ  "))}}), binary);
    files << binary;

    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        IcfSource source;
        // Every one of these files gets the same generic refusal.
        const ImportReadResult r = readIcfSource(path, source);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message, QStringLiteral("Not a valid file!"));

        // A fresh environment per file, holding one channel, so any change to the image would
        // show.
        TestEnv env;
        env.session.image.at(0, 1, Frequency) = QStringLiteral("0146.5200");
        const MemoryImage before = env.session.image;
        BankImportDialog dialog(env.session, BankImportDialog::Source::Icf);
        env.files.answers << path;
        // chooseFile still returns true for a refused file, after showing the single message.
        EXPECT_TRUE(dialog.chooseFile());
        EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("Not a valid file!")});
        // Nothing was read, so nothing can be copied: the image stays as it was.
        EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("importAll"))->isEnabled());
        // Import and apply attempts after the refusal must leave the channels exactly as they
        // were.
        dialog.importAll();
        dialog.chooseSource(0);
        dialog.chooseDestination(0);
        EXPECT_FALSE(dialog.apply());
        EXPECT_EQ(env.session.image.channels, before.channels);
    }
}
