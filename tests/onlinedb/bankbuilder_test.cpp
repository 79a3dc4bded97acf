// Building banks from database rows: conventional channels with tones, trunk sites, trunk
// types, talk groups into ID lists, and whole systems from the captured responses.

#include "onlinedbfixture.h"

#include "core/memoryimage.h"
#include "onlinedb/bankbuilder.h"
#include "onlinedb/rrimport.h"
#include "trunk/trunkfixture.h"
#include "trunk/trunksettings.h"

using namespace korvel;
using namespace korvel::test;

TEST(BankBuilder, TonesToPlDplCodes)
{
    // Each case is a database tone string and the code the import stores. CSQ, a NAC, an empty
    // tone and an unknown PL value all give an empty code, and "D023N" gives the same code as "023
    // DPL".
    const struct
    {
        const char *tone;
        const char *code;
    } cases[] = {
        {"156.7 PL", "25"}, {"67.0 PL", "1"}, {"023 DPL", "39"}, {"754 DPL", "142"}, {"CSQ", ""},
        {"293 NAC", ""},    {"", ""},         {"999.9 PL", ""},  {"D023N", "39"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plDplForTone(QString::fromLatin1(c.tone)), QString::fromLatin1(c.code)) << c.tone;
}

TEST(BankBuilder, ConventionalSkipsOccupiedChannelsAndKeepsTheRest)
{
    MemoryImage image;
    // Bank 2 is cleared first, so the only occupied channel the import meets is channel 11, set
    // just below.
    image.clearBank(2);
    image.at(2, 11, Frequency) = QStringLiteral("0155.0000");
    image.at(2, 11, Tag) = QStringLiteral("KEEP");
    image.at(2, 50, Mode) = QStringLiteral("2");
    ImportOptions o;
    // The two rows land in channels 12 and 13. Channel 11, the first one looked at, is taken and
    // is skipped, not overwritten.
    o.startChannel = 10;
    o.upperCase = true;
    o.name = QStringLiteral("Linn County, Iowa");
    const QList<ConventionalRow> rows{
        {QStringLiteral("154.43"), QStringLiteral("Fire Dispatch North Side Long"), QStringLiteral("FIRE DISP N"), QStringLiteral("156.7 PL")},
        {QStringLiteral("155.13"), QStringLiteral("Sheriff tac 2 with a long name"), QString(), QStringLiteral("023 DPL")},
    };
    // With display tags off, the tag comes from the description. "Fire Dispatch North Side Long"
    // loses its blanks, is cut to 16 characters as "FireDispatchNort", and is upper-cased.
    o.useDisplayTags = false;
    EXPECT_EQ(importConventional(image, 2, rows, o), 2);
    // nameBank drops the blank and turns the comma into a semicolon, so the options' name becomes
    // "LinnCounty;Iowa".
    nameBank(image, 2, o);
    EXPECT_EQ(image.at(2, 11, Tag), QStringLiteral("KEEP"));
    EXPECT_EQ(image.at(2, 12, Frequency), QStringLiteral("0154.4300"));
    EXPECT_EQ(image.at(2, 12, Tag), QStringLiteral("FIREDISPATCHNORT")); // blanks removed, cut, upper case
    EXPECT_EQ(image.at(2, 12, PlDpl), QStringLiteral("25"));
    EXPECT_EQ(image.at(2, 12, Step), QStringLiteral("7"));
    EXPECT_EQ(image.at(2, 13, PlDpl), QStringLiteral("39"));
    // Channel 50 is outside the two channels written and keeps its mode.
    EXPECT_EQ(image.at(2, 50, Mode), QStringLiteral("2"));
    EXPECT_EQ(image.bankTags[2], QStringLiteral("LinnCounty;Iowa"));

    // A full bank takes nothing.
    MemoryImage full;
    // Every channel of bank 0 has a frequency, so there is no free channel and nothing is imported
    // or overwritten.
    for (int c = 1; c <= 100; ++c)
        full.at(0, c, Frequency) = QStringLiteral("0146.0000");
    o.startChannel = 0;
    EXPECT_EQ(importConventional(full, 0, rows, o), 0);
    EXPECT_EQ(full.at(0, 1, Frequency), QStringLiteral("0146.0000"));
}

TEST(BankBuilder, TrunkTypesFromTypeFlavorAndBand)
{
    // Builds a system kind from type and flavor; a given base adds one band-plan row with step
    // 12.5 and offset 0.
    auto kind = [](const char *type, const char *flavor, const char *base = nullptr) {
        TrunkSystemKind k{QString::fromLatin1(type), QString::fromLatin1(flavor), {}};
        if (base)
            k.bandplan.append({QString::fromLatin1(base), QStringLiteral("12.5"), QStringLiteral("0")});
        return k;
    };
    // The flavor text decides among Motorola systems. A plain "Type II" gives different codes
    // depending on its band plan's base, 150.0000 against 406.0000. Project 25 and DMR get the
    // same code as Smartnet.
    EXPECT_EQ(trunkTypeFor(kind("Motorola", "Type II Smartnet")), QStringLiteral("1"));
    EXPECT_EQ(trunkTypeFor(kind("Motorola", "Type I")), QStringLiteral("2"));
    EXPECT_EQ(trunkTypeFor(kind("Motorola", "Type IIi Hybrid")), QStringLiteral("2"));
    EXPECT_EQ(trunkTypeFor(kind("EDACS", "Networked Standard")), QStringLiteral("6"));
    EXPECT_EQ(trunkTypeFor(kind("EDACS", "Narrowband")), QStringLiteral("7"));
    EXPECT_EQ(trunkTypeFor(kind("LTR", "Standard")), QStringLiteral("8"));
    EXPECT_EQ(trunkTypeFor(kind("Project 25", "Phase II")), QStringLiteral("1"));
    EXPECT_EQ(trunkTypeFor(kind("Motorola", "Type II", "150.0000")), QStringLiteral("5"));
    EXPECT_EQ(trunkTypeFor(kind("Motorola", "Type II", "406.0000")), QStringLiteral("4"));
    EXPECT_EQ(trunkTypeFor(kind("DMR", "Tier III")), QStringLiteral("1"));
}

TEST(BankBuilder, LtrSitesByLcnAndIdsPadded)
{
    MemoryImage image;
    image.clearBank(4);
    ImportOptions o;
    TrunkSystemKind ltr{QStringLiteral("LTR"), QStringLiteral("Standard"), {}};
    int counter = 0;
    // An LTR site frequency goes to the channel numbered by its LCN: LCN 5 to channel 5 and LCN 2
    // to channel 2. Channel 1 stays empty, and each placed channel has Trunk set to "1".
    importTrunkSites(image, 4, {{QStringLiteral("453.1"), 5, QString()}, {QStringLiteral("453.2"), 2, QString()}}, ltr, o, counter);
    EXPECT_EQ(image.at(4, 5, Frequency), QStringLiteral("0453.1000"));
    EXPECT_EQ(image.at(4, 5, Trunk), QStringLiteral("1"));
    EXPECT_EQ(image.at(4, 2, Frequency), QStringLiteral("0453.2000"));
    EXPECT_TRUE(image.isEmptyChannel(4, 1));

    // LTR ids are zero-padded to six digits: "1023" becomes "001023" and "10230" becomes "010230".
    // When the first field is "0", the second field supplies the id, so the third row stores
    // "001005".
    const QList<TalkgroupRow> rows{{QStringLiteral("1023"), {}, QStringLiteral("A"), {}},
                                   {QStringLiteral("10230"), {}, QStringLiteral("B"), {}},
                                   {QStringLiteral("0"), QStringLiteral("1005"), QStringLiteral("C"), {}}};
    EXPECT_EQ(importTrunkSystem(image, 4, rows, ltr, o, nullptr), 3);
    // importTrunkSystem also sets the bank's trunk type; for LTR that is the same "8" that
    // trunkTypeFor gives.
    EXPECT_EQ(image.trunkType[4], QStringLiteral("8"));
    EXPECT_EQ(image.idEntries[4][0][0], QStringLiteral("001023"));
    EXPECT_EQ(image.idEntries[4][1][0], QStringLiteral("010230"));
    EXPECT_EQ(image.idEntries[4][2][0], QStringLiteral("001005"));
}

TEST(BankBuilder, TalkGroupsBeyondOneHundredWarnOnce)
{
    MemoryImage image;
    ScriptedPrompter prompter;
    QList<TalkgroupRow> rows;
    for (int i = 1; i <= 120; ++i)
        rows.append({QString::number(i), {}, QStringLiteral("Tg &amp; \"%1\"").arg(i), {}});
    ImportOptions o;
    o.bankName = ImportOptions::Custom;
    o.customName = QStringLiteral("My very long custom bank name");
    o.useTagFilters = true;
    TrunkSystemKind p25{QStringLiteral("Project 25"), QStringLiteral("Phase II"), {}};
    // Only the first 100 of the 120 talk groups are stored, and the limit warning appears once,
    // not once per extra id.
    EXPECT_EQ(importTrunkSystem(image, 0, rows, p25, o, &prompter), 100);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("WARNING: You are importing more than 100 trunk id's but "
                                                           "your scanner can only store 100 TG id's per system!")});
    EXPECT_EQ(image.idEntries[0][0][0], QStringLiteral("000001"));
    EXPECT_EQ(image.idEntries[0][99][0], QStringLiteral("000100"));
    EXPECT_EQ(image.idEntries[0][0][1], QStringLiteral("Tg & '1'"));
    // The 101st slot exists in the image but stays empty.
    EXPECT_TRUE(image.idEntries[0][100][0].isEmpty());
    // The custom bank name keeps its blanks and is cut to 16 characters: "My very long cus".
    EXPECT_EQ(image.bankTags[0], QStringLiteral("My very long cus"));
    EXPECT_EQ(image.trunkSystemSettings[0][0], QStringLiteral("1"));

    // Type I: control channel on and fleet map "Custom".
    TrunkSystemKind type1{QStringLiteral("Motorola"), QStringLiteral("Type I"), {}};
    importTrunkSystem(image, 1, rows.mid(0, 2), type1, o, nullptr);
    EXPECT_EQ(image.trunkSystemSettings[1][0], QStringLiteral("1"));
    EXPECT_EQ(image.trunkSystemSettings[1][7], QStringLiteral("0"));

    // A VHF band plan fills the three base configurations.
    TrunkSystemKind vhf{QStringLiteral("Motorola"), QStringLiteral("Type II"),
                        {{QStringLiteral("141.0000"), QStringLiteral("5"), QStringLiteral("380")},
                         {QStringLiteral("150.0000"), QStringLiteral("12.5"), QStringLiteral("0")}}};
    // No talk groups are passed, so only the trunk type and the base settings change.
    importTrunkSystem(image, 2, {}, vhf, o, nullptr);
    EXPECT_EQ(image.trunkType[2], QStringLiteral("5"));
    // Row j is base configuration j+1: base, step, offset.
    EXPECT_EQ(image.trunkBankSettings[2][0][0], QStringLiteral("141.0000"));
    EXPECT_EQ(image.trunkBankSettings[2][0][1], QStringLiteral("5"));
    EXPECT_EQ(image.trunkBankSettings[2][0][2], QStringLiteral("380"));
    EXPECT_EQ(image.trunkBankSettings[2][1][0], QStringLiteral("150.0000"));
    EXPECT_EQ(image.trunkBankSettings[2][1][1], QStringLiteral("12.5"));
    // Only two band-plan rows were given, so the third base configuration stays empty.
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(image.trunkBankSettings[2][2][k].isEmpty()) << k;
}

