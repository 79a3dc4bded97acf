// What the import browser shows, apart from its widgets: a switch of source never keeps the
// rows or the name of the source shown before, and the county's frequencies are kept for
// that county alone; the lines and keys of the trees, the cells of the lists, the counter,
// the clipboard text, what Import does with a system's sites, and the trunk information.

#include "onlinedb/browserselection.h"
#include "onlinedb/rrimport.h"

#include <gtest/gtest.h>
#include <functional>
#include <tuple>

using namespace korvel;

namespace {

// Builds one category with a single subcategory named "Sub" and one frequency per value. Each
// frequency gets the same tone and a description with a comma, which lets tests see the comma
// turned into a semicolon.
Category category(const char *name, std::initializer_list<double> freqs)
{
    Category c;
    c.cName = QString::fromLatin1(name);
    Subcategory s;
    s.scid = 7;
    s.scName = QStringLiteral("Sub");
    for (double f : freqs) {
        RrFrequency fr;
        fr.out = f;
        fr.descr = QStringLiteral("D, %1").arg(f);
        fr.tone = QStringLiteral("156.7 PL");
        s.freqs.append(fr);
    }
    c.subcats.append(s);
    return c;
}

// Lists the frequency text of the conventional rows now shown, in order, so a step can compare
// what a source put on view.
QStringList frequencies(const BrowserSelection &sel)
{
    QStringList out;
    for (const auto &r : sel.conventional)
        out << r.freq;
    return out;
}

TrunkSystemRecord systemNamed(const QString &name)
{
    TrunkSystemRecord r;
    r.sName = name;
    return r;
}

// Only the key is set, and that is the field tickFromTrees matches ticks against.
BrowserSelection::SiteListRow siteRow(const QString &key)
{
    BrowserSelection::SiteListRow r;
    r.key = key;
    return r;
}

BrowserSelection::TalkgroupListRow talkgroupRow(const QString &key, const QString &tgDec)
{
    BrowserSelection::TalkgroupListRow r;
    r.key = key;
    r.tgDec = tgDec;
    return r;
}

} // namespace

