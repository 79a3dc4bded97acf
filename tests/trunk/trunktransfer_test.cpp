// The trunk settings and ID list phases of the transfer against the simulator, on a simulated
// clock: each family's read table, send -> dump -> read back, STOP, and the details of the
// command sequences that are easy to get wrong.

#include "trunkfixture.h"

#include "core/values.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// A Latin-1 QString built from a literal, for comparing against the image's fields.
QString s(const char *t)
{
    return QString::fromLatin1(t);
}

// ---------------------------------------------------------------- reading the menus

struct ReadExpectation
{
    // An index into trunkSystemSettings together with what a read stores there with every switch
    // on and with every switch off.
    int field;
    const char *on, *off;
};

// What a read stores per family and type when every switch is on (iCall "only", delay 3 on
// family 1) and when everything is off.
std::vector<ReadExpectation> expectedFields(int family, int type)
{
    // Types 1 to 3 add field 0, whose on value is "1" for type 3; types 1 to 5 add fields 1, 2, 8,
    // 4 and 5; types 6, 7 and 9 add 1, 4, 5, 8 and 9; type 8 adds only 5 and 8; family 1 adds
    // field 6 for every type from 1 up. The delay's on value is "1" on family 0 and "3" on family
    // 1, and type 0 gets an empty list.
    std::vector<ReadExpectation> e;
    if (type >= 1 && type <= 3)
        e.push_back({0, type == 3 ? "1" : "3", "0"});
    const char *delayOn = family == 0 ? "1" : "3";
    if (type >= 1 && type <= 5)
        e.insert(e.end(), {{1, "1", "0"}, {2, "1", "0"}, {8, "1", "0"}, {4, "2", "0"}, {5, delayOn, "0"}});
    if (type == 6 || type == 7 || type == 9)
        e.insert(e.end(), {{1, "1", "0"}, {4, "2", "0"}, {5, delayOn, "0"}, {8, "1", "0"}, {9, "1", "0"}});
    if (type == 8)
        e.insert(e.end(), {{5, delayOn, "0"}, {8, "1", "0"}});
    if (family == 1 && type >= 1)
        e.push_back({6, "1", "0"});
    return e;
}

TEST(TrunkSettingsRead, EachFamilysTableFromTheMenuDisplays)
{
    // Two models, each read once with every switch on and once with every switch off; the family
    // comes from the model's settings, so each pass checks that family's table.
    for (Model model : {Model::BC296D, Model::BC785D}) {
        for (bool on : {true, false}) {
            TrunkFixture f(model);
            const int family = f.data.settings.family();
            for (int type = 1; type <= 9; ++type) {
                // Bank b holds type b + 1, so banks 1 to 9 cover types 1 to 9 and bank 10 stays
                // conventional.
                const int b = type - 1;
                f.sim->setTrunkType(b, type);
                SimTrunkBank &t = f.trunk().bank(b);
                t.plan = on ? (type == 3 ? 1 : 3) : 0;
                t.statusBit = t.endCodeDetect = t.activityId = t.record = t.emergency = t.edacsDecimal = on;
                t.iCall = on ? 2 : 0;
                t.delay = on ? (family == 0 ? 1 : 3) : 0;
                t.fleet = {4, 4, 4, 4, 4, 4, 12, 12};
            }
            // Bank 4 (type 4) gets base 1 and base 3 only; the eight-digit frequency and the
            // four-digit step come back below as "0406.0000" and "012.50", and the unset base 2 as
            // "0000.0000" with an empty step.
            f.sim->setBandPlan(3, 1, {"04060000", "0125", "380", 1});
            f.sim->setBandPlan(3, 3, {"04200000", "0250", "400", 3});
            // Reads the settings only, for all banks.
            ASSERT_EQ(f.run(TransferMode::Read, false, true), Outcome::Done);
            const MemoryImage &image = f.data.image;
            for (int type = 1; type <= 9; ++type) {
                const auto &fields = image.trunkSystemSettings[type - 1];
                for (const ReadExpectation &e : expectedFields(family, type))
                    EXPECT_EQ(fields[e.field], s(on ? e.on : e.off))
                        << modelName(model).toStdString() << " type " << type << " field " << e.field
                        << (on ? " on" : " off");
                if (family == 0) {
                    EXPECT_TRUE(fields[6].isEmpty()) << "family 0 has no trunk record setting";
                }
            }
            // Type 2: the fleet map is preset 3; types 4 and 5: the user band plan.
            EXPECT_EQ(image.trunkSystemSettings[1][7], s("3"));
            EXPECT_EQ(image.trunkBankSettings[1][0][6], s("12"));
            const auto &rows = image.trunkBankSettings[3];
            EXPECT_EQ(rows[0][0], s("0406.0000"));
            EXPECT_EQ(rows[0][1], s("012.50"));
            EXPECT_EQ(rows[0][2], s("380"));
            EXPECT_EQ(rows[1][0], s("0000.0000"));
            EXPECT_TRUE(rows[1][1].isEmpty());
            EXPECT_EQ(rows[2][0], s("0420.0000"));
            EXPECT_EQ(rows[2][1], s("025.00"));
            EXPECT_EQ(rows[2][2], s("400"));
            // A conventional bank is skipped.
            for (const QByteArray &c : f.commands())
                EXPECT_FALSE(c == "TBN J" || c == "TC J") << c.constData();
        }
    }
}

