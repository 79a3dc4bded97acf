// The trunk settings and ID list phases of the transfer against the simulator, on a simulated
// clock: each family's read table, send -> dump -> read back, STOP, and the details of the
// command sequences that are easy to get wrong.

#include "trunkfixture.h"

#include "core/values.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

QString s(const char *t)
{
    return QString::fromLatin1(t);
}

// ---------------------------------------------------------------- reading the menus

struct ReadExpectation
{
    int field;
    const char *on, *off;
};

// What a read stores per family and type when every switch is on (iCall "only", delay 3 on
// family 1) and when everything is off.
std::vector<ReadExpectation> expectedFields(int family, int type)
{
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
    for (Model model : {Model::BC296D, Model::BC785D}) {
        for (bool on : {true, false}) {
            TrunkFixture f(model);
            const int family = f.data.settings.family();
            for (int type = 1; type <= 9; ++type) {
                const int b = type - 1;
                f.sim->setTrunkType(b, type);
                SimTrunkBank &t = f.trunk().bank(b);
                t.plan = on ? (type == 3 ? 1 : 3) : 0;
                t.statusBit = t.endCodeDetect = t.activityId = t.record = t.emergency = t.edacsDecimal = on;
                t.iCall = on ? 2 : 0;
                t.delay = on ? (family == 0 ? 1 : 3) : 0;
                t.fleet = {4, 4, 4, 4, 4, 4, 12, 12};
            }
            f.sim->setBandPlan(3, 1, {"04060000", "0125", "380", 1});
            f.sim->setBandPlan(3, 3, {"04200000", "0250", "400", 3});
            ASSERT_EQ(f.run(TransferMode::Read, false, true), Outcome::Done);
            const MemoryImage &image = f.data.image;
            for (int type = 1; type <= 9; ++type) {
                const auto &fields = image.trunkSystemSettings[type - 1];
                for (const ReadExpectation &e : expectedFields(family, type))
                    EXPECT_EQ(fields[e.field], s(on ? e.on : e.off))
                        << modelName(model).toStdString() << " type " << type << " field " << e.field
                        << (on ? " on" : " off");
                if (family == 0)
                    EXPECT_TRUE(fields[6].isEmpty()) << "family 0 has no trunk record setting";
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
    int bank;
    int type;
    std::array<const char *, 10> fields; // trunkSystemSettings 0..9 ("" = not used)
};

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
    for (int b = 0; b < 10; ++b) {
        const int type = parseInt(want.trunkType[b]);
        EXPECT_EQ(parseInt(got.trunkType[b]), type) << what << " bank " << b;
        if (type == 0)
            continue;
        for (const ReadExpectation &e : expectedFields(family, type))
            EXPECT_EQ(got.trunkSystemSettings[b][e.field], want.trunkSystemSettings[b][e.field])
                << what << " bank " << b << " field " << e.field;
        if (type == 2) {
            EXPECT_EQ(got.trunkSystemSettings[b][7], want.trunkSystemSettings[b][7]) << what;
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(parseInt(got.trunkBankSettings[b][0][k]), parseInt(want.trunkBankSettings[b][0][k]))
                    << what << " fleet block " << k;
        }
        if (type == 4 || type == 5)
            for (int j = 0; j < 3; ++j)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(got.trunkBankSettings[b][j][c], want.trunkBankSettings[b][j][c])
                        << what << " base configuration " << j << " column " << c;
        for (int e = 0; e < 100; ++e)
            for (int f : {0, 1, 2, 3}) {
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
    for (Model model : {Model::BC796D, Model::BC250D}) {
        SCOPED_TRACE(modelName(model).toStdString());
        TrunkFixture sender(model);
        const int family = sender.data.settings.family();
        const bool records = family == 1;
        sender.data.image = roundTripImage(family);
        sender.data.settings.textra = records ? 1 : 0;
        ASSERT_EQ(sender.run(TransferMode::Send, true, true), Outcome::Done);

        // EDACS IDs go out without their trailing dashes and are kept so.
        const MemoryImage &sent = sender.data.image;
        EXPECT_EQ(sent.idEntries[3][3][0], s("05-"));
        EXPECT_EQ(sent.idEntries[3][4][0], s("03-12"));
        EXPECT_EQ(sender.trunk().bank(3).ids[3].id, QByteArray("05-"));

        MemoryImage dump;
        sender.sim->toImage(dump);
        expectSameTrunkData(sent, dump, family, records, "dump");

        TrunkFixture reader(model, sender.sim);
        reader.data.settings.textra = records ? 1 : 0;
        ASSERT_EQ(reader.run(TransferMode::Read, true, true), Outcome::Done);
        expectSameTrunkData(sent, reader.data.image, family, records, "read back");

        // TRUNCK.TXT tells which IDs went out and what the scanner said.
        const QString log = sender.env.readHomeFile(QStringLiteral("TRUNCK.TXT"));
        EXPECT_TRUE(log.contains(s("index 900: bank 10 list 1 slot 0"))) << log.left(400).toStdString();
        EXPECT_TRUE(log.contains(s("  sent: TG J A0 001005\r\n  reply: OK\r\n")));
        EXPECT_TRUE(log.contains(s("  sent: TA I J A0 LTR low\r\n  reply: OK\r\n")));
    }
}

TEST(TrunkTransfer, MemLoadAndDumpCarryTheTrunkData)
{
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
    auto sim = std::make_shared<ScannerSimulator>(Model::BC785D);
    for (int b = 0; b < 10; ++b) {
        sim->setTrunkType(b, 1);
        for (int e = 0; e < 100; ++e)
            sim->module<SimTrunk>()->bank(b).ids[e] = {QByteArray::number(b * 1000 + e).rightJustified(6, '0'),
                                                        "Tag " + QByteArray::number(e), true, false};
        sim->module<SimTrunk>()->bank(b).listTags[0] = "List " + QByteArray::number(b);
    }
    TrunkFixture f(Model::BC785D, sim);
    f.data.image.idEntries[9][5] = {s("OLD905"), s("Kept"), s("0"), s("1"), s("x")};
    f.ui.onStatus = [&](const QString &text) {
        if (text == QLatin1String("Read ID list / 350"))
            f.stop.request();
    };
    EXPECT_EQ(f.run(TransferMode::Read, true, false), Outcome::Stopped);

    const MemoryImage &image = f.data.image;
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(image.idListTags[b][0], QStringLiteral("List %1").arg(b));
    for (int n = 0; n < 340; ++n)
        EXPECT_EQ(image.idEntries[n / 100][n % 100][0], QStringLiteral("%1").arg((n / 100) * 1000 + n % 100, 6, 10,
                                                                                   QLatin1Char('0')))
            << n;
    EXPECT_EQ(image.idEntries[9][5][0], s("OLD905"));
    EXPECT_EQ(image.idEntries[9][5][4], s("x"));
    for (const QByteArray &c : f.commands()) {
        EXPECT_FALSE(c.startsWith("TA I")) << "the tag loop never started";
        EXPECT_FALSE(c == "TG E A0") << "the sweep went on after STOP";
    }
}

TEST(TrunkIdSend, StopBetweenIdsEndsTheSendAtOnce)
{
    TrunkFixture f(Model::BC796D);
    f.data.image = roundTripImage(1);
    f.ui.onStatus = [&](const QString &text) {
        if (text == QLatin1String("Sending trunkdata 99"))
            f.stop.request();
    };
    EXPECT_EQ(f.run(TransferMode::Send, true, false), Outcome::Stopped);
    const QByteArrayList commands = f.commands();
    EXPECT_FALSE(commands.contains("TG B A0"));
    EXPECT_EQ(f.trunk().bank(0).ids[1].id, QByteArray("000017"));
}

// ---------------------------------------------------------------- sequences

TEST(TrunkSettingsSend, BankTenFleetMapAndEndCodeKeys)
{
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
    EXPECT_EQ(fleet, (QByteArrayList{"FB J 0 12", "FB J 2 12", "FB J 4 12", "FB J 6 12"}));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(f.trunk().bank(9).fleet[k], 12);
    // The end code of a Type 1 bank: bank digit 0, UP twice, E, option 1.
    const QByteArrayList endCode{"KEY11", "KEY02 2", "KEY02 2", "KEY02 0", "KEY07", "KEY07", "KEY04", "KEY02 1"};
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
    auto sim = std::make_shared<ScannerSimulator>(Model::BC250D);
    for (int b = 0; b < 10; ++b)
        sim->setTrunkType(b, b == 2 || b == 3 ? 9 : 6);
    sim->module<SimTrunk>()->bank(4).ids[0].id = "1500";
    TrunkFixture all(Model::BC250D, sim);
    ASSERT_EQ(all.run(TransferMode::Read, true, false), Outcome::Done);
    QByteArrayList sweep;
    for (const QByteArray &c : all.commands())
        if (c.startsWith("TG ") && c.size() == 7)
            sweep << c;
    EXPECT_EQ(sweep.size(), 800 + 2); // eight banks, and "TG A Q0" before the sweep and the tag loop
    EXPECT_FALSE(sweep.contains("TG C A1"));
    EXPECT_FALSE(sweep.contains("TG D J9"));
    EXPECT_TRUE(sweep.contains("TG E A0"));
    EXPECT_EQ(all.data.image.idEntries[4][0][0], s("1500"));

    sim->clearTranscript();
    TrunkFixture one(Model::BC250D, sim);
    ASSERT_EQ(one.run(TransferMode::Read, true, false, 2), Outcome::Done);
    for (const QByteArray &c : one.commands())
        EXPECT_FALSE(c.startsWith("TG C")) << c.constData();
}

} // namespace
} // namespace korvel::test