TEST(BrowserSelection, EachSourceShowsItsOwnRowsAndName)
{
    CountyRecord linn;
    linn.ctid = 841;
    linn.countyName = QStringLiteral("Linn");
    linn.cats = {category("County cat", {})};
    AgencyRecord patrol;
    patrol.aid = 618;
    patrol.agencyName = QStringLiteral("State Patrol");
    patrol.cats = {category("Agency cat", {453.9, 460.1})};

    BrowserSelection sel;
    EXPECT_EQ(sel.source(), BrowserSelection::Source::None);
    // chooseCounty alone fetches nothing. The county's first subcategory is then given a frequency
    // directly, and showCounty counts the county as fetched from that point.
    sel.chooseCounty(linn);
    EXPECT_FALSE(sel.countyFrequenciesFetched());
    sel.countyCategories()[0].subcats[0].freqs = category("x", {154.43}).subcats[0].freqs;
    sel.showCounty();
    EXPECT_TRUE(sel.countyFrequenciesFetched());

    struct Step
    {
        const char *what;
        std::function<void()> act;
        BrowserSelection::Source source;
        QString name;
        QStringList freqs;
    };
    // Each step acts, then the source, its name and its frequencies are checked, and no talk
    // groups are expected. The county's 154.43 comes back after the agency and after clear(), so
    // clear() empties the view but keeps the chosen county.
    const Step steps[] = {
        {"agency", [&] { sel.showAgency(patrol); }, BrowserSelection::Source::Agency, QStringLiteral("State Patrol"),
         {QStringLiteral("453.9"), QStringLiteral("460.1")}},
        {"county again", [&] { sel.showCounty(); }, BrowserSelection::Source::County, QStringLiteral("Linn"),
         {QStringLiteral("154.43")}},
        {"trunk system", [&] { sel.showTrunkSystem(6673, systemNamed(QStringLiteral("Linn P25"))); },
         BrowserSelection::Source::TrunkSystem, QStringLiteral("Linn P25"), {}},
        {"cleared", [&] { sel.clear(); }, BrowserSelection::Source::None, QString(), {}},
        {"county after all that", [&] { sel.showCounty(); }, BrowserSelection::Source::County, QStringLiteral("Linn"),
         {QStringLiteral("154.43")}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(sel.source(), s.source);
        EXPECT_EQ(sel.sourceName(), s.name);
        EXPECT_EQ(frequencies(sel), s.freqs);
        EXPECT_TRUE(sel.talkgroups.isEmpty());
    }
    EXPECT_EQ(sel.sourceId(), 841);
    // The description "D, 154.43" is shown with a semicolon, and catSub joins category and
    // subcategory as "County cat/Sub".
    EXPECT_EQ(sel.conventional.value(0).descr, QStringLiteral("D; 154.43"));
    EXPECT_EQ(sel.conventional.value(0).catSub, QStringLiteral("County cat/Sub"));

    // Another county starts unfetched and drops the old county's view; leaving it forgets it.
    CountyRecord benton = linn;
    // Benton copies Linn's record, whose category has no frequencies. 154.43 lived only in the
    // selection's own copy, so Benton shows nothing after showCounty.
    benton.ctid = 842;
    benton.countyName = QStringLiteral("Benton");
    sel.chooseCounty(benton);
    EXPECT_FALSE(sel.countyFrequenciesFetched());
    EXPECT_EQ(sel.source(), BrowserSelection::Source::None);
    EXPECT_TRUE(sel.conventional.isEmpty());
    sel.showCounty();
    EXPECT_EQ(sel.sourceName(), QStringLiteral("Benton"));
    EXPECT_TRUE(sel.conventional.isEmpty()); // its frequencies were never fetched into it
    // forgetCounty drops the chosen county itself, not only the view, and the source goes back to
    // None.
    sel.forgetCounty();
    EXPECT_FALSE(sel.countyChosen());
    EXPECT_EQ(sel.source(), BrowserSelection::Source::None);
}

TEST(BrowserSelection, TicksFollowTheTreesOfTheSourceShown)
{
    AgencyRecord agency;
    agency.agencyName = QStringLiteral("A");
    agency.cats = {category("C", {151.1, 152.2, 153.3})};
    BrowserSelection sel;
    sel.showAgency(agency);
    // frequencyKey takes zero-based category, subcategory and frequency indexes, so (0, 0, 1)
    // names 152.2, the second frequency.
    const QString second = BrowserSelection::frequencyKey(0, 0, 1);
    EXPECT_EQ(sel.conventional.value(1).key, second);
    // The key of 152.2 is in both sets yet yields one row. The result follows the list order,
    // 152.2 then 153.3, and two empty sets untick everything.
    sel.tickFromTrees({second, BrowserSelection::frequencyKey(0, 0, 2)}, {second});
    const QList<ConventionalRow> rows = sel.tickedConventional();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].frequency, QStringLiteral("152.2"));
    EXPECT_EQ(rows[1].frequency, QStringLiteral("153.3"));
    sel.tickFromTrees({}, {});
    EXPECT_TRUE(sel.tickedConventional().isEmpty());

    // A trunk system's lists take their ticks from both trees; conventional rows stay out.
    sel.showTrunkSystem(1, TrunkSystemRecord{});
    sel.sites = {siteRow(QStringLiteral("site-s1")), siteRow(QStringLiteral("site-s2"))};
    sel.siteFreqs = {{QStringLiteral("sf-s1d1"), false, QStringLiteral("S"), QStringLiteral("851.0125"), 1, QStringLiteral("d")},
                     {QStringLiteral("sf-s2d1"), false, QStringLiteral("S"), QStringLiteral("852.0125"), 2, QString()}};
    sel.talkgroups = {talkgroupRow(QStringLiteral("tgr-s1d1"), QStringLiteral("100")),
                      talkgroupRow(QStringLiteral("tgr-s1d2"), QStringLiteral("200"))};
    // tgr-s1d2 in the first set ticks no talk group. Only the second set's tgr-s1d1 counts, giving
    // the one talk group with id 100. The site and its frequency are ticked from the first set.
    sel.tickFromTrees({QStringLiteral("site-s2"), QStringLiteral("sf-s2d1"), QStringLiteral("tgr-s1d2")},
                      {QStringLiteral("tgr-s1d1")});
    EXPECT_EQ(sel.tickedSites(), 1);
    ASSERT_EQ(sel.tickedSiteFrequencies().size(), 1);
    EXPECT_EQ(sel.tickedSiteFrequencies()[0].frequency, QStringLiteral("852.0125"));
    ASSERT_EQ(sel.tickedTalkgroups().size(), 1);
    EXPECT_EQ(sel.tickedTalkgroups()[0].tgDec, QStringLiteral("100"));
}