TEST(BankBuilder, ControlChannelModeTakesOnlyControlChannels)
{
    MemoryImage image;
    image.clearBank(0);
    image.at(0, 1, Frequency) = QStringLiteral("0151.0000");
    ImportOptions o;
    // With alternateControl off, only the sites' "d" frequencies are taken. 851.05 and 851.7 go
    // in, while the unmarked 851.3 and the "a" frequency 851.5 are skipped.
    o.alternateControl = false;
    TrunkSystemKind p25{QStringLiteral("Project 25"), QString(), {}};
    int counter = 0;
    const int n = importTrunkSites(image, 0,
                                   {{QStringLiteral("851.05"), 1, QStringLiteral("d")},
                                    {QStringLiteral("851.3"), 2, QString()},
                                    {QStringLiteral("851.5"), 3, QStringLiteral("a")},
                                    {QStringLiteral("851.7"), 4, QStringLiteral("d")}},
                                   p25, o, counter);
    EXPECT_EQ(n, 2);
    // Channel 1 was occupied, so the two taken frequencies fill channels 2 and 3 and the existing
    // one stays.
    EXPECT_EQ(image.at(0, 1, Frequency), QStringLiteral("0151.0000"));
    EXPECT_EQ(image.at(0, 2, Frequency), QStringLiteral("0851.0500"));
    EXPECT_EQ(image.at(0, 3, Frequency), QStringLiteral("0851.7000"));
}

