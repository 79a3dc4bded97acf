#include "browserselection.h"

#include "rrimport.h"

namespace korvel {

void BrowserSelection::chooseCounty(const CountyRecord &county)
{
    m_county = county;
    m_countyCats = county.cats;
    m_countyFetched = false;
    if (m_source == Source::County)
        clear();
}

void BrowserSelection::forgetCounty()
{
    chooseCounty(CountyRecord());
}

void BrowserSelection::showCounty()
{
    clear();
    m_source = Source::County;
    m_sourceName = m_county.countyName;
    m_sourceId = m_county.ctid;
    m_cats = m_countyCats;
    m_countyFetched = true;
    buildConventionalRows();
}

void BrowserSelection::showAgency(const AgencyRecord &agency)
{
    clear();
    m_source = Source::Agency;
    m_sourceName = agency.agencyName;
    m_sourceId = agency.aid;
    m_cats = agency.cats;
    buildConventionalRows();
}

void BrowserSelection::showTrunkSystem(int sid, const TrunkSystemRecord &system)
{
    clear();
    m_source = Source::TrunkSystem;
    m_sourceName = system.sName;
    m_sourceId = sid;
}

void BrowserSelection::clear()
{
    m_source = Source::None;
    m_sourceName.clear();
    m_sourceId = 0;
    m_cats.clear();
    clearRows();
}

void BrowserSelection::clearRows()
{
    talkgroups.clear();
    siteFreqs.clear();
    conventional.clear();
    sites.clear();
    groups.clear();
}

QString BrowserSelection::frequencyKey(int c, int s, int f)
{
    return QStringLiteral("cvfr-s%1d%2f%3").arg(c + 1).arg(s + 1).arg(f + 1);
}

void BrowserSelection::buildConventionalRows()
{
    for (int c = 0; c < m_cats.size(); ++c) {
        const Category &cat = m_cats[c];
        for (int s = 0; s < cat.subcats.size(); ++s) {
            const Subcategory &sub = cat.subcats[s];
            for (int f = 0; f < sub.freqs.size(); ++f) {
                const RrFrequency &fr = sub.freqs[f];
                conventional.append({frequencyKey(c, s, f), false, frequencyText(fr.out), cleanDisplayText(fr.descr),
                                     cleanDisplayText(fr.alpha), fr.tone, cat.cName + QLatin1Char('/') + sub.scName,
                                     sub.scName, fr.callsign});
            }
        }
    }
}

void BrowserSelection::tickFromTrees(const QSet<QString> &keysOne, const QSet<QString> &keysTwo)
{
    for (auto &r : talkgroups)
        r.ticked = m_source == Source::TrunkSystem && keysTwo.contains(r.key);
    for (auto &r : groups)
        r.ticked = m_source == Source::TrunkSystem && keysTwo.contains(r.key);
    for (auto &r : siteFreqs)
        r.ticked = m_source == Source::TrunkSystem && keysOne.contains(r.key);
    for (auto &r : sites)
        r.ticked = m_source == Source::TrunkSystem && keysOne.contains(r.key);
    for (auto &r : conventional)
        r.ticked = m_source != Source::TrunkSystem && keysOne.contains(r.key);
}

QList<ConventionalRow> BrowserSelection::tickedConventional() const
{
    QList<ConventionalRow> rows;
    for (const auto &r : conventional)
        if (r.ticked)
            rows.append({r.freq, r.descr, r.alpha, r.tone});
    return rows;
}

QList<SiteFrequencyRow> BrowserSelection::tickedSiteFrequencies() const
{
    QList<SiteFrequencyRow> rows;
    for (const auto &r : siteFreqs)
        if (r.ticked)
            rows.append({r.freq, r.lcn, r.use});
    return rows;
}

QList<TalkgroupRow> BrowserSelection::tickedTalkgroups() const
{
    QList<TalkgroupRow> rows;
    for (const auto &r : talkgroups)
        if (r.ticked)
            rows.append({r.tgDec, r.subfleet, r.descr, r.alpha});
    return rows;
}

int BrowserSelection::tickedSites() const
{
    int n = 0;
    for (const auto &r : sites)
        n += r.ticked ? 1 : 0;
    return n;
}

} // namespace korvel
