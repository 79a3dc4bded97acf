#pragma once
// What the import browser shows and what the user ticked, apart from its widgets: which
// source the trees were built from (a county's conventional frequencies, an agency or a
// trunk system), that source's categories, and the five selection lists (ListView1..5) with
// their ticks. The county's frequencies are kept per county, so that coming back to the
// county's "Conventional Frequencies" shows that county again without asking the service,
// whatever was shown in between. Loading a source replaces everything that was shown.

#include "bankbuilder.h"
#include "rrrecords.h"

#include <QList>
#include <QSet>
#include <QString>

namespace korvel {

class BrowserSelection
{
public:
    enum class Source { None, County, Agency, TrunkSystem };

    // Rows of the selection lists; each carries the key of its tree node.
    struct TalkgroupListRow { QString key; bool ticked = false; QString tgDec, descr, alpha, group, subfleet; };
    struct SiteFreqListRow { QString key; bool ticked = false; QString site, freq; int lcn = 0; QString use; int siteIndex = 0; };
    struct ConvListRow { QString key; bool ticked = false; QString freq, descr, alpha, tone, catSub, sub, callsign; };
    struct SiteListRow { QString key; bool ticked = false; QString site; int id = 0; };
    struct GroupListRow { QString key; bool ticked = false; QString group; int count = 0; };

    // ---- The county whose conventional frequencies can be shown.
    // A county chosen (another one, or the same one again) starts with its frequencies
    // unfetched; leaving the county (country or state changed) forgets it.
    void chooseCounty(const CountyRecord &county);
    void forgetCounty();
    const CountyRecord &county() const { return m_county; }
    bool countyChosen() const { return m_county.ctid != 0; }
    bool countyFrequenciesFetched() const { return m_countyFetched; }
    // The county's categories, to be filled with their frequencies before showCounty().
    QList<Category> &countyCategories() { return m_countyCats; }

    // ---- Loading a source: everything shown before goes.
    // The county's categories with what was fetched for them; marks them fetched.
    void showCounty();
    // The agency's categories, whose frequencies the caller has filled in.
    void showAgency(const AgencyRecord &agency);
    // A trunk system; the caller adds its list rows (sites, site frequencies, talk groups).
    void showTrunkSystem(int sid, const TrunkSystemRecord &system);
    // Nothing shown (a new choice above the trees is being made).
    void clear();

    Source source() const { return m_source; }
    // The name an import gives the bank: the county's, the agency's or the system's.
    QString sourceName() const { return m_sourceName; }
    int sourceId() const { return m_sourceId; }
    // The categories of the county or agency shown.
    const QList<Category> &categories() const { return m_cats; }

    // The key of conventional frequency leaf f of subcategory s of category c (all from 0).
    static QString frequencyKey(int c, int s, int f);

    QList<TalkgroupListRow> talkgroups;  // ListView1
    QList<SiteFreqListRow> siteFreqs;    // ListView2
    QList<ConvListRow> conventional;     // ListView3
    QList<SiteListRow> sites;            // ListView4
    QList<GroupListRow> groups;          // ListView5

    // Ticks exactly the rows whose keys are given: the trunk lists from the sites tree
    // (keysOne) and the talk-group tree (keysTwo), or the conventional list from keysOne.
    void tickFromTrees(const QSet<QString> &keysOne, const QSet<QString> &keysTwo);
    QList<ConventionalRow> tickedConventional() const;
    QList<SiteFrequencyRow> tickedSiteFrequencies() const;
    QList<TalkgroupRow> tickedTalkgroups() const;
    int tickedSites() const;

private:
    void clearRows();
    void buildConventionalRows();

    CountyRecord m_county;
    QList<Category> m_countyCats;
    bool m_countyFetched = false;

    Source m_source = Source::None;
    QString m_sourceName;
    int m_sourceId = 0;
    QList<Category> m_cats;
};

} // namespace korvel
