/*
 * Turns decoded database records into the bank builder's row lists and runs a headless import of a
 * trunk system, a county or an agency. RrImporter::run stores its arguments in members, then
 * chains asynchronous RrService calls through nested callbacks: service init, a user check, and
 * then either the trunk chain or a county or agency lookup followed by a frequency fetch for each
 * subcategory. The trunk chain runs types, flavors, sites, details, talk-group categories and then
 * talk groups one category at a time. Each chain ends in buildTrunk or buildConventional, which
 * call the builders with rows from the free functions and report through done; errors go through
 * fail. Every callback captures this, so the importer must outlive the chain, and a second run
 * before done would overwrite the members the pending callbacks read.
 */
#include "rrimport.h"

#include "core/memoryimage.h"
#include "core/prompter.h"
#include "soapclient.h"

#include <QHash>
#include <memory>

namespace korvel {

namespace {

// The scanner's fleet-map size code of a database block code.
QString fleetmapSizeCode(const QString &block)
{
    // A block code missing from this table gets an empty size code, because QHash::value returns a
    // default QString for unknown keys.
    static const QHash<QString, QString> codes{
        {QStringLiteral("2"), QStringLiteral("0")},  {QStringLiteral("A"), QStringLiteral("1")},
        {QStringLiteral("B"), QStringLiteral("2")},  {QStringLiteral("C"), QStringLiteral("3")},
        {QStringLiteral("D"), QStringLiteral("4")},  {QStringLiteral("E"), QStringLiteral("5")},
        {QStringLiteral("F"), QStringLiteral("6")},  {QStringLiteral("G"), QStringLiteral("7")},
        {QStringLiteral("H"), QStringLiteral("8")},  {QStringLiteral("I"), QStringLiteral("9")},
        {QStringLiteral("J"), QStringLiteral("10")}, {QStringLiteral("K"), QStringLiteral("11")},
        {QStringLiteral("M"), QStringLiteral("12")}, {QStringLiteral("O"), QStringLiteral("13")},
        {QStringLiteral("Q"), QStringLiteral("14")}};
    return codes.value(block);
}

} // namespace

// Types are matched by code alone (type 0 is passed), while flavors are matched under the system's
// type. Flavor codes are only meaningful together with a type, and lookupDescr falls back to the
// list's first entry when nothing matches.
TrunkSystemKind trunkKindOf(const TrunkSystemRecord &system, const LookupList &types, const LookupList &flavors)
{
    TrunkSystemKind kind;
    kind.type = lookupDescr(types, 0, system.sType);
    kind.flavor = lookupDescr(flavors, system.sType, system.sFlavor);
    kind.bandplan = system.bandplan;
    return kind;
}

TrunkSystemInfo trunkSystemInfo(const TrunkSystemRecord &system, const LookupList &types, const LookupList &flavors,
                                const LookupList &voices)
{
    const TrunkSystemKind kind = trunkKindOf(system, types, flavors);
    TrunkSystemInfo info;
    info.type = kind.type;
    info.flavor = kind.flavor;
    info.voice = lookupDescr(voices, system.sType, system.sVoice);
    // With a fleet map, the blocks and their size codes are built in the same order. For example,
    // blocks "A", "B", "2" give the fleetmap "A-B-2" and the size codes "1 2 0".
    if (system.hasFleetmap) {
        QStringList blocks, sizes;
        for (const QString &b : system.fleetmap) {
            blocks << b;
            sizes << fleetmapSizeCode(b);
        }
        info.fleetmap = blocks.join(QLatin1Char('-'));
        info.sizeCodes = sizes.join(QLatin1Char(' '));
    } else {
        info.fleetmap = QStringLiteral(" - - - - - - - - ");
    }
    info.lastUpdated = system.lastUpdated;
    // QList::value gives a default-constructed entry when the system has no IDs, so no index check
    // is needed here.
    const SysidEntry first = system.sysid.value(0);
    info.sysid = first.sysid + QStringLiteral("  ") + first.ct + QStringLiteral("  ") + first.wacn;
    info.latLon = QStringLiteral("%1 / %2").arg(system.lat).arg(system.lon);
    QStringList plan;
    // The bandplan decoder already turns an empty offset into "0", so every line has three filled
    // parts wherever the base and spacing arrive.
    for (const BandPlanEntry &b : system.bandplan)
        plan << b.base + QStringLiteral(" / ") + b.offset + QStringLiteral(" / ") + b.spacing;
    info.bandplan = plan.join(QLatin1Char('\n'));
    info.band = kind.bandLabel();
    return info;
}

// Every frequency of every site goes into one flat list in site order, with nothing marking where
// one site ends. buildTrunk trims the list to the first site beforehand for EDACS and LTR.
QList<SiteFrequencyRow> siteFrequencyRows(const QList<Site> &sites)
{
    QList<SiteFrequencyRow> rows;
    for (const Site &s : sites)
        for (const SiteFrequency &f : s.siteFreqs)
            rows.append({frequencyText(f.freq), f.lcn, f.use});
    return rows;
}

QList<TalkgroupRow> talkgroupRows(const QList<TalkgroupCategory> &cats)
{
    QList<TalkgroupRow> rows;
    for (const TalkgroupCategory &c : cats)
        for (const Talkgroup &t : c.talkgroups)
            if (t.tgCid == c.tgCid)
                rows.append({QString::number(t.tgDec), t.tgSubfleet, cleanDisplayText(t.tgDescr),
                             cleanDisplayText(t.tgAlpha)});
    return rows;
}

QList<ConventionalRow> conventionalRows(const QList<Category> &cats)
{
    QList<ConventionalRow> rows;
    for (const Category &c : cats)
        for (const Subcategory &s : c.subcats)
            for (const RrFrequency &f : s.freqs)
                rows.append({frequencyText(f.out), cleanDisplayText(f.descr), cleanDisplayText(f.alpha), f.tone});
    return rows;
}

// This runs on top of the decoders' commaFree, so commas in descriptions are usually gone already.
// The quote, tab and line-break handling is added only here.
QString cleanDisplayText(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char(';'));
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

RrImporter::RrImporter(RrService &service, Prompter *prompter, QObject *parent)
    : QObject(parent), m_service(service), m_prompter(prompter)
{
}

// The Outcome keeps ok false and holds only the error. run sets m_done before starting any
// request, so it is set whenever this runs.
void RrImporter::fail(const QString &error)
{
    Outcome o;
    o.error = error;
    m_done(o);
}

// The arguments are stored first because every later step runs in a callback that reads them back
// from the members.
void RrImporter::run(Source source, int id, MemoryImage &image, int bank, const ImportOptions &options,
                     std::function<bool()> confirmOverwrite, std::function<void(const Outcome &)> done)
{
    m_source = source;
    m_id = id;
    m_image = &image;
    m_bank = bank;
    m_options = options;
    m_confirm = std::move(confirmOverwrite);
    m_done = std::move(done);
    m_service.client().initService([this](bool ok) {
        if (!ok)
            return fail(QStringLiteral("INIT not ok, check firewall settings."));
        m_service.getUserData([this](bool ok, const UserRecord &user) {
            // A successful reply with an empty subExpireDate is treated the same as no reply at
            // all.
            if (!ok || user.subExpireDate.isEmpty())
                return fail(QStringLiteral("No Response From Web Service."));
            if (m_source == Source::System) {
                // These lookups hand back no ok flag, and a failed call yields empty records.
                // Failures therefore show up only later, in buildTrunk, as "not found" or "select
                // at least one site".
                m_service.getTrsType([this](const LookupList &types) {
                    m_types = types;
                    m_service.getTrsFlavor([this](const LookupList &flavors) {
                        m_flavors = flavors;
                        m_service.getTrsSites(m_id, [this](const QList<Site> &sites) {
                            m_sites = sites;
                            m_service.getTrsDetails(m_id, [this](const TrunkSystemRecord &sys) {
                                m_system = sys;
                                m_service.getTrsTalkgroupCats(m_id, [this](const QList<TalkgroupCategory> &cats) {
                                    m_cats = cats;
                                    // The step holds itself only weakly; the request in flight
                                    // keeps it alive, so it goes with the last answer.
                                    auto next = std::make_shared<std::function<void(int)>>();
                                    std::weak_ptr<std::function<void(int)>> step = next;
                                    *next = [this, step](int i) {
                                        // With no categories at all, the first step goes straight
                                        // to buildTrunk. Otherwise one request is in flight at a
                                        // time, and each answer is stored in its category before
                                        // the next index is asked for.
                                        if (i >= m_cats.size())
                                            return buildTrunk();
                                        m_service.getTrsTalkgroups(m_id, m_cats[i].tgCid,
                                                                   [this, self = step.lock(), i](const QList<Talkgroup> &tgs) {
                                                                       m_cats[i].talkgroups = tgs;
                                                                       (*self)(i + 1);
                                                                   });
                                    };
                                    (*next)(0);
                                });
                            });
                        });
                    });
                });
            } else if (m_source == Source::County) {
                m_service.getCountyInfo(m_id, [this](const CountyRecord &county) {
                    // A ctid of 0 in the decoded record is the only not-found check on the county
                    // path.
                    if (county.ctid == 0)
                        return fail(QStringLiteral("The county %1 was not found.").arg(m_id));
                    const QString name = county.countyName;
                    // The name is copied into the callback because fetchFrequencies may finish
                    // after this record is gone.
                    fetchFrequencies(county.cats, 0, 0, [this, name](QList<Category> cats) {
                        buildConventional(cats, name);
                    });
                });
            } else {
                m_service.getAgencyInfo(m_id, [this](const AgencyRecord &agency) {
                    if (agency.aid == 0)
                        return fail(QStringLiteral("The agency %1 was not found.").arg(m_id));
                    const QString name = agency.agencyName;
                    fetchFrequencies(agency.cats, 0, 0, [this, name](QList<Category> cats) {
                        buildConventional(cats, name);
                    });
                });
            }
        });
    });
}

// Walks all subcategories in order with one request at a time, carrying cats by value from
// callback to callback. The loop skips empty categories and finished subcategories. Example: with
// subcategory counts [0, 2], (0, 0) moves to (1, 0), which is fetched. Then (1, 1) is fetched, and
// (1, 2) moves to c = 2, which calls done.
void RrImporter::fetchFrequencies(QList<Category> cats, int c, int s, std::function<void(QList<Category>)> done)
{
    while (c < cats.size() && s >= cats[c].subcats.size()) {
        ++c;
        s = 0;
    }
    if (c >= cats.size())
        return done(cats);
    const int scid = cats[c].subcats[s].scid;
    // The lambda is mutable so its own copy of cats can take the frequencies before being passed
    // on to the next step.
    m_service.getSubcatFreqs(scid, [this, cats, c, s, done](const QList<RrFrequency> &freqs) mutable {
        cats[c].subcats[s].freqs = freqs;
        cats[c].subcats[s].fetched = true;
        fetchFrequencies(cats, c, s + 1, done);
    });
}

void RrImporter::buildTrunk()
{
    // Empty details and no sites together mean the system was not found; a failed call also ends
    // up here.
    if (m_system.sName.isEmpty() && m_sites.isEmpty())
        return fail(QStringLiteral("The trunk system %1 was not found.").arg(m_id));
    if (m_sites.isEmpty())
        return fail(QStringLiteral("Please select at least one site."));
    // When no confirm callback was given, a bank holding data is overwritten without asking. The
    // bank number is shown one-based in the message.
    if (bankHoldsData(*m_image, m_bank) && m_confirm && !m_confirm())
        return fail(QStringLiteral("Import cancelled: bank %1 holds data.").arg(m_bank + 1));
    Outcome o;
    o.name = m_system.sName;
    // The builders take the system name from the options, so it is set before they run.
    m_options.name = m_system.sName;
    const TrunkSystemKind kind = trunkKindOf(m_system, m_types, m_flavors);
    int counter = 0;
    // Everything is ticked, except that an EDACS or LTR system takes its first site only: its
    // channels sit at their LCNs, which differ from site to site.
    const QList<Site> sites = kind.isEdacsOrLtr() ? m_sites.mid(0, 1) : m_sites;
    o.channels = importTrunkSites(*m_image, m_bank, siteFrequencyRows(sites), kind, m_options, counter);
    // Talk groups from all categories go into one bank, after the site channels.
    o.ids = importTrunkSystem(*m_image, m_bank, talkgroupRows(m_cats), kind, m_options, m_prompter);
    o.ok = true;
    m_done(o);
}

void RrImporter::buildConventional(const QList<Category> &cats, const QString &name)
{
    // The same overwrite check as on the trunk path; an empty confirm callback again means no
    // question is asked.
    if (bankHoldsData(*m_image, m_bank) && m_confirm && !m_confirm())
        return fail(QStringLiteral("Import cancelled: bank %1 holds data.").arg(m_bank + 1));
    Outcome o;
    o.name = name;
    m_options.name = name;
    o.channels = importConventional(*m_image, m_bank, conventionalRows(cats), m_options);
    // The bank is named after its channels are built, using the options that now hold the county
    // or agency name.
    nameBank(*m_image, m_bank, m_options);
    o.ok = true;
    m_done(o);
}

} // namespace korvel