TEST(BankBuilder, NormalisesIdsForTheBankType)
{
    // Each row is the imported id, the bank's trunk type and the stored result. The streamed id
    // and type name the failing row when a check fails.
    const struct
    {
        const char *id, *type, *out;
    } cases[] = {
        {"1234", "1", "001234"}, {"99999", "1", "0"}, {"765535", "1", "765535"}, {"71", "1", "000071"},
        {"3000", "6", "0"},      {"1287", "6", "1287"}, {"3-123", "6", "03-123"}, {"01-5", "7", "01-05"},
        {"20-12", "6", "15-12"}, {"5", "8", "001005"}, {"123-45", "2", "123-45"}, {"52031", "0", "52031"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normaliseImportedTrunkId(QString::fromLatin1(c.id), QString::fromLatin1(c.type)), QString::fromLatin1(c.out))
            << c.id << " type " << c.type;
}

// Runs the real importer against the test service from OnlineDbTest and writes into a fresh image,
// for systems and counties alike.
class CaptureImport : public OnlineDbTest
{
protected:
    // run reports through the callback, so the helper polls until done is set. If the 60-second
    // wait fails, it returns a default Outcome, and the test's ok assertion then fails.
    RrImporter::Outcome importSystem(int sid, int bank)
    {
        RrImporter importer(service, &prompter);
        RrImporter::Outcome out;
        bool done = false;
        importer.run(RrImporter::Source::System, sid, image, bank, options, [] { return true; },
                     [&](const RrImporter::Outcome &o) {
                         out = o;
                         done = true;
                     });
        EXPECT_TRUE(waitUntil([&] { return done; }, 60000));
        return out;
    }
    MemoryImage image;
    ImportOptions options;
};

TEST_F(CaptureImport, P25SystemIntoBankThree)
{
    image.clearBank(2);
    // System 6673 goes into bank index 2. Its name loses its blanks in bankTags.
    const RrImporter::Outcome o = importSystem(6673, 2);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.name, QStringLiteral("SARA Network"));
    EXPECT_EQ(image.trunkType[2], QStringLiteral("1"));
    EXPECT_EQ(image.bankTags[2], QStringLiteral("SARANetwork"));
    // Control-channel mode: the sites' "d" and "a" channels, up to the 50th channel.
    EXPECT_EQ(image.at(2, 1, Frequency), QStringLiteral("0851.0500"));
    EXPECT_EQ(image.at(2, 1, Trunk), QStringLiteral("1"));
    // Control-channel mode gives exactly 50 channels, and channel 51 stays empty.
    EXPECT_EQ(o.channels, 50);
    EXPECT_TRUE(image.isEmptyChannel(2, 51));
    // 1793 talk groups: the first 100 of the category order, with the warning.
    EXPECT_EQ(o.ids, 100);
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral(
        "WARNING: You are importing more than 100 trunk id's but your scanner can only store 100 TG id's per system!")));
    EXPECT_EQ(image.idEntries[2][0][0].size(), 6);
    EXPECT_FALSE(image.idEntries[2][0][1].isEmpty());
    EXPECT_FALSE(image.idEntries[2][99][0].isEmpty());
    EXPECT_EQ(image.trunkSystemSettings[2][0], QStringLiteral("0"));
    // Every category was asked for its own talk groups.
    EXPECT_EQ(fake.calls(QStringLiteral("getTrsTalkgroups")).size(), 64);
}