// ---------------------------------------------------------------- send, dump, read back

struct BankSpec
{
    // The bank index, its type and the ten system fields.
    int bank;
    int type;
    std::array<const char *, 10> fields; // trunkSystemSettings 0..9 ("" = not used)
};

// Five trunk banks of types 1, 2, 4, 6 and 8 at bank indexes 0 to 3 and 9, with delays that depend
// on the family, bank 2's fleet map, bank 3's band plan, IDs in each type's stored form (the EDACS
// ones carrying trailing dashes), and two list tags.
MemoryImage roundTripImage(int family)
{
    MemoryImage m;
    m.resetIdListTags();
    const BankSpec banks[] = {
        {0, 1, {"2", "1", "0", "", "1", family ? "4" : "1", "1", "", "0", ""}},
        {1, 2, {"0", "0", "1", "", "2", "0", "0", "0", "1", ""}},
        {2, 4, {"", "1", "1", "", "0", "1", "1", "", "1", ""}},
        {3, 6, {"", "1", "", "", "1", family ? "2" : "0", "0", "", "1", "1"}},
        {9, 8, {"", "", "", "", "", family ? "2" : "1", "1", "", "1", ""}},
    };
    // Every field is written, blanks included, so the fields a bank does not use end up empty.
    for (const BankSpec &b : banks) {
        m.trunkType[b.bank] = QString::number(b.type);
        for (int f = 0; f < 10; ++f)
            m.trunkSystemSettings[b.bank][f] = s(b.fields[f]);
    }
    const char *fleet[8] = {"13", "13", "13", "13", "12", "12", "3", "4"};
    for (int k = 0; k < 8; ++k)
        m.trunkBankSettings[1][0][k] = s(fleet[k]);
    const char *bases[3][3] = {{"0406.0000", "012.50", "380"}, {"0450.1250", "025.00", "500"},
                               {"0511.9875", "010.00", "758"}};
    for (int j = 0; j < 3; ++j)
        for (int c = 0; c < 3; ++c)
            m.trunkBankSettings[2][j][c] = s(bases[j][c]);
    struct Id
    {
        int bank, entry;
        const char *id, *tag, *record, *beep;
    };
    const Id ids[] = {
        {0, 0, "001000", "Tenth of list 1", "1", "0"}, {0, 1, "000017", "Fire Dispatch", "0", "1"},
        {0, 99, "765535", "Last", "1", "1"},           {1, 42, "123-45", "Type one", "0", "0"},
        {2, 10, "700012", "I-call", "1", "0"},         {3, 3, "05----", "Agency", "0", "1"},
        {3, 4, "03-12-", "Fleet", "1", "1"},           {3, 5, "1234", "Decimal", "0", "0"},
        {9, 0, "001005", "LTR low", "0", "1"},         {9, 77, "120254", "LTR high", "1", "0"},
    };
    for (const Id &i : ids)
        m.idEntries[i.bank][i.entry] = {s(i.id), s(i.tag), s(i.record), s(i.beep), QString()};
    m.idListTags[0][0] = s("Fire Dispatch");
    m.idListTags[9][9] = s("LTR ten");
    return m;
}

// The trunk data a scanner of the family keeps for the bank's type.
void expectSameTrunkData(const MemoryImage &want, const MemoryImage &got, int family, bool records,
                         const char *what)
{
    // Compares only what the family keeps for each bank's type: the fields of expectedFields(),
    // the fleet map with field 7 for type 2, the band plan rows for types 4 and 5, ID fields 0 to
    // 3 and the list tags.
    for (int b = 0; b < 10; ++b) {
        const int type = parseInt(want.trunkType[b]);
        EXPECT_EQ(parseInt(got.trunkType[b]), type) << what << " bank " << b;
        // Conventional banks are skipped entirely, their IDs included.
        if (type == 0)
            continue;
        for (const ReadExpectation &e : expectedFields(family, type))
            EXPECT_EQ(got.trunkSystemSettings[b][e.field], want.trunkSystemSettings[b][e.field])
                << what << " bank " << b << " field " << e.field;
        if (type == 2) {
            EXPECT_EQ(got.trunkSystemSettings[b][7], want.trunkSystemSettings[b][7]) << what;
            // Fleet blocks are compared as numbers, so a different zero padding still matches.
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(parseInt(got.trunkBankSettings[b][0][k]), parseInt(want.trunkBankSettings[b][0][k]))
                    << what << " fleet block " << k;
        }
        if (type == 4 || type == 5) {
            for (int j = 0; j < 3; ++j)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(got.trunkBankSettings[b][j][c], want.trunkBankSettings[b][j][c])
                        << what << " base configuration " << j << " column " << c;
        }
        for (int e = 0; e < 100; ++e)
            for (int f : {0, 1, 2, 3}) {
                // The record field is compared only when the family keeps records.
                if (f == 2 && !records)
                    continue;
                const QString w = want.idEntries[b][e][f];
                const QString g = got.idEntries[b][e][f];
                if (w.isEmpty() && f > 0 && want.idEntries[b][e][0].isEmpty())
                    continue; // an empty slot has no tag or flags to compare
                EXPECT_EQ(g, w) << what << " bank " << b << " entry " << e << " field " << f;
            }
        for (int l = 0; l < 10; ++l)
            EXPECT_EQ(got.idListTags[b][l], want.idListTags[b][l]) << what << " bank " << b << " list " << l;
    }
}