namespace {

// Each tuple is LCN, frequency in MHz and use mark.
Site site(const char *name, const char *notes, int id, std::initializer_list<std::tuple<int, double, const char *>> freqs)
{
    Site s;
    s.siteDescr = QString::fromLatin1(name);
    s.siteNotes = QString::fromLatin1(notes);
    s.siteId = id;
    for (const auto &[lcn, mhz, use] : freqs) {
        SiteFrequency f;
        f.lcn = lcn;
        f.freq = mhz;
        f.use = QString::fromLatin1(use);
        s.siteFreqs.append(f);
    }
    return s;
}

Talkgroup talkgroup(int dec, int cid, const char *alpha, const char *descr)
{
    Talkgroup t;
    t.tgDec = dec;
    t.tgCid = cid;
    t.tgAlpha = QString::fromLatin1(alpha);
    t.tgDescr = QString::fromLatin1(descr);
    return t;
}

// A two-site system: a category with one of its own talk groups and one filed under another
// category's number, and an empty category.
BrowserSelection twoSiteSystem()
{
    // Talk group 200 carries category number 9 although it is filed under Police (5). The trees
    // and lists below show only talk group 100 under Police.
    TalkgroupCategory police;
    police.tgCid = 5;
    police.tgCname = QStringLiteral("Police");
    police.talkgroups = {talkgroup(100, 5, "PD DISP", "Police, dispatch"), talkgroup(200, 9, "ELSEWHERE", "")};
    TalkgroupCategory empty;
    empty.tgCid = 6;
    empty.tgCname = QStringLiteral("Empty");
    BrowserSelection sel;
    // showTrunkSystem sets the record and name first, and fillTrunkSystem then adds the sites and
    // categories that the trees and lists are built from.
    sel.showTrunkSystem(7, systemNamed(QStringLiteral("Metro")));
    sel.fillTrunkSystem({site("North", "simulcast", 11, {{1, 851.0125, "d"}, {2, 852.5, ""}}),
                         site("South", "", 12, {{3, 853.0, "a"}})},
                        {police, empty});
    return sel;
}

// A node as "key=text" with its children indented below it.
QStringList outline(const QList<BrowserSelection::TreeNode> &nodes, const QString &indent = QString())
{
    QStringList out;
    for (const BrowserSelection::TreeNode &n : nodes) {
        out << indent + n.key + QLatin1Char('=') + n.text + (n.expanded ? QStringLiteral(" (open)") : QString());
        out += outline(n.children, indent + QStringLiteral("  "));
    }
    return out;
}

} // namespace