TEST_F(CaptureImport, EdacsSystemPlacesChannelsByLcn)
{
    image.clearBank(5);
    const RrImporter::Outcome o = importSystem(220, 5);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(image.trunkType[5], QStringLiteral("6"));
    // EDACS site frequencies land by LCN in channels 1 to 3. The ids are stored without padding,
    // as with "341".
    EXPECT_EQ(image.at(5, 1, Frequency), QStringLiteral("0851.3750"));
    EXPECT_EQ(image.at(5, 2, Frequency), QStringLiteral("0851.7000"));
    EXPECT_EQ(image.at(5, 3, Frequency), QStringLiteral("0852.9125"));
    EXPECT_EQ(o.ids, 100);
    EXPECT_EQ(image.idEntries[5][0][0], QStringLiteral("341"));
    // A bank name longer than 16 characters keeps only its first 16 once the blanks are removed.
    EXPECT_EQ(image.bankTags[5], QStringLiteral("HillsboroughCoun"));
}

TEST_F(CaptureImport, DmrSystemGetsTheDefaultTypeAndItsTalkGroups)
{
    image.clearBank(0);
    // upperCase makes every stored talk-group tag equal to its own upper-case form, which the loop
    // below checks.
    options.upperCase = true;
    // Its site frequencies carry no control-channel marks: import them all as voice channels.
    options.primaryControl = false;
    options.alternateControl = false;
    const RrImporter::Outcome o = importSystem(12574, 0);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(image.trunkType[0], QStringLiteral("1"));
    // All 13 talk groups fit, each id is padded to six characters, and the slot after the last one
    // stays empty.
    EXPECT_EQ(o.ids, 13);
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(image.idEntries[0][k][0].size(), 6) << k;
        EXPECT_EQ(image.idEntries[0][k][1], image.idEntries[0][k][1].toUpper());
    }
    EXPECT_TRUE(image.idEntries[0][13][0].isEmpty());
    EXPECT_GT(o.channels, 1);
    EXPECT_EQ(image.at(0, 1, Frequency), QStringLiteral("0854.8125"));
    EXPECT_EQ(image.at(0, 2, Frequency), QStringLiteral("0854.8375"));
    EXPECT_EQ(image.at(0, 2, Trunk), QStringLiteral("1"));
}

