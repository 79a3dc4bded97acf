#pragma once
// What the import browser shows and what the user ticked, apart from its widgets: which
// source the trees were built from (a county's conventional frequencies, an agency or a
// trunk system), that source's categories, and the five selection lists (ListView1..5) with
// their ticks. The county's frequencies are kept per county, so that coming back to the
// county's "Conventional Frequencies" shows that county again without asking the service,
// whatever was shown in between. Loading a source replaces everything that was shown.
//
// It also holds what the window draws from it: the lines of the two trees with the keys of
// their nodes, the cells of the five lists, the counter and the clipboard text, and what an
// Import does with a trunk system's sites.
//
//     BrowserSelection sel;
//     sel.showAgency(agency, modes);
//     for (const BrowserSelection::TreeNode &cat : sel.firstTree())
//         ...;                                  // cat.text, cat.key, cat.children
//     sel.tickFromTrees(keysTickedInTheFirstTree, {});
//     importConventional(image, bank, sel.tickedConventional(), options);

#include "bankbuilder.h"
#include "rrrecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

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

    // One node of a tree: its line, the key that ties it to its list row, what hangs below.
    struct TreeNode
    {
        QString key;
        QString text;
        QList<TreeNode> children;
        bool expanded = false;
    };

    // The five lists in the order of their tabs (ListView1..ListView5).
    enum List { TalkgroupList, SiteFrequencyList, FrequencyList, SiteList, GroupList, ListCount };
    // One row of a list as it shows: the key of its tree node, its tick and its cells.
    struct ListLine
    {
        QString key;
        bool ticked = false;
        QStringList cells;
    };
    static QStringList listColumns(List list);
    QList<ListLine> listLines(List list) const;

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
    // The county's categories with what was fetched for them; marks them fetched. The tree
    // names each frequency's mode from modes (the service's mode list).
    void showCounty(const LookupList &modes = {});
    // The agency's categories, whose frequencies the caller has filled in.
    void showAgency(const AgencyRecord &agency, const LookupList &modes = {});
    // A trunk system; its rows and trees come with fillTrunkSystem() once its talk groups are in.
    void showTrunkSystem(int sid, const TrunkSystemRecord &system);
    // The list rows and the trees of the trunk system shown: its sites with their
    // frequencies, and its talk groups by category (those filed under another category's
    // number are left out).
    void fillTrunkSystem(const QList<Site> &systemSites, const QList<TalkgroupCategory> &cats);
    // Nothing shown (a new choice above the trees is being made).
    void clear();

    Source source() const { return m_source; }
    // The name an import gives the bank: the county's, the agency's or the system's.
    QString sourceName() const { return m_sourceName; }
    int sourceId() const { return m_sourceId; }
    // The categories of the county or agency shown.
    const QList<Category> &categories() const { return m_cats; }

    // The trees: the first (TV1) holds the categories of a county or agency, or a trunk
    // system's sites; the second (tv2) a trunk system's talk groups.
    const QList<TreeNode> &firstTree() const { return m_firstTree; }
    const QList<TreeNode> &secondTree() const { return m_secondTree; }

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

    // The counter under the trees: of the talk groups (trunk) or the frequencies, how many
    // have their leaf among the ticked keys, and how many there are.
    struct Count
    {
        int ticked = 0;
        int total = 0;
    };
    Count leafCount(const QSet<QString> &tickedKeys, bool trunk) const;

    // The Copy To Clipboard text: the talk-group list (trunk) or the frequency list, a tab
    // between cells, a header line, CR LF after each line.
    QString clipboardText(bool trunk) const;

    // ---- What Import does with a trunk system's sites.
    // A system of a single site imports that site with all its frequencies: the key of its
    // tree node, "" for any other system.
    QString singleSiteKey() const;
    void tickSingleSite();
    enum class SiteCheck { Import, NoSiteTicked, SeveralLcnSites };
    // No ticked site refuses the import; more than one of an EDACS or LTR system (whose
    // channels sit at each site's own LCNs) warns and goes on.
    SiteCheck checkSites(const TrunkSystemKind &kind) const;

private:
    void clearRows();
    void buildConventionalRows(const LookupList &modes);

    CountyRecord m_county;
    QList<Category> m_countyCats;
    bool m_countyFetched = false;

    Source m_source = Source::None;
    QString m_sourceName;
    int m_sourceId = 0;
    QList<Category> m_cats;
    QList<Site> m_sites;
    QList<TreeNode> m_firstTree, m_secondTree;
};

} // namespace korvel