TEST(TrunkTransfer, SendDumpAndReadBackGiveTheSameSystems)
{
    // For each model: send, then dump the simulator, then read back through a second fixture on
    // the same simulator.
    for (Model model : {Model::BC796D, Model::BC250D}) {
        SCOPED_TRACE(modelName(model).toStdString());
        TrunkFixture sender(model);
        const int family = sender.data.settings.family();
        // Records are compared only on family 1, and textra is set to match on both the sender and
        // the reader.
        const bool records = family == 1;
        sender.data.image = roundTripImage(family);
        sender.data.settings.textra = records ? 1 : 0;
        ASSERT_EQ(sender.run(TransferMode::Send, true, true), Outcome::Done);

        // EDACS IDs go out without their trailing dashes and are kept so.
        const MemoryImage &sent = sender.data.image;
        // The send rewrites the image itself, "05----" becoming "05-" and "03-12-" becoming
        // "03-12", and the simulator stores "05-".
        EXPECT_EQ(sent.idEntries[3][3][0], s("05-"));
        EXPECT_EQ(sent.idEntries[3][4][0], s("03-12"));
        EXPECT_EQ(sender.trunk().bank(3).ids[3].id, QByteArray("05-"));

        MemoryImage dump;
        // toImage() copies the simulator's memory straight into an image, with no transfer
        // involved.
        sender.sim->toImage(dump);
        expectSameTrunkData(sent, dump, family, records, "dump");

        // The reader shares the sender's simulator, so it reads what the send wrote.
        TrunkFixture reader(model, sender.sim);
        reader.data.settings.textra = records ? 1 : 0;
        ASSERT_EQ(reader.run(TransferMode::Read, true, true), Outcome::Done);
        expectSameTrunkData(sent, reader.data.image, family, records, "read back");

        // TRUNCK.TXT tells which IDs went out and what the scanner said.
        const QString log = sender.env.readHomeFile(QStringLiteral("TRUNCK.TXT"));
        // Index 900 is bank index 9, entry 0: bank 10 is letter J and list 1 slot 0 is A0, and
        // each sent command is logged together with the scanner's reply.
        EXPECT_TRUE(log.contains(s("index 900: bank 10 list 1 slot 0"))) << log.left(400).toStdString();
        EXPECT_TRUE(log.contains(s("  sent: TG J A0 001005\r\n  reply: OK\r\n")));
        EXPECT_TRUE(log.contains(s("  sent: TA I J A0 LTR low\r\n  reply: OK\r\n")));
    }
}

TEST(TrunkTransfer, MemLoadAndDumpCarryTheTrunkData)
{
    // fromImage() loads the image without a transfer, so the trailing dashes are never stripped.
    for (Model model : {Model::BC785D, Model::UBC3300}) {
        ScannerSimulator sim(model);
        const int family = sim.family();
        const MemoryImage image = roundTripImage(family);
        sim.fromImage(image);
        MemoryImage dump;
        sim.toImage(dump);
        MemoryImage want = image;
        want.idEntries[3][3][0] = s("05----"); // a loaded ID is kept as it was written
        expectSameTrunkData(want, dump, family, family == 1, modelName(model).toLatin1().constData());
    }
}

// ---------------------------------------------------------------- STOP

