/*
 * Builds the import browser's trees and selection lists from a county, an agency or a trunk
 * system, and turns the user's ticks back into the rows the bank builders take. Each show call
 * first clears what was shown, then records the source and builds its rows. A trunk system needs
 * two calls: showTrunkSystem, then fillTrunkSystem once its sites and talk groups are known. A
 * tree node and its list row share one key string such as "cvfr-s1d2f3" or "tgr-s2d5", and that
 * key is how tickFromTrees, leafCount and the widget join trees to lists. The county's record,
 * categories and fetched flag sit apart from the shown source, so clear() leaves them as they are.
 */
#include "browserselection.h"

#include "rrimport.h"

#include "core/values.h"

namespace korvel {

namespace {

// Pads with spaces up to n characters; longer text is kept whole, not cut.
QString padRight(const QString &t, int n)
{
    return t.leftJustified(n, QLatin1Char(' '));
}

// Cuts text that is too long. Otherwise the odd space goes on the right: "ABC" at width 12 gets 4
// spaces before and 5 after.
QString centred(const QString &t, int width)
{
    if (t.size() >= width)
        return t.left(width);
    const int left = (width - t.size()) / 2;
    return QString(left, QLatin1Char(' ')) + t + QString(width - t.size() - left, QLatin1Char(' '));
}

// The mode's name in the service's mode list; the first name for a number outside it.
QString modeName(const LookupList &modes, const QString &mode)
{
    // With no mode list, every frequency gets an empty mode name.
    if (modes.isEmpty())
        return QString();
    // The mode text is a 1-based position in the list: "3" names modes[2], and 0 or anything past
    // the end names the first entry.
    const int index = parseInt(mode);
    return index <= 0 || index > modes.size() ? modes.first().descr : modes[index - 1].descr;
}

// A conventional frequency's line: frequency, mode, tone, display tag and description.
QString frequencyLine(const RrFrequency &fr, const LookupList &modes)
{
    // "NA" and "CSQ" are right-aligned in 8 columns ("CSQ" gets five spaces in front); every other
    // tone is left-aligned, so the columns line up in the monospace tree.
    const QString tone = fr.tone == QLatin1String("NA") || fr.tone == QLatin1String("CSQ")
                             ? fr.tone.rightJustified(8, QLatin1Char(' '))
                             : padRight(fr.tone, 8);
    return padRight(frequencyText(fr.out), 11) + QStringLiteral("  ")
           + modeName(modes, fr.mode).rightJustified(4, QLatin1Char(' ')) + QStringLiteral("  CT: ") + tone
           + QStringLiteral("  [") + cleanDisplayText(fr.alpha) + QStringLiteral("]  / ")
           + cleanDisplayText(fr.descr);
}

// A node with no children and not expanded.
BrowserSelection::TreeNode treeNode(const QString &key, const QString &text)
{
    BrowserSelection::TreeNode n;
    n.key = key;
    n.text = text;
    return n;
}

} // namespace

// Even choosing the same county again marks its frequencies unfetched. If a county is being shown,
// the view is cleared, because it belongs to the county chosen before.
void BrowserSelection::chooseCounty(const CountyRecord &county)
{
    m_county = county;
    m_countyCats = county.cats;
    m_countyFetched = false;
    if (m_source == Source::County)
        clear();
}

// Goes through chooseCounty with an empty record, so a shown county is cleared too.
void BrowserSelection::forgetCounty()
{
    chooseCounty(CountyRecord());
}

// m_cats is a copy of the county's categories. Later edits through countyCategories() reach the
// tree only when showCounty runs again.
void BrowserSelection::showCounty(const LookupList &modes)
{
    clear();
    m_source = Source::County;
    m_sourceName = m_county.countyName;
    m_sourceId = m_county.ctid;
    m_cats = m_countyCats;
    m_countyFetched = true;
    buildConventionalRows(modes);
}

void BrowserSelection::showAgency(const AgencyRecord &agency, const LookupList &modes)
{
    clear();
    m_source = Source::Agency;
    m_sourceName = agency.agencyName;
    m_sourceId = agency.aid;
    m_cats = agency.cats;
    buildConventionalRows(modes);
}

// Leaves the trees and rows empty; fillTrunkSystem fills them.
void BrowserSelection::showTrunkSystem(int sid, const TrunkSystemRecord &system)
{
    clear();
    m_source = Source::TrunkSystem;
    m_sourceName = system.sName;
    m_sourceId = sid;
}

// Appends to the list rows without emptying them, so it relies on showTrunkSystem having cleared
// them. A second call would add every row twice, while the trees are replaced.
void BrowserSelection::fillTrunkSystem(const QList<Site> &systemSites, const QList<TalkgroupCategory> &cats)
{
    m_sites = systemSites;
    TreeNode sitesRoot = treeNode(QStringLiteral("sites"), QStringLiteral("Sites: %1").arg(m_sites.size()));
    sitesRoot.expanded = true;
    for (int i = 0; i < m_sites.size(); ++i) {
        const Site &s = m_sites[i];
        // Keys count from 1: the first site is "site-s1" and its first frequency "sf-s1d1".
        const QString siteKey = QStringLiteral("site-s%1").arg(i + 1);
        TreeNode siteNode = treeNode(siteKey, s.siteDescr + QStringLiteral("  Channels: ")
                                              + QStringLiteral("%1").arg(s.siteFreqs.size(), 2, 10, QLatin1Char('0'))
                                              + QStringLiteral("  ") + s.siteNotes);
        sites.append({siteKey, false, s.siteDescr, s.siteId});
        for (int j = 0; j < s.siteFreqs.size(); ++j) {
            const SiteFrequency &f = s.siteFreqs[j];
            const QString key = QStringLiteral("sf-s%1d%2").arg(i + 1).arg(j + 1);
            siteNode.children.append(treeNode(key, QStringLiteral("Frequency: ") + padRight(frequencyText(f.freq), 11)
                                                   + QStringLiteral("  LCN: ") + QString::number(f.lcn)
                                                   + QStringLiteral("   / ") + f.use));
            // The site's index goes with each row, so that listLines can look up how many
            // frequencies that site has.
            siteFreqs.append({key, false, s.siteDescr, frequencyText(f.freq), f.lcn, f.use, i});
        }
        sitesRoot.children.append(siteNode);
    }
    m_firstTree = {sitesRoot};

    int total = 0;
    // The root's count takes every talk group, including those skipped below, so it can be larger
    // than the number of leaves.
    for (const TalkgroupCategory &c : cats)
        total += int(c.talkgroups.size());
    TreeNode tgRoot = treeNode(QStringLiteral("tgroot"), QStringLiteral("TalkGroups: %1").arg(total));
    tgRoot.expanded = true;
    for (int i = 0; i < cats.size(); ++i) {
        const TalkgroupCategory &c = cats[i];
        const QString catKey = QStringLiteral("tgc-s%1").arg(i + 1);
        TreeNode catNode = treeNode(catKey, c.tgCname);
        for (int j = 0; j < c.talkgroups.size(); ++j) {
            const Talkgroup &t = c.talkgroups[j];
            // Talk groups filed under another category's number get no node and no row. Their j is
            // still used up, so the keys of the others can have gaps.
            if (t.tgCid != c.tgCid)
                continue;
            const QString key = QStringLiteral("tgr-s%1d%2").arg(i + 1).arg(j + 1);
            const QString descr = cleanDisplayText(t.tgDescr), alpha = cleanDisplayText(t.tgAlpha);
            catNode.children.append(treeNode(key, QStringLiteral("ID: ") + padRight(QString::number(t.tgDec), 5)
                                                  + QStringLiteral("  [") + centred(alpha, 12) + QStringLiteral("]  ")
                                                  + descr));
            talkgroups.append({key, false, QString::number(t.tgDec), descr, alpha, c.tgCname, t.tgSubfleet});
        }
        const int leaves = int(catNode.children.size());
        // A category with leaves shows "Name /3". An empty one keeps its bare name but still gets
        // a Groups row with count 0.
        if (leaves > 0)
            catNode.text = c.tgCname + QStringLiteral(" /") + QString::number(leaves);
        groups.append({catKey, false, c.tgCname, leaves});
        tgRoot.children.append(catNode);
    }
    m_secondTree = {tgRoot};
}

// The chosen county's record, categories and fetched flag are kept.
void BrowserSelection::clear()
{
    m_source = Source::None;
    m_sourceName.clear();
    m_sourceId = 0;
    m_cats.clear();
    m_sites.clear();
    m_firstTree.clear();
    m_secondTree.clear();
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

// For c=0, s=1, f=2 the key is "cvfr-s1d2f3".
QString BrowserSelection::frequencyKey(int c, int s, int f)
{
    return QStringLiteral("cvfr-s%1d%2f%3").arg(c + 1).arg(s + 1).arg(f + 1);
}

// Appends to m_firstTree without resetting it, so both callers run clear() first.
void BrowserSelection::buildConventionalRows(const LookupList &modes)
{
    for (int c = 0; c < m_cats.size(); ++c) {
        const Category &cat = m_cats[c];
        TreeNode catNode = treeNode(QStringLiteral("cat-s%1").arg(c + 1), cat.cName);
        for (int s = 0; s < cat.subcats.size(); ++s) {
            const Subcategory &sub = cat.subcats[s];
            const int n = int(sub.freqs.size());
            TreeNode subNode = treeNode(QStringLiteral("sub-s%1d%2").arg(c + 1).arg(s + 1), sub.scName);
            // Adds the count to the subcategory's line: " / 1 Frequency" or " / 2 Frequencies"; an
            // empty subcategory shows only its name.
            if (n > 0)
                subNode.text += QStringLiteral(" / ") + QString::number(n)
                                + (n == 1 ? QStringLiteral(" Frequency") : QStringLiteral(" Frequencies"));
            for (int f = 0; f < n; ++f) {
                const RrFrequency &fr = sub.freqs[f];
                subNode.children.append(treeNode(frequencyKey(c, s, f), frequencyLine(fr, modes)));
                // The category column holds "Category/Subcategory", and the plain subcategory name
                // is kept as well.
                conventional.append({frequencyKey(c, s, f), false, frequencyText(fr.out), cleanDisplayText(fr.descr),
                                     cleanDisplayText(fr.alpha), fr.tone, cat.cName + QLatin1Char('/') + sub.scName,
                                     sub.scName, fr.callsign});
            }
            catNode.children.append(subNode);
        }
        m_firstTree.append(catNode);
    }
}

// The headers of each list, in the same order as the cells listLines gives. GroupList and
// ListCount both fall to the Groups headers.
QStringList BrowserSelection::listColumns(List list)
{
    switch (list) {
    case TalkgroupList:
        return {QStringLiteral("#"), QStringLiteral("Talkgroup:"), QStringLiteral("Description:"),
                QStringLiteral("Display:"), QStringLiteral("Group:"), QStringLiteral("Subfleet:")};
    case SiteFrequencyList:
        return {QStringLiteral("#"), QStringLiteral("Site:"), QStringLiteral("Freq:"), QStringLiteral("LCN:"),
                QStringLiteral("Data"), QStringLiteral("key"), QStringLiteral("id")};
    case FrequencyList:
        return {QStringLiteral("Frequencies:"), QStringLiteral("Description:"), QStringLiteral("Display:"),
                QStringLiteral("Subtone:"), QStringLiteral("SubCategory/Category:"), QStringLiteral("Callsign:"),
                QStringLiteral("SubCategory:")};
    case SiteList:
        return {QStringLiteral("#"), QStringLiteral("Site:"), QStringLiteral("ID:"), QStringLiteral("key:")};
    case GroupList:
    case ListCount:
        break;
    }
    return {QStringLiteral("Groups:"), QStringLiteral("# TGid's:")};
}

// Numbers rows from 1 in each list that has a "#" column. The Frequencies list has no such column
// and never counts.
QList<BrowserSelection::ListLine> BrowserSelection::listLines(List list) const
{
    QList<ListLine> lines;
    int n = 0;
    switch (list) {
    case TalkgroupList:
        for (const auto &r : talkgroups)
            lines.append({r.key, r.ticked, {QString::number(++n), r.tgDec, r.descr, r.alpha, r.group, r.subfleet}});
        break;
    case SiteFrequencyList:
        for (const auto &r : siteFreqs) {
            // The last cell reads "frequencies of the site/site number". A site at index 0 with 12
            // frequencies gives "12/1", and an index past m_sites gives 0 frequencies.
            const int channels = r.siteIndex < m_sites.size() ? int(m_sites[r.siteIndex].siteFreqs.size()) : 0;
            lines.append({r.key, r.ticked,
                          {QString::number(++n), r.site, r.freq, QString::number(r.lcn), r.use, r.key,
                           QStringLiteral("%1/%2").arg(channels).arg(r.siteIndex + 1)}});
        }
        break;
    case FrequencyList:
        for (const auto &r : conventional)
            lines.append({r.key, r.ticked, {r.freq, r.descr, r.alpha, r.tone, r.catSub, r.callsign, r.sub}});
        break;
    case SiteList:
        for (const auto &r : sites)
            lines.append({r.key, r.ticked, {QString::number(++n), r.site, QString::number(r.id), r.key}});
        break;
    case GroupList:
        for (const auto &r : groups)
            lines.append({r.key, r.ticked, {r.group, QString::number(r.count)}});
        break;
    case ListCount:
        break;
    }
    return lines;
}

// Every row's tick is set again, so a key missing from the sets unticks its row. The trunk lists
// can be ticked only while a trunk system is shown, and the conventional list only while it is
// not.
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

// Ticked rows in list order; the same holds for the two methods below.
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

// The total is every row of the chosen list. Ticked counts the rows whose key is in the set, so
// keys of inner tree nodes add nothing. Ticking 3 of 10 frequencies gives {3, 10}.
BrowserSelection::Count BrowserSelection::leafCount(const QSet<QString> &tickedKeys, bool trunk) const
{
    Count count;
    // The lambda is generic because the two row lists have different row types.
    auto tally = [&](const auto &rows) {
        count.total = int(rows.size());
        for (const auto &r : rows)
            count.ticked += tickedKeys.contains(r.key) ? 1 : 0;
    };
    if (trunk)
        tally(talkgroups);
    else
        tally(conventional);
    return count;
}

QString BrowserSelection::clipboardText(bool trunk) const
{
    const QString eol = QStringLiteral("\r\n");
    const List list = trunk ? TalkgroupList : FrequencyList;
    // The header line ends with a tab before CR LF; the data lines do not.
    QString text = listColumns(list).join(QLatin1Char('\t')) + QLatin1Char('\t') + eol;
    for (const ListLine &line : listLines(list))
        text += line.cells.join(QLatin1Char('\t')) + eol;
    return text;
}

QString BrowserSelection::singleSiteKey() const
{
    // Only a system with exactly one site row gives a key.
    return sites.size() == 1 ? sites[0].key : QString();
}

// Ticks the only site and every site frequency. With a single site, all those frequencies belong
// to it.
void BrowserSelection::tickSingleSite()
{
    if (sites.size() != 1)
        return;
    sites[0].ticked = true;
    for (auto &r : siteFreqs)
        r.ticked = true;
}

// Counts only ticked site rows; site frequencies alone do not make a site ticked.
BrowserSelection::SiteCheck BrowserSelection::checkSites(const TrunkSystemKind &kind) const
{
    const int ticked = tickedSites();
    if (ticked == 0)
        return SiteCheck::NoSiteTicked;
    if (ticked > 1 && kind.isEdacsOrLtr())
        return SiteCheck::SeveralLcnSites;
    return SiteCheck::Import;
}

} // namespace korvel