TEST(BrowserSelection, TrunkSystemTreesListsCounterAndClipboardComeFromItsRecords)
{
    BrowserSelection sel = twoSiteSystem();
    // Site and frequency keys count from 1 within their parent. The channel count has two digits,
    // so "Channels: 02", and 853.0 prints as "853" with the frequency padded to a fixed width.
    EXPECT_EQ(outline(sel.firstTree()),
              QStringList({QStringLiteral("sites=Sites: 2 (open)"),
                           QStringLiteral("  site-s1=North  Channels: 02  simulcast"),
                           QStringLiteral("    sf-s1d1=Frequency: 851.0125     LCN: 1   / d"),
                           QStringLiteral("    sf-s1d2=Frequency: 852.5        LCN: 2   / "),
                           QStringLiteral("  site-s2=South  Channels: 01  "),
                           QStringLiteral("    sf-s2d1=Frequency: 853          LCN: 3   / a")}));
    // The root counts every talk group; a category counts (and shows) its own only.
    EXPECT_EQ(outline(sel.secondTree()),
              QStringList({QStringLiteral("tgroot=TalkGroups: 2 (open)"), QStringLiteral("  tgc-s1=Police /1"),
                           QStringLiteral("    tgr-s1d1=ID: 100    [  PD DISP   ]  Police; dispatch"),
                           QStringLiteral("  tgc-s2=Empty")}));

    // Each entry is a list and its expected cells, row by row. The site-frequency list's last cell
    // is the site's channel count and its position, "2/1" for North and "1/2" for South. The
    // frequency list is empty for a trunk system.
    const struct
    {
        BrowserSelection::List list;
        QList<QStringList> cells;
    } lists[] = {
        {BrowserSelection::TalkgroupList,
         {{QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("Police; dispatch"), QStringLiteral("PD DISP"),
           QStringLiteral("Police"), QString()}}},
        {BrowserSelection::SiteFrequencyList,
         {{QStringLiteral("1"), QStringLiteral("North"), QStringLiteral("851.0125"), QStringLiteral("1"), QStringLiteral("d"),
           QStringLiteral("sf-s1d1"), QStringLiteral("2/1")},
          {QStringLiteral("2"), QStringLiteral("North"), QStringLiteral("852.5"), QStringLiteral("2"), QString(),
           QStringLiteral("sf-s1d2"), QStringLiteral("2/1")},
          {QStringLiteral("3"), QStringLiteral("South"), QStringLiteral("853"), QStringLiteral("3"), QStringLiteral("a"),
           QStringLiteral("sf-s2d1"), QStringLiteral("1/2")}}},
        {BrowserSelection::FrequencyList, {}},
        {BrowserSelection::SiteList,
         {{QStringLiteral("1"), QStringLiteral("North"), QStringLiteral("11"), QStringLiteral("site-s1")},
          {QStringLiteral("2"), QStringLiteral("South"), QStringLiteral("12"), QStringLiteral("site-s2")}}},
        {BrowserSelection::GroupList,
         {{QStringLiteral("Police"), QStringLiteral("1")}, {QStringLiteral("Empty"), QStringLiteral("0")}}},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(int(l.list));
        QList<QStringList> cells;
        for (const BrowserSelection::ListLine &line : sel.listLines(l.list)) {
            EXPECT_FALSE(line.ticked);
            // Every line must have as many cells as its list has columns, and nothing starts
            // ticked.
            EXPECT_EQ(line.cells.size(), BrowserSelection::listColumns(l.list).size());
            cells << line.cells;
        }
        EXPECT_EQ(cells, l.cells);
    }

    // In the talk-group tree, only the leaf tgr-s1d1 is counted, so the category key adds nothing:
    // 1 ticked of 1.
    const BrowserSelection::Count talkgroups = sel.leafCount({QStringLiteral("tgr-s1d1"), QStringLiteral("tgc-s1")}, true);
    EXPECT_EQ(talkgroups.ticked, 1);
    EXPECT_EQ(talkgroups.total, 1);
    EXPECT_EQ(sel.leafCount({QStringLiteral("tgr-s1d1")}, false).total, 0);
    // The talk-group clipboard text is a header line, then one tab-separated line per talk group,
    // each ending in a tab and CRLF. The conventional one has only its header, since a trunk
    // system has no conventional rows.
    EXPECT_EQ(sel.clipboardText(true), QStringLiteral("#\tTalkgroup:\tDescription:\tDisplay:\tGroup:\tSubfleet:\t\r\n"
                                                      "1\t100\tPolice; dispatch\tPD DISP\tPolice\t\r\n"));
    EXPECT_EQ(sel.clipboardText(false), QStringLiteral("Frequencies:\tDescription:\tDisplay:\tSubtone:\t"
                                                       "SubCategory/Category:\tCallsign:\tSubCategory:\t\r\n"));
    // clear() empties both trees and the lists built from the records.
    sel.clear();
    EXPECT_TRUE(sel.firstTree().isEmpty());
    EXPECT_TRUE(sel.secondTree().isEmpty());
    EXPECT_TRUE(sel.listLines(BrowserSelection::SiteFrequencyList).isEmpty());
}