TEST(TrunkIdRead, StopDuringTheIdSweepKeepsWhatWasRead)
{
    // Ten type 1 banks of 100 IDs each, where entry e of bank b holds b * 1000 + e padded to six
    // digits, plus one list tag per bank.
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    for (int b = 0; b < 10; ++b) {
        sim->setTrunkType(b, 1);
        for (int e = 0; e < 100; ++e)
            sim->module<SimTrunk>()->bank(b).ids[e] = {QByteArray::number(b * 1000 + e).rightJustified(6, '0'),
                                                        "Tag " + QByteArray::number(e), true, false};
        sim->module<SimTrunk>()->bank(b).listTags[0] = "List " + QByteArray::number(b);
    }
    TrunkFixture f(Model::BC785D, sim);
    // The sweep never reaches bank 10, so its old entry 5, fifth field included, must stay.
    f.data.image.idEntries[9][5] = {s("OLD905"), s("Kept"), s("0"), s("1"), s("x")};
    // The request of entry 350 is on its way when STOP comes: its reply is cut off, so the
    // entry gets back what it held.
    f.data.image.idEntries[3][50] = {s("OLD350"), s("Before"), s("1"), s("0"), s("y")};
    // The status callback runs inside the read, so STOP is requested while the request for entry
    // 350 is in flight.
    f.ui.onStatus = [&](const QString &text) {
        if (text == QLatin1String("Read ID list / 350"))
            f.stop.request();
    };
    EXPECT_EQ(f.run(TransferMode::Read, true, false), Outcome::Stopped);

    const MemoryImage &image = f.data.image;
    // The list tags come first, so every bank's tag was read before the ID sweep began.
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(image.idListTags[b][0], QStringLiteral("List %1").arg(b));
    // n / 100 is the bank and n % 100 is the entry: n = 215 expects "002015".
    for (int n = 0; n < 340; ++n)
        EXPECT_EQ(image.idEntries[n / 100][n % 100][0], QStringLiteral("%1").arg((n / 100) * 1000 + n % 100, 6, 10,
                                                                                   QLatin1Char('0')))
            << n;
    EXPECT_EQ(image.idEntries[9][5][0], s("OLD905"));
    EXPECT_EQ(image.idEntries[9][5][4], s("x"));
    EXPECT_EQ(image.idEntries[3][50][0], s("OLD350"));
    EXPECT_EQ(image.idEntries[3][50][1], s("Before"));
    EXPECT_EQ(image.idEntries[3][50][4], s("y"));
    for (const QByteArray &c : f.commands()) {
        // No ID tag command went out, and neither did "TG E A0", the first entry of bank 5.
        EXPECT_FALSE(c.startsWith("TA I")) << "the tag loop never started";
        EXPECT_FALSE(c == "TG E A0") << "the sweep went on after STOP";
    }
}

// A scanner that never finishes the list tag sweep: the read ends as a time-out, reported as
// one, and every ID keeps what it held.
TEST(TrunkIdRead, ListTagTimeOutIsReportedAsATimeOut)
{
    TrunkFixture f(Model::BC785D);
    // The simulator drops every "TA L" command, so the list tag sweep never gets an answer.
    FaultRule drop;
    drop.kind = FaultRule::Drop;
    drop.match = "TA L";
    f.sim->addFault(drop);
    f.data.image.idEntries[0][1] = {s("001200"), s("First"), s("1"), s("1"), s("z")};
    // The outcome is not checked here; the prompt and the report carry the result.
    f.run(TransferMode::Read, true, false);
    EXPECT_TRUE(f.env.prompter.texts().contains(s("ID list tag time-out!")));
    EXPECT_EQ(f.data.report.interruption(), s("ID list tag time-out"));
    // The image's IDs are untouched, fifth field included.
    EXPECT_EQ(f.data.image.idEntries[0][1][0], s("001200"));
    EXPECT_EQ(f.data.image.idEntries[0][1][4], s("z"));
}

TEST(TrunkIdSend, StopBetweenIdsEndsTheSendAtOnce)
{
    TrunkFixture f(Model::BC796D);
    f.data.image = roundTripImage(1);
    // STOP is requested when the status shows "Sending trunkdata 99".
    f.ui.onStatus = [&](const QString &text) {
        if (text == QLatin1String("Sending trunkdata 99"))
            f.stop.request();
    };
    EXPECT_EQ(f.run(TransferMode::Send, true, false), Outcome::Stopped);
    const QByteArrayList commands = f.commands();
    // Nothing for bank 2 (letter B) goes out after the stop, while bank 1's entry 1, "000017", had
    // already reached the simulator.
    EXPECT_FALSE(commands.contains("TG B A0"));
    EXPECT_EQ(f.trunk().bank(0).ids[1].id, QByteArray("000017"));
}

// ---------------------------------------------------------------- sequences

TEST(TrunkSettingsSend, BankTenFleetMapAndEndCodeKeys)
{
    // Bank 10, letter J, as type 2 with all eight fleet blocks set to 12 and end code detect on in
    // field 2; the send covers settings only, for bank index 9 alone.
    TrunkFixture f(Model::BC785D);
    MemoryImage &m = f.data.image;
    m.trunkType[9] = s("2");
    for (int k = 0; k < 8; ++k)
        m.trunkBankSettings[9][0][k] = s("12");
    m.trunkSystemSettings[9][2] = s("1");
    ASSERT_EQ(f.run(TransferMode::Send, false, true, 9), Outcome::Done);
    const QByteArrayList c = f.commands();
    QByteArrayList fleet;
    for (const QByteArray &x : c)
        if (x.startsWith("FB "))
            fleet << x;
    // Only blocks 0, 2, 4 and 6 are sent, yet all eight blocks end as 12 in the simulator.
    EXPECT_EQ(fleet, (QByteArrayList{"FB J 0 12", "FB J 2 12", "FB J 4 12", "FB J 6 12"}));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(f.trunk().bank(9).fleet[k], 12);
    // The end code of a Type 1 bank: bank digit 0, UP twice, E, option 1.
    const QByteArrayList endCode{"KEY11", "KEY02 2", "KEY02 2", "KEY02 0", "KEY07", "KEY07", "KEY04", "KEY02 1"};
    // Slides a window over the commands to find the key run in one unbroken piece.
    bool found = false;
    for (int i = 0; i + endCode.size() <= c.size() && !found; ++i)
        found = c.mid(i, endCode.size()) == endCode;
    EXPECT_TRUE(found);
    EXPECT_TRUE(f.trunk().bank(9).endCodeDetect);
    EXPECT_TRUE(c.contains("TR J 1"));
    EXPECT_TRUE(c.contains("TBNJ"));
}

