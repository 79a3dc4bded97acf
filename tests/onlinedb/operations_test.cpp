// Every captured response, fetched over HTTP and decoded into the browser's records.

#include "onlinedbfixture.h"

#include <QDomDocument>

#include <limits>

using namespace korvel;
using namespace korvel::test;

// Every test here starts from a connected client. SetUp aborts the test when initService reports
// failure, so no operation is fetched before the service description has loaded.
class OperationsTest : public OnlineDbTest
{
protected:
    void SetUp() override { ASSERT_TRUE(init()); }
};

TEST_F(OperationsTest, UserDataAndLookupLists)
{
    bool ok = false;
    // getUserData delivers a success flag and a record. The flag is captured by reference and only
    // the record goes to fetch's one-argument callback, which lets fetch<UserRecord> drive a
    // two-argument operation.
    const UserRecord user = fetch<UserRecord>([&](auto cb) {
        service.getUserData([cb, &ok](bool r, const UserRecord &u) { ok = r; cb(u); });
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(user.username, QStringLiteral("user"));
    EXPECT_EQ(user.subExpireDate, QStringLiteral("11-24-2026"));

    const LookupList flavors = fetch<LookupList>([&](auto cb) { service.getTrsFlavor(cb); });
    const LookupList types = fetch<LookupList>([&](auto cb) { service.getTrsType(cb); });
    const LookupList voices = fetch<LookupList>([&](auto cb) { service.getTrsVoice(cb); });
    const LookupList modes = fetch<LookupList>([&](auto cb) { service.getMode(cb); });
    const LookupList tags = fetch<LookupList>([&](auto cb) { service.getTag(cb); });
    EXPECT_EQ(flavors.size(), 49);
    EXPECT_EQ(types.size(), 13);
    EXPECT_EQ(voices.size(), 28);
    EXPECT_EQ(modes.size(), 4);
    EXPECT_EQ(tags.size(), 3);
    // lookupDescr picks a description from a list by two numbers. The pair 99, 99 matches nothing
    // and falls back to the list's first description rather than an empty string.
    EXPECT_EQ(lookupDescr(types, 0, 8), QStringLiteral("Project 25"));
    EXPECT_EQ(lookupDescr(flavors, 2, 10), QStringLiteral("Narrowband"));
    EXPECT_EQ(lookupDescr(flavors, 8, 33), QStringLiteral("Phase II"));
    EXPECT_EQ(lookupDescr(flavors, 99, 99), flavors.first().descr);
    EXPECT_EQ(tags[2].code, 11);
    EXPECT_EQ(tags[2].descr, QStringLiteral("Fire-Tac"));
    // The parameters of the lookup calls.
    EXPECT_EQ(fake.calls(QStringLiteral("getMode")).value(0).intParam(QStringLiteral("mode")), 0);
    // This checks the raw request body: the zero parameter is sent explicitly, typed as xsd:int,
    // and is not left out.
    EXPECT_TRUE(fake.calls(QStringLiteral("getTrsFlavor")).value(0).body.contains("<id xsi:type=\"xsd:int\">0</id>"));
}

TEST_F(OperationsTest, CountryStateCountyAndAgency)
{
    // Country 1 is the fixed USA entry, as the last test in this file confirms, and its capture
    // lists 54 state entries.
    const QList<StateEntry> states = fetch<QList<StateEntry>>([&](auto cb) { service.getCountryInfo(1, cb); });
    ASSERT_EQ(states.size(), 54);
    EXPECT_EQ(states[0].stateCode, QStringLiteral("AL"));
    EXPECT_EQ(states[0].stateName, QStringLiteral("Alabama"));

    const StateRecord state = fetch<StateRecord>([&](auto cb) { service.getStateInfo(19, cb); });
    EXPECT_EQ(state.stateName, QStringLiteral("Iowa"));
    EXPECT_EQ(state.trsList.size(), 1);
    EXPECT_EQ(state.trsList[0].sid, 8734);
    EXPECT_EQ(state.trsList[0].sType, 8);
    EXPECT_EQ(state.agencyList.size(), 19);
    // A nil member decodes to 0 and does not make the whole record fail.
    EXPECT_EQ(state.agencyList[0].aType, 0); // nil member
    EXPECT_EQ(state.countyList.size(), 102);

    const CountyRecord county = fetch<CountyRecord>([&](auto cb) { service.getCountyInfo(841, cb); });
    EXPECT_EQ(county.countyName, QStringLiteral("Linn"));
    // The latitude is parsed from text, so it is compared with a floating-point equality that
    // tolerates rounding.
    EXPECT_DOUBLE_EQ(county.lat, 42.077);
    ASSERT_EQ(county.cats.size(), 5);
    EXPECT_EQ(county.cats[0].cName, QStringLiteral("Linn County"));
    EXPECT_EQ(county.cats[0].subcats.value(0).scid, 24967);
    EXPECT_EQ(county.trsList.size(), 24);
    EXPECT_EQ(county.agencyList.size(), 9);

    const AgencyRecord agency = fetch<AgencyRecord>([&](auto cb) { service.getAgencyInfo(618, cb); });
    EXPECT_EQ(agency.agencyName, QStringLiteral("Department of Public Safety; Iowa"));
    ASSERT_EQ(agency.cats.size(), 1);
    ASSERT_EQ(agency.cats[0].subcats.size(), 2);
    EXPECT_EQ(agency.cats[0].subcats[0].scName, QStringLiteral("District 1; Des Moines"));
    EXPECT_DOUBLE_EQ(agency.cats[0].subcats[0].range, 40);
    // A nil latitude decodes to 0 in the same way as a nil integer.
    EXPECT_DOUBLE_EQ(agency.cats[0].subcats[1].lat, 0); // nil
}

TEST_F(OperationsTest, SubcategoryFrequencies)
{
    const QList<RrFrequency> f = fetch<QList<RrFrequency>>([&](auto cb) { service.getSubcatFreqs(24967, cb); });
    // Subcategory frequencies come back in capture order, and an item that has no child elements
    // produces no entry.
    ASSERT_EQ(f.size(), 5); // the element without children is skipped
    EXPECT_DOUBLE_EQ(f[0].out, 154.43);
    EXPECT_EQ(f[0].descr, QStringLiteral("Fire Dispatch; North"));
    EXPECT_EQ(f[0].tone, QStringLiteral("156.7 PL"));
    EXPECT_EQ(f[0].tags, QList<int>{3});
    EXPECT_DOUBLE_EQ(f[2].in, 458.2125);
    EXPECT_EQ(f[2].descr, QStringLiteral("Public Works \u00D8st"));
    // The text "n/a" in a frequency field reads as 0, consistent with leadingNumber below.
    EXPECT_DOUBLE_EQ(f[3].out, 0); // "n/a"
    EXPECT_TRUE(f[0].klass.isEmpty()); // nil
    EXPECT_EQ(f[4].sort, 50);

    // answerWith replaces the fake's reply for this one operation. A nil return value gives an
    // empty list, not a failure.
    fake.answerWith(QStringLiteral("getSubcatFreqs"), FakeService::readLocal(QStringLiteral("subcat_freqs_nil.xml")));
    EXPECT_TRUE(fetch<QList<RrFrequency>>([&](auto cb) { service.getSubcatFreqs(1, cb); }).isEmpty());
}

TEST_F(OperationsTest, TrunkSystemsOfEveryCapture)
{
    struct Case
    {
        int sid;
        int sType;
        int counties;
        int sites;
        int talkgroups;
        int sysids;
    };
    // A sysids value of -1 means that capture's sysid count is not checked. A value of 0 is a real
    // expectation that the record has none.
    const Case cases[] = {
        {6673, 8, 23, 35, 1793, 9}, {220, 2, 1, 2, 242, 0}, {8697, 12, 140, 129, 66, -1},
        {12574, 12, 1, 1, 13, -1},  {12918, 11, 1, 1, 6, -1}, {9340, 12, 28, 36, 14, -1},
    };
    for (const Case &c : cases) {
        // Each failure inside the loop is tagged with the system ID, so it is clear which capture
        // broke.
        SCOPED_TRACE(c.sid);
        const TrunkSystemRecord sys = fetch<TrunkSystemRecord>([&](auto cb) { service.getTrsDetails(c.sid, cb); });
        EXPECT_EQ(sys.sType, c.sType);
        EXPECT_FALSE(sys.sName.isEmpty());
        EXPECT_EQ(sys.sCounty.size(), c.counties);
        if (c.sysids >= 0) {
            EXPECT_EQ(sys.sysid.size(), c.sysids);
        }
        const QList<Site> sites = fetch<QList<Site>>([&](auto cb) { service.getTrsSites(c.sid, cb); });
        EXPECT_EQ(sites.size(), c.sites);
        // With a tgCid of 0, every case expects the full talkgroup count of its capture; for
        // system 6673 that is 1793.
        const QList<Talkgroup> tgs = fetch<QList<Talkgroup>>([&](auto cb) { service.getTrsTalkgroups(c.sid, 0, cb); });
        EXPECT_EQ(tgs.size(), c.talkgroups);
    }
}

TEST_F(OperationsTest, P25SitesTalkgroupsAndCategories)
{
    const TrunkSystemRecord sys = fetch<TrunkSystemRecord>([&](auto cb) { service.getTrsDetails(6673, cb); });
    EXPECT_EQ(sys.sName, QStringLiteral("SARA Network"));
    EXPECT_EQ(sys.sFlavor, 33);
    EXPECT_EQ(sys.sysid.value(0).sysid, QStringLiteral("034"));
    EXPECT_EQ(sys.sysid.value(0).wacn, QStringLiteral("45564"));
    // The P25 capture has no fleetmap and no bandplan. Both fields stay at their empty defaults,
    // unlike the hand-written record in the Decoding test.
    EXPECT_FALSE(sys.hasFleetmap);
    EXPECT_TRUE(sys.bandplan.isEmpty());

    const QList<Site> sites = fetch<QList<Site>>([&](auto cb) { service.getTrsSites(6673, cb); });
    ASSERT_FALSE(sites.isEmpty());
    EXPECT_EQ(sites[0].siteDescr, QStringLiteral("Johnson Co Simulcast"));
    EXPECT_EQ(sites[0].siteCtid, QStringLiteral("836"));
    EXPECT_TRUE(sites[0].siteCt.isEmpty()); // nil
    // Several licence elements become a string list that keeps their order.
    EXPECT_EQ(sites[0].siteLicenses, (QStringList{QStringLiteral("WQKX774"), QStringLiteral("WQKX775")}));
    ASSERT_EQ(sites[0].siteFreqs.size(), 11);
    EXPECT_EQ(sites[0].siteFreqs[0].lcn, 1);
    EXPECT_DOUBLE_EQ(sites[0].siteFreqs[0].freq, 851.05);
    EXPECT_EQ(sites[0].siteFreqs[0].use, QStringLiteral("d"));

    const QList<TalkgroupCategory> cats =
        fetch<QList<TalkgroupCategory>>([&](auto cb) { service.getTrsTalkgroupCats(6673, cb); });
    ASSERT_EQ(cats.size(), 64);
    EXPECT_EQ(cats[0].tgCid, 14581);
    EXPECT_EQ(cats[0].tgCname, QStringLiteral("University of Iowa"));
    EXPECT_EQ(cats[2].tgSortBy, 1);

    const QList<Talkgroup> tgs = fetch<QList<Talkgroup>>([&](auto cb) { service.getTrsTalkgroups(6673, 0, cb); });
    ASSERT_EQ(tgs.size(), 1793);
    EXPECT_EQ(tgs[0].tgDec, 52031);
    EXPECT_EQ(tgs[0].tgAlpha, QStringLiteral("52 FIRE MUT AID+"));
    EXPECT_TRUE(tgs[0].tgSubfleet.isEmpty());
    EXPECT_FALSE(tgs[0].tgLtr);
    EXPECT_EQ(tgs[0].tags, QList<int>{11});
    EXPECT_EQ(tgs[0].tgCid, 15747);
    // The scan proves two things. At least one alpha tag with a non-ASCII character survives
    // decoding as UTF-8, and no description or alpha tag contains a comma.
    bool utf8 = false;
    for (const Talkgroup &t : tgs) {
        if (t.tgAlpha == QStringLiteral("CR MERCY ER \u00D8"))
            utf8 = true;
        EXPECT_FALSE(t.tgDescr.contains(QLatin1Char(',')));
        EXPECT_FALSE(t.tgAlpha.contains(QLatin1Char(',')));
    }
    EXPECT_TRUE(utf8);
}

TEST(Decoding, EdgeCasesOfRecords)
{
    // Parsing runs with namespace processing on, and the root element is converted. If parsing
    // fails the EXPECT fails, yet a node from an empty document is still returned.
    auto node = [](const char *xml) {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(QByteArray(xml), true));
        return SoapNode::fromElement(doc.documentElement());
    };
    const TrunkSystemRecord sys = decodeTrsDetails(node(
        "<return xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><sName>VHF Sys</sName><sType>1</sType>"
        "<bandplan><item><base>136.0000</base><spacing>12.5</spacing><offset></offset></item>"
        "<item><base>150.0000</base><spacing>5</spacing><offset>380</offset></item></bandplan>"
        "<fleetmap><b0>A</b0><b1>2</b1><b2>O</b2></fleetmap></return>"));
    ASSERT_EQ(sys.bandplan.size(), 2);
    // An empty offset element decodes to "0", not to an empty string, while a present offset is
    // kept as written.
    EXPECT_EQ(sys.bandplan[0].offset, QStringLiteral("0"));
    EXPECT_EQ(sys.bandplan[1].offset, QStringLiteral("380"));
    EXPECT_TRUE(sys.hasFleetmap);
    EXPECT_EQ(sys.fleetmap[2], QStringLiteral("O"));
    // Fleetmap blocks that are absent, here index 7, stay as empty strings. hasFleetmap is true
    // once a fleetmap element exists.
    EXPECT_TRUE(sys.fleetmap[7].isEmpty());

    const QList<Site> sites = decodeTrsSites(node(
        "<return><item><siteCtid>Null</siteCtid><siteFreqs><item><lcn>5</lcn><freq>abc</freq></item></siteFreqs></item></return>"));
    ASSERT_EQ(sites.size(), 1);
    // The literal text "Null" counts as no value and leaves the field empty.
    EXPECT_TRUE(sites[0].siteCtid.isEmpty());
    // A frequency that is not a number, "abc", decodes to 0 and does not drop the site or its lcn.
    EXPECT_DOUBLE_EQ(sites[0].siteFreqs[0].freq, 0);

    const QList<TalkgroupCategory> cats = decodeTalkgroupCats(node("<return><item><tgCid>3</tgCid><tgCname/></item></return>"));
    // An empty tgCname is filled in as "All".
    EXPECT_EQ(cats.value(0).tgCname, QStringLiteral("All"));

    // The older form of getCountryInfo: the return value is the array; an empty element keeps its slot.
    const QList<StateEntry> states = decodeCountryStates(node(
        "<return><item><stid>1</stid><stateCode>AL</stateCode></item><item/></return>"));
    ASSERT_EQ(states.size(), 2);
    // The empty item still produces an entry, with stid 0, so the positions stay aligned with the
    // items of the array.
    EXPECT_EQ(states[1].stid, 0);

    // leadingNumber skips leading spaces and reads digits up to the first character that is not
    // part of a number, so " 851.0125 MHz" gives 851.0125. Text with no leading number gives 0,
    // and a leading decimal point is accepted.
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral(" 851.0125 MHz")), 851.0125);
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("n/a")), 0);
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral(".5")), 0.5);

    // An ID or count past int's range reads as none; int's own limits and fractions still read.
    const SoapNode ints = node("<return><a>99999999999</a><b>-2147483648</b><c>2147483648</c>"
                               "<d>2147483647</d><e>-2147483649</e><f>12.9</f><g>2888888888888e3</g></return>");
    // 99999999999 overflows int and reads 0. -2147483648 and 2147483647 are int's exact limits and
    // read as themselves. One step past either limit reads 0. 12.9 truncates to 12. The exponent
    // form 2888888888888e3 is out of range and reads 0.
    EXPECT_EQ(ints.intOf(QStringLiteral("a")), 0);
    EXPECT_EQ(ints.intOf(QStringLiteral("b")), std::numeric_limits<int>::min());
    EXPECT_EQ(ints.intOf(QStringLiteral("c")), 0);
    EXPECT_EQ(ints.intOf(QStringLiteral("d")), std::numeric_limits<int>::max());
    EXPECT_EQ(ints.intOf(QStringLiteral("e")), 0);
    EXPECT_EQ(ints.intOf(QStringLiteral("f")), 12);
    EXPECT_EQ(ints.intOf(QStringLiteral("g")), 0);
}