TEST_F(CaptureImport, CountyBecomesConventionalChannels)
{
    image.clearBank(7);
    RrImporter importer(service, &prompter);
    bool done = false;
    RrImporter::Outcome out;
    // County 841 is imported into bank index 7 the same asynchronous way, with a 30-second limit.
    importer.run(RrImporter::Source::County, 841, image, 7, options, [] { return true; },
                 [&](const RrImporter::Outcome &o) { out = o; done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // Each subcategory answers with the same five frequencies.
    EXPECT_EQ(out.channels, std::min<qsizetype>(100, 5 * fake.calls(QStringLiteral("getSubcatFreqs")).size()));
    EXPECT_EQ(image.bankTags[7], QStringLiteral("Linn"));
    EXPECT_EQ(image.at(7, 1, Frequency), QStringLiteral("0154.4300"));
    // The default options keep the display tag with its blanks, and the tone "156.7 PL" becomes
    // "25".
    EXPECT_EQ(image.at(7, 1, Tag), QStringLiteral("FIRE DISP N"));
    EXPECT_EQ(image.at(7, 1, PlDpl), QStringLiteral("25"));
    EXPECT_EQ(image.at(7, 3, Tag), QStringLiteral("PW OST"));
}

// An imported VHF system reaches the scanner as the base configurations the database gave:
// the trunk editor shows them per base, and the send's TR commands carry them in order.
TEST(BankBuilder, ImportedVhfSystemSendsItsBaseConfigurations)
{
    TrunkFixture f(Model::BC785D);
    MemoryImage &image = f.data.image;
    TrunkSystemKind vhf{QStringLiteral("Motorola"), QStringLiteral("Type II"),
                        {{QStringLiteral("141.0000"), QStringLiteral("5"), QStringLiteral("380")},
                         {QStringLiteral("150.0000"), QStringLiteral("12.5"), QStringLiteral("400")}}};
    ImportOptions o;
    o.bankName = ImportOptions::DontChange;
    // DontChange leaves the bank tag alone. The two band-plan rows become base configurations 1
    // and 2.
    importTrunkSystem(image, 0, {}, vhf, o, nullptr);
    ASSERT_EQ(image.trunkType[0], QStringLiteral("5"));

    // loadTrunkForm shows the bases in the database's own forms, and an unused third base as empty
    // strings.
    const TrunkForm form = loadTrunkForm(image, 0, 1);
    ASSERT_EQ(trunkFrameOf(form.type), TrunkFrame::BandPlan);
    const struct
    {
        const char *frequency, *step, *offset;
    } bases[] = {{"141.0000", "5", "380"}, {"150.0000", "12.5", "400"}, {"", "", ""}};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(form.bases[j].frequency, QString::fromLatin1(bases[j].frequency));
        EXPECT_EQ(form.bases[j].step, QString::fromLatin1(bases[j].step));
        EXPECT_EQ(form.bases[j].offset, QString::fromLatin1(bases[j].offset));
    }
    // The editor's store keeps them (in its own number forms).
    storeTrunkForm(image, 0, form);
    EXPECT_EQ(image.trunkBankSettings[0][0][0], QStringLiteral("0141.0000"));
    EXPECT_EQ(image.trunkBankSettings[0][0][1], QStringLiteral("005.00"));
    EXPECT_EQ(image.trunkBankSettings[0][1][2], QStringLiteral("400"));

    ASSERT_EQ(f.run(TransferMode::Send, false, true, 0), Outcome::Done);
    // Only the TR commands are gathered, in the order they were sent. In them, 141.0000 becomes
    // 01410000 and step 12.5 becomes 0125. The empty third base is sent as zeros with its index 3.
    QByteArrayList tr;
    for (const QByteArray &c : f.commands())
        if (c.startsWith("TR A 5 "))
            tr << c;
    EXPECT_EQ(tr, (QByteArrayList{"TR A 5 01410000 0050 380 1", "TR A 5 01500000 0125 400 2",
                                  "TR A 5 00000000 0000 000 3"}));
}

// "Automatically Remove Spaces from Tags" with and without "Do not modify tags smaller than
// 16 characters", for channels and talk groups alike.
TEST(BankBuilder, ShortTagsKeepTheirBlanksOnlyWhenAsked)
{
    // With removeSpaces on and keepShort on, the nine-character "Fire Disp" keeps its blank while
    // the long tag is stripped and cut. Without removeSpaces, the long tag is only cut to 16 as
    // "Fire Dispatch No", and keepShort changes nothing.
    const struct
    {
        bool removeSpaces, keepShort;
        const char *shortTag, *longTag;
    } cases[] = {
        {true, true, "Fire Disp", "FireDispatchNort"},
        {true, false, "FireDisp", "FireDispatchNort"},
        {false, false, "Fire Disp", "Fire Dispatch No"},
        {false, true, "Fire Disp", "Fire Dispatch No"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.removeSpaces << c.keepShort);
        ImportOptions o;
        o.removeSpaces = c.removeSpaces;
        o.keepShortTags = c.keepShort;
        o.useDisplayTags = false;
        o.bankName = ImportOptions::DontChange;
        MemoryImage image;
        image.clearBank(0);
        importConventional(image, 0,
                           {{QStringLiteral("154.43"), QStringLiteral("Fire Disp"), {}, {}},
                            {QStringLiteral("154.45"), QStringLiteral("Fire Dispatch North"), {}, {}}},
                           o);
        EXPECT_EQ(image.at(0, 1, Tag), QLatin1String(c.shortTag));
        EXPECT_EQ(image.at(0, 2, Tag), QLatin1String(c.longTag));
        TrunkSystemKind p25{QStringLiteral("Project 25"), QString(), {}};
        // The same two names go in as talk-group tags in bank 1, and the checks expect exactly the
        // channel results.
        importTrunkSystem(image, 1,
                          {{QStringLiteral("100"), {}, QStringLiteral("Fire Disp"), {}},
                           {QStringLiteral("200"), {}, QStringLiteral("Fire Dispatch North"), {}}},
                          p25, o, nullptr);
        EXPECT_EQ(image.idEntries[1][0][1], QLatin1String(c.shortTag));
        EXPECT_EQ(image.idEntries[1][1][1], QLatin1String(c.longTag));
    }
}