TEST(TrunkIdRead, EdacsScatBanksAreSkipped)
{
    // BC250D with banks 3 and 4 (indexes 2 and 3) of type 9 and the other eight of type 6; bank
    // 5's first ID is the decimal 1500.
    auto sim = std::make_shared<ScannerSimulator>(Model::BC250D);
    for (int b = 0; b < 10; ++b)
        sim->setTrunkType(b, b == 2 || b == 3 ? 9 : 6);
    sim->module<SimTrunk>()->bank(4).ids[0].id = "1500";
    TrunkFixture all(Model::BC250D, sim);
    ASSERT_EQ(all.run(TransferMode::Read, true, false), Outcome::Done);
    QByteArrayList sweep;
    // A sweep command is "TG", the bank letter, a space, then list letter and slot, seven
    // characters in all, as in "TG E A0".
    for (const QByteArray &c : all.commands())
        if (c.startsWith("TG ") && c.size() == 7)
            sweep << c;
    EXPECT_EQ(sweep.size(), 800 + 2); // eight banks, and "TG A Q0" before the sweep and the tag loop
    // Neither type 9 bank (letters C and D) is swept, while bank 5 is.
    EXPECT_FALSE(sweep.contains("TG C A1"));
    EXPECT_FALSE(sweep.contains("TG D J9"));
    EXPECT_TRUE(sweep.contains("TG E A0"));
    EXPECT_EQ(all.data.image.idEntries[4][0][0], s("1500"));

    // Clears the transcript so the second read's commands are checked on their own.
    sim->clearTranscript();
    TrunkFixture one(Model::BC250D, sim);
    // Asking for a type 9 bank alone sends no sweep command for it.
    ASSERT_EQ(one.run(TransferMode::Read, true, false, 2), Outcome::Done);
    for (const QByteArray &c : one.commands())
        EXPECT_FALSE(c.startsWith("TG C")) << c.constData();
}

// ---------------------------------------------------------------- lost display lines

// The settings a bank holds before the read: every switch on, while the scanner has them all
// off, so a lost display line that passed for "off" would show.
void storeAllOn(MemoryImage &m, int bank, int type)
{
    // Fields 3 and 7 are left blank; for types 4 and 5 all three band plan rows hold the same
    // base, step and offset, so any row the read changes stands out.
    m.trunkType[bank] = QString::number(type);
    auto &f = m.trunkSystemSettings[bank];
    f = {s("0"), s("1"), s("1"), s(""), s("2"), s("3"), s("1"), s(""), s("1"), s("1")};
    if (type == 4 || type == 5)
        for (int j = 0; j < 3; ++j)
            m.trunkBankSettings[bank][j] = {s("0450.0000"), s("025.00"), s("500"), s(""), s(""), s(""), s(""), s("")};
}