// The two captures of operations the browser does not call (its country list is fixed) still
// decode through the client: an encoded array of 236 countries and a plain structure.
TEST_F(OperationsTest, CountryListAndZipcodeCapturesDecode)
{
    // A raw call with no parameters returns the decoded SoapNode tree rather than a typed record,
    // so the array flag and children can be checked directly.
    SoapCallResult countries = fetch<SoapCallResult>([&](auto cb) { client.call(QStringLiteral("getCountryList"), {}, cb); });
    ASSERT_TRUE(countries.ok);
    EXPECT_TRUE(countries.value.isArray);
    ASSERT_EQ(countries.value.children.size(), 236);
    const SoapNode &first = countries.value.children.first();
    EXPECT_EQ(first.intOf(QStringLiteral("coid")), 5);
    EXPECT_EQ(first.textOf(QStringLiteral("countryName")), QStringLiteral("Afghanistan"));
    EXPECT_EQ(first.textOf(QStringLiteral("countryCode")), QStringLiteral("AF"));
    int usa = 0;
    for (const SoapNode &c : countries.value.children)
        if (c.textOf(QStringLiteral("countryCode")) == QLatin1String("US"))
            usa = c.intOf(QStringLiteral("coid"));
    EXPECT_EQ(usa, 1); // the browser's fixed "USA" entry

    SoapCallResult zip = fetch<SoapCallResult>([&](auto cb) {
        // Parameters are passed as name and value pairs. The next check confirms the fake received
        // the number 52401 as an integer parameter.
        client.call(QStringLiteral("getZipcodeInfo"), {{QStringLiteral("zipcode"), 52401}}, cb);
    });
    ASSERT_TRUE(zip.ok);
    EXPECT_EQ(fake.calls(QStringLiteral("getZipcodeInfo")).value(0).intParam(QStringLiteral("zipcode")), 52401);
    EXPECT_EQ(zip.value.intOf(QStringLiteral("zipCode")), 52401);
    EXPECT_EQ(zip.value.textOf(QStringLiteral("city")), QStringLiteral("Cedar Rapids"));
    EXPECT_EQ(zip.value.intOf(QStringLiteral("ctid")), 841);
    EXPECT_EQ(zip.value.intOf(QStringLiteral("stid")), 19);
    EXPECT_DOUBLE_EQ(zip.value.realOf(QStringLiteral("lat")), 41.974698);
}
