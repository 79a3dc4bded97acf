// What the import browser shows, apart from its widgets: a switch of source never keeps the
// rows or the name of the source shown before, and the county's frequencies are kept for
// that county alone.

#include "onlinedb/browserselection.h"

#include <gtest/gtest.h>
#include <functional>

using namespace korvel;

namespace {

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
    EXPECT_EQ(sel.conventional.value(0).descr, QStringLiteral("D; 154.43"));
    EXPECT_EQ(sel.conventional.value(0).catSub, QStringLiteral("County cat/Sub"));

    // Another county starts unfetched and drops the old county's view; leaving it forgets it.
    CountyRecord benton = linn;
    benton.ctid = 842;
    benton.countyName = QStringLiteral("Benton");
    sel.chooseCounty(benton);
    EXPECT_FALSE(sel.countyFrequenciesFetched());
    EXPECT_EQ(sel.source(), BrowserSelection::Source::None);
    EXPECT_TRUE(sel.conventional.isEmpty());
    sel.showCounty();
    EXPECT_EQ(sel.sourceName(), QStringLiteral("Benton"));
    EXPECT_TRUE(sel.conventional.isEmpty()); // its frequencies were never fetched into it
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
    const QString second = BrowserSelection::frequencyKey(0, 0, 1);
    EXPECT_EQ(sel.conventional.value(1).key, second);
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
    sel.tickFromTrees({QStringLiteral("site-s2"), QStringLiteral("sf-s2d1"), QStringLiteral("tgr-s1d2")},
                      {QStringLiteral("tgr-s1d1")});
    EXPECT_EQ(sel.tickedSites(), 1);
    ASSERT_EQ(sel.tickedSiteFrequencies().size(), 1);
    EXPECT_EQ(sel.tickedSiteFrequencies()[0].frequency, QStringLiteral("852.0125"));
    ASSERT_EQ(sel.tickedTalkgroups().size(), 1);
    EXPECT_EQ(sel.tickedTalkgroups()[0].tgDec, QStringLiteral("100"));
}