TEST(TrunkSettingsRead, LostOrGarbledDisplayLinesKeepTheStoredSettings)
{
    // kept names the fields that must survive, failures lists the report lines in order, and
    // keepsBasePlan asks for the whole band plan to stay.
    struct Case
    {
        Model model;
        int type;
        FaultRule::Kind fault;
        const char *match;
        std::vector<int> kept;  // fields of trunkSystemSettings that must keep their value
        QStringList failures;  // the report's lines, in order
        bool keepsBasePlan = false;
    };
    // Drop loses the display replies and Garble spoils them; in the first case the "LCD" rule
    // makes all six display reads of the type 1 walk fail, the "LCD3" ones included, so it matches
    // more than that exact command.
    const Case cases[] = {
        {Model::BC785D, 1, FaultRule::Drop, "LCD", {1, 2, 8, 4, 5, 6},
         {"bank 1: status bit not read: no display reply", "bank 1: end code not read: no display reply",
          "bank 1: activity ID not read: no display reply", "bank 1: I-call not read: no display reply",
          "bank 1: delay not read: no display reply", "bank 1: record not read: no display reply"}},
        {Model::BC250D, 6, FaultRule::Garble, "LCD", {1, 4, 5, 8, 9},
         {"bank 1: ID format not read: no display reply", "bank 1: I-call not read: no display reply",
          "bank 1: delay not read: no display reply", "bank 1: activity ID not read: no display reply",
          "bank 1: emergency alert not read: no display reply"}},
        {Model::BC796D, 8, FaultRule::Drop, "LCD3", {5, 8, 6},
         {"bank 1: delay not read: no display reply", "bank 1: activity ID not read: no display reply",
          "bank 1: record not read: no display reply"}},
        {Model::UBC3300, 4, FaultRule::Garble, "LCD2", {},
         {"bank 1: base configuration 1 not read: no display reply",
          "bank 1: base configuration 2 not read: no display reply",
          "bank 1: base configuration 3 not read: no display reply"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(modelName(c.model).toStdString() + " type " + std::to_string(c.type) + " " + c.match);
        TrunkFixture f(c.model);
        f.sim->setTrunkType(0, c.type);
        f.sim->setBandPlan(0, 1, {"04060000", "0125", "380", 1});
        storeAllOn(f.data.image, 0, c.type);
        const MemoryImage before = f.data.image;
        FaultRule rule;
        rule.kind = c.fault;
        rule.match = c.match;
        f.sim->addFault(rule);
        // The read still ends as Done; the failures show only in the report, which is marked
        // incomplete and counts no trunk settings bank as done.
        ASSERT_EQ(f.run(TransferMode::Read, false, true, 0), Outcome::Done);
        const MemoryImage &m = f.data.image;
        for (int field : c.kept)
            EXPECT_EQ(m.trunkSystemSettings[0][field], before.trunkSystemSettings[0][field]) << "field " << field;
        if (c.keepsBasePlan) {
            EXPECT_EQ(m.trunkBankSettings[0], before.trunkBankSettings[0]);
        }
        EXPECT_EQ(f.data.report.failureLines(), c.failures);
        EXPECT_TRUE(f.data.report.incomplete());
        EXPECT_EQ(f.data.report.done(s("trunk settings")), 0);
    }
}

// A lost display line in the middle of the band plan: what was read before it is stored,
// the rest keeps its rows and is named.
TEST(TrunkSettingsRead, BandPlanKeepsTheConfigurationsAfterALostLine)
{
    // Bank 3 of type 5 with all three bases set.
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    sim->setTrunkType(2, 5);
    sim->setBandPlan(2, 1, {"01500000", "0125", "380", 1});
    sim->setBandPlan(2, 2, {"01600000", "0250", "400", 2});
    sim->setBandPlan(2, 3, {"01700000", "0050", "500", 3});
    // The number of the fourth "LCD2" (base 2) in a clean read.
    int nth = 0;
    {
        // A clean read with the same settings finds the transcript number of the fourth "LCD2";
        // the fault below drops exactly that command.
        TrunkFixture clean(Model::BC785D, sim);
        storeAllOn(clean.data.image, 2, 5);
        ASSERT_EQ(clean.run(TransferMode::Read, false, true, 2), Outcome::Done);
        EXPECT_TRUE(clean.data.report.failureLines().isEmpty());
        EXPECT_EQ(clean.data.report.done(s("trunk settings")), 1);
        EXPECT_EQ(clean.data.image.trunkBankSettings[2][1][0], s("0160.0000"));
        int seen = 0;
        for (const TranscriptEntry &e : sim->transcript())
            if (e.command == "LCD2" && ++seen == 4)
                nth = e.number;
        ASSERT_GT(nth, 0);
    }
    // A new simulator set up the same way, so its commands are numbered as in the clean read and
    // nth lands on the same query.
    auto fresh = std::make_shared<ScannerSimulator>(Model::BC785D);
    fresh->setTrunkType(2, 5);
    fresh->setBandPlan(2, 1, {"01500000", "0125", "380", 1});
    fresh->setBandPlan(2, 2, {"01600000", "0250", "400", 2});
    fresh->setBandPlan(2, 3, {"01700000", "0050", "500", 3});
    FaultRule drop;
    drop.kind = FaultRule::Drop;
    drop.nth = nth;
    fresh->addFault(drop);
    TrunkFixture f(Model::BC785D, fresh);
    storeAllOn(f.data.image, 2, 5);
    ASSERT_EQ(f.run(TransferMode::Read, false, true, 2), Outcome::Done);
    const auto &rows = f.data.image.trunkBankSettings[2];
    // Base 1 was read before the lost line, so it is stored.
    EXPECT_EQ(rows[0][0], s("0150.0000"));
    EXPECT_EQ(rows[0][1], s("012.50"));
    EXPECT_EQ(rows[0][2], s("380"));
    for (int j = 1; j < 3; ++j) {
        // Bases 2 and 3 keep what storeAllOn() put there.
        EXPECT_EQ(rows[j][0], s("0450.0000")) << j;
        EXPECT_EQ(rows[j][1], s("025.00")) << j;
        EXPECT_EQ(rows[j][2], s("500")) << j;
    }
    // Both unread configurations are named, not only the one whose line was lost.
    EXPECT_EQ(f.data.report.failureLines(),
              (QStringList{"bank 3: base configuration 2 not read: no display reply",
                           "bank 3: base configuration 3 not read: no display reply"}));
}

// ---------------------------------------------------------------- the menu walks, literally

// The walks as the trunk settings transfer writes them, for the bank digit d. Forms: 1 "LCD3",
// 2 "LCD", 3 "LCD4".
const char *const displayOf[4] = {"", "LCD3", "LCD", "LCD4"};

// The leave key is KEY07 on family 0 and KEY09 on family 1. For example, menuRead(1, '1', '8', 1)
// gives KEY09, KEY11, "KEY02 2" twice, "KEY02 1", "KEY02 8", LCD3 and KEY09.
QByteArrayList menuRead(int family, char d, char item, int form)
{
    const QByteArray leave = family == 0 ? "KEY07" : "KEY09";
    return {leave, "KEY11", "KEY02 2", "KEY02 2", QByteArray("KEY02 ") + d, QByteArray("KEY02 ") + item,
            displayOf[form], leave};
}

// Instead of an item digit, this walk presses KEY07 steps + 1 times and then KEY04 before the
// query, so steps 1 gives two KEY07 and steps 0 gives one.
QByteArrayList menuReadScroll(int family, char d, int steps, int form)
{
    const QByteArray leave = family == 0 ? "KEY07" : "KEY09";
    QByteArrayList out{leave, "KEY11", "KEY02 2", "KEY02 2", QByteArray("KEY02 ") + d};
    for (int i = 0; i <= steps; ++i)
        out << "KEY07";
    out << "KEY04" << displayOf[form] << leave;
    return out;
}

// The same keys as menuRead(), with the value digit pressed where the display query would be.
QByteArrayList menuSet(int family, char d, char item, char value)
{
    const QByteArray leave = family == 0 ? "KEY07" : "KEY09";
    return {leave, "KEY11", "KEY02 2", "KEY02 2", QByteArray("KEY02 ") + d, QByteArray("KEY02 ") + item,
            QByteArray("KEY02 ") + value, leave};
}

// Where the expected run of commands starts in what the scanner received, or -1.
int find(const QVector<TranscriptEntry> &t, const QByteArrayList &want)
{
    // Compares only the commands, not their times.
    for (int i = 0; i + want.size() <= t.size(); ++i) {
        bool same = true;
        for (int k = 0; k < want.size() && same; ++k)
            same = t[i + k].command == want[k];
        if (same)
            return i;
    }
    return -1;
}

// The read walks of one bank, command for command, and their pacing: every menu key, "TBN"
// and "TC" waits the delay of the speed (delay3 at 4800 baud, delay2 at 9600, delay1 above),
// the display queries 0.1 s, the band plan keys 0.05 s.
TEST(TrunkSettingsRead, WalksAreTheMenuSequencesPacedByTheSpeedsDelay)
{
    struct Walk
    {
        Model model;
        int type;
        QByteArrayList commands; // from "TBN A" to the final leave key
    };
    auto cat = [](std::initializer_list<QByteArrayList> parts) {
        QByteArrayList out;
        for (const QByteArrayList &p : parts)
            out += p;
        return out;
    };
    // BC785D type 1 opens with "TBN A" and "TC A" and ends with KEY01; BC250D type 6 reads five
    // items and ends with KEY07; BC796D type 4 runs six reads and then walks the band plan.
    const Walk walks[] = {
        {Model::BC785D, 1,
         cat({{"TBN A", "TC A"}, menuRead(1, '1', '0', 1), menuReadScroll(1, '1', 1, 1), menuRead(1, '1', '8', 1),
              menuRead(1, '1', '9', 2), menuRead(1, '1', '4', 2), menuRead(1, '1', '5', 1), {"KEY01"}})},
        {Model::BC250D, 6,
         cat({{"TBN A"}, menuRead(0, '1', '0', 3), menuRead(0, '1', '8', 2), menuRead(0, '1', '4', 1),
              menuRead(0, '1', '7', 1), menuRead(0, '1', '9', 1), {"KEY07"}})},
        {Model::BC796D, 4,
         cat({{"TBN A"}, menuRead(1, '1', '0', 1), menuReadScroll(1, '1', 0, 1), menuRead(1, '1', '8', 1),
              menuRead(1, '1', '9', 2), menuRead(1, '1', '4', 2), menuRead(1, '1', '5', 1),
              // base 1 with step and offset, base 2 with them, base 3 of 0000.0000 ends it
              {"KEY07", "KEY11", "KEY02 2", "KEY02 2", "KEY02 1", "KEY04", "KEY04", "KEY04", "KEY04", "LCD2", "KEY04",
               "LCD2", "KEY04", "LCD2", "KEY04", "KEY04", "LCD2", "KEY04", "LCD2", "KEY04", "LCD2", "KEY04", "KEY04",
               "LCD2", "KEY01", "KEY01"}})},
    };
    struct Speed
    {
        int baud;
        int pauseMs;
    };
    for (const Walk &w : walks) {
        // pauseMs is the delay each baud should use, given the delays of 100, 200 and 400 ms set
        // below.
        for (const Speed sp : {Speed{4800, 400}, Speed{9600, 200}, Speed{19200, 100}}) {
            SCOPED_TRACE(modelName(w.model).toStdString() + " type " + std::to_string(w.type) + " at " +
                         std::to_string(sp.baud));
            TrunkFixture f(w.model, {}, sp.baud);
            // Three distinct delays, so picking the wrong one for a speed shows up as a wrong gap.
            f.data.settings.delay1 = 100;
            f.data.settings.delay2 = 200;
            f.data.settings.delay3 = 400;
            f.transport.setDelayMs(100);
            f.sim->setTrunkType(0, w.type);
            f.sim->setBandPlan(0, 1, {"04060000", "0125", "380", 1});
            f.sim->setBandPlan(0, 2, {"04100000", "0250", "400", 2});
            ASSERT_EQ(f.run(TransferMode::Read, false, true, 0), Outcome::Done);
            const QVector<TranscriptEntry> t = f.sim->transcript();
            const int at = find(t, w.commands);
            ASSERT_GE(at, 0) << f.commands().join(' ').toStdString();
            bool bandPlan = false;
            // Each gap runs from a command to the next one in the transcript, so the last command
            // is not checked.
            for (int k = 0; k + 1 < w.commands.size(); ++k) {
                const QByteArray &c = w.commands[k];
                const qint64 gap =
                    std::chrono::duration_cast<std::chrono::milliseconds>(t[at + k + 1].time - t[at + k].time).count();
                // bandPlan latches at the KEY07 that opens the band plan walk, the one with "KEY02
                // 1" four commands later and "KEY04" five later; no other KEY07 in these walks has
                // that pattern, and from there on the gaps are 50 ms.
                bandPlan = bandPlan || (c == "KEY07" && w.commands.value(k + 4) == "KEY02 1" &&
                                        w.commands.value(k + 5) == "KEY04");
                const int want = c.startsWith("LCD") ? 100 : bandPlan ? 50 : sp.pauseMs;
                // Outside the band plan a display query only has a floor of 95 ms; every other gap
                // must fall between 10 ms under and 40 ms over its target.
                if (c.startsWith("LCD") && !bandPlan)
                    EXPECT_GE(gap, 100 - 5) << k << " " << c.constData();
                else
                    EXPECT_TRUE(gap >= want - 10 && gap <= want + 40)
                        << "after " << c.constData() << " (" << k << "): " << gap << " ms, want " << want;
            }
        }
    }
}

// The send walks: menu settings as the Part's table gives them, paced by the speed's delay.
TEST(TrunkSettingsSend, MenuSettingsAreTheTablesKeysPacedByTheSpeedsDelay)
{
    // At 4800 baud the pause should be delay3, and at 19200 it should be delay1.
    for (const int baud : {4800, 19200}) {
        SCOPED_TRACE(baud);
        TrunkFixture f(Model::BC250D, {}, baud);
        f.data.settings.delay1 = 100;
        f.data.settings.delay3 = 400;
        f.transport.setDelayMs(100);
        MemoryImage &m = f.data.image;
        m.trunkType[0] = s("3");
        m.trunkSystemSettings[0] = {s("1"), s("1"), s("0"), s(""), s("2"), s("1"), s(""), s(""), s("1"), s("")};
        ASSERT_EQ(f.run(TransferMode::Send, false, true, 0), Outcome::Done);
        // Opens with the leave key and the bank and type commands, then one set walk per menu
        // item, and closes with "TCN A" and the leave key.
        QByteArrayList want{"KEY07", "TBN A", "TR A 3", "TBNA"};
        want += menuSet(0, '1', '4', '1');  // delay on
        want += menuSet(0, '1', '7', '1');  // activity ID on
        want += menuSet(0, '1', '8', '3');  // I-call only
        want += menuSet(0, '1', '9', '1');  // status bit on
        want += menuSet(0, '1', '0', '2');  // end code ignore
        want += QByteArrayList{"TCN A", "KEY07"};
        const QVector<TranscriptEntry> t = f.sim->transcript();
        const int at = find(t, want);
        ASSERT_GE(at, 0) << f.commands().join(' ').toStdString();
        // The key values come from the model's table rather than straight from the stored fields,
        // so a key's digit can differ from the field's value.
        const int pause = baud == 4800 ? 400 : 100;
        // The checked gaps run from the first menu key to the last key of the final set walk,
        // leaving out the opening and closing commands.
        for (int k = 4; k + 1 < want.size() - 2; ++k) {
            const qint64 gap =
                std::chrono::duration_cast<std::chrono::milliseconds>(t[at + k + 1].time - t[at + k].time).count();
            EXPECT_TRUE(gap >= pause - 10 && gap <= pause + 40)
                << "after " << want[k].constData() << ": " << gap << " ms";
        }
    }
}

} // namespace
} // namespace korvel::test