TEST(BrowserSelection, ConventionalLinesNameTheModeAndAlignTheTone)
{
    // With these names, mode "2" shows as FM. Mode "1", an unknown "9" and an empty mode all show
    // AM, and with no name list the mode column is blank.
    const LookupList modes{{0, 1, QStringLiteral("AM")}, {0, 2, QStringLiteral("FM")}};
    const struct Case
    {
        const char *mode;
        const char *tone;
        LookupList modes;
        QString line;
    } cases[] = {
        {"2", "156.7 PL", modes, QStringLiteral("154.43         FM  CT: 156.7 PL  [FIRE; N]  / Fire 'North'")},
        {"1", "NA", modes, QStringLiteral("154.43         AM  CT:       NA  [FIRE; N]  / Fire 'North'")},
        {"9", "CSQ", modes, QStringLiteral("154.43         AM  CT:      CSQ  [FIRE; N]  / Fire 'North'")},
        {"", "D023", modes, QStringLiteral("154.43         AM  CT: D023      [FIRE; N]  / Fire 'North'")},
        {"2", "", {}, QStringLiteral("154.43             CT:           [FIRE; N]  / Fire 'North'")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        AgencyRecord agency;
        agency.cats = {category("Fire", {154.43})};
        RrFrequency &f = agency.cats[0].subcats[0].freqs[0];
        f.mode = QString::fromLatin1(c.mode);
        f.tone = QString::fromLatin1(c.tone);
        f.alpha = QStringLiteral("FIRE, N");
        f.descr = QStringLiteral("Fire \"North\"");
        BrowserSelection sel;
        sel.showAgency(agency, c.modes);
        EXPECT_EQ(outline(sel.firstTree()),
                  QStringList({QStringLiteral("cat-s1=Fire"), QStringLiteral("  sub-s1d1=Sub / 1 Frequency"),
                               QStringLiteral("    cvfr-s1d1f1=") + c.line}));
    }
}

TEST(BrowserSelection, ImportTakesTheOnlySiteAndRefusesNoSiteAndWarnsOfSeveralLcnSites)
{
    const QString one = QStringLiteral("site-s1"), two = QStringLiteral("site-s2");
    using Check = BrowserSelection::SiteCheck;
    // Each case is a system type, the site keys ticked and the expected check. EDACS and LTR
    // refuse two ticked sites as SeveralLcnSites, Project 25 accepts them, and no ticked site
    // gives NoSiteTicked for any type.
    const struct Case
    {
        const char *type;
        QSet<QString> ticked;
        Check check;
    } cases[] = {
        {"EDACS", {}, Check::NoSiteTicked},   {"EDACS", {one}, Check::Import},
        {"EDACS", {one, two}, Check::SeveralLcnSites}, {"LTR", {one, two}, Check::SeveralLcnSites},
        {"Project 25", {one, two}, Check::Import},     {"Project 25", {}, Check::NoSiteTicked},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        BrowserSelection sel = twoSiteSystem();
        // A two-site system has no single site key, so tickSingleSite leaves the ticks to
        // tickFromTrees.
        EXPECT_EQ(sel.singleSiteKey(), QString());
        sel.tickSingleSite();
        sel.tickFromTrees(c.ticked, {});
        TrunkSystemKind kind;
        kind.type = QString::fromLatin1(c.type);
        EXPECT_EQ(sel.checkSites(kind), c.check);
    }

    // A system of one site: that site and all its frequencies, whatever the trees say.
    BrowserSelection sel;
    sel.showTrunkSystem(8, systemNamed(QStringLiteral("Lone")));
    // With one site, singleSiteKey names it. Before tickSingleSite the check still reports no
    // site; afterwards both of its frequencies are ticked.
    sel.fillTrunkSystem({site("Only", "", 3, {{1, 460.1, "d"}, {2, 460.2, ""}})}, {});
    EXPECT_EQ(sel.singleSiteKey(), one);
    EXPECT_EQ(sel.checkSites(TrunkSystemKind()), Check::NoSiteTicked);
    sel.tickSingleSite();
    EXPECT_EQ(sel.checkSites(TrunkSystemKind()), Check::Import);
    EXPECT_EQ(sel.tickedSiteFrequencies().size(), 2);
}

TEST(TrunkSystemInfo, PanelTextsOfASystem)
{
    // Types, flavors and voices are looked up by id, and a flavor or voice row carries its type's
    // id first, so 33 is "Phase II" under type 8.
    const LookupList types{{0, 8, QStringLiteral("Project 25")}, {0, 2, QStringLiteral("EDACS")}};
    const LookupList flavors{{8, 33, QStringLiteral("Phase II")}, {2, 10, QStringLiteral("Narrowband")}};
    const LookupList voices{{8, 4, QStringLiteral("Analog and Digital")}};
    TrunkSystemRecord p25;
    p25.sType = 8;
    p25.sFlavor = 33;
    p25.sVoice = 4;
    p25.lastUpdated = QStringLiteral("2026-01-02");
    p25.sysid = {{QStringLiteral("1A2"), QStringLiteral("3"), QStringLiteral("BEE00")}};
    p25.lat = 41.5;
    p25.lon = -91.25;
    p25.bandplan = {{QStringLiteral("851.00625"), QStringLiteral("6.25"), QStringLiteral("0")},
                    {QStringLiteral("762.00625"), QStringLiteral("12.5"), QStringLiteral("30")}};
    TrunkSystemRecord fleet;
    fleet.sType = 2;
    fleet.sFlavor = 10;
    fleet.hasFleetmap = true;
    const char *blocks[] = {"2", "A", "B", "H", "J", "M", "O", "Q"};
    for (int i = 0; i < 8; ++i)
        fleet.fleetmap[i] = QString::fromLatin1(blocks[i]);
    fleet.bandplan = {{QStringLiteral("150.0"), QStringLiteral("5"), QString()}};

    const struct Case
    {
        const char *what;
        TrunkSystemRecord system;
        // Without a fleet map, the fleet-map text is eight blank-dash pairs. The sysid fields are
        // joined by two blanks, so no sysid gives four blanks, and a missing position reads "0 /
        // 0".
        QStringList texts; // type, flavor, voice, fleet map, size codes, update, sysid, lat/lon, plan, band
    } cases[] = {
        {"P25 without a fleet map", p25,
         {QStringLiteral("Project 25"), QStringLiteral("Phase II"), QStringLiteral("Analog and Digital"),
          QStringLiteral(" - - - - - - - - "), QString(), QStringLiteral("2026-01-02"), QStringLiteral("1A2  3  BEE00"),
          QStringLiteral("41.5 / -91.25"), QStringLiteral("851.00625 / 0 / 6.25\n762.00625 / 30 / 12.5"),
          QStringLiteral("UHF")}},
        {"a fleet map", fleet,
         {QStringLiteral("EDACS"), QStringLiteral("Narrowband"), QStringLiteral("Analog and Digital"),
          QStringLiteral("2-A-B-H-J-M-O-Q"), QStringLiteral("0 1 2 8 10 12 13 14"), QString(), QStringLiteral("    "),
          QStringLiteral("0 / 0"), QStringLiteral("150.0 /  / 5"), QStringLiteral("VHF")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TrunkSystemInfo i = trunkSystemInfo(c.system, types, flavors, voices);
        EXPECT_EQ(QStringList({i.type, i.flavor, i.voice, i.fleetmap, i.sizeCodes, i.lastUpdated, i.sysid, i.latLon,
                               i.bandplan, i.band}),
                  c.texts);
    }
}
