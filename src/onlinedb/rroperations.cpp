/*
 * Decodes the SOAP return values of the database operations into records, and runs those
 * operations. Private helpers read array fields, lookup tables and category trees from SoapNode.
 * The public decoders fill each record field by field, replace commas in free text with
 * semicolons, and normalise a few placeholder values. RrService::run turns name/int pairs into
 * SoapParams, calls the client, and hands the callback either the decoded value or a default T
 * when the call failed or came back nil. getUserData also reports ok, and the constructor
 * registers the full operation list with the client.
 */
#include "rroperations.h"

#include "soapclient.h"

namespace korvel {

namespace {

// Field and operation names are plain ASCII literals, so a Latin-1 conversion is enough.
QString S(const char *s) { return QString::fromLatin1(s); }

// The elements of an encoded array field (nothing when the field is missing or nil).
QList<SoapNode> itemsOf(const SoapNode &parent, const char *field)
{
    // A missing child (null pointer) and a nil child both give an empty list, so callers never
    // need to check for either.
    const SoapNode *n = parent.child(S(field));
    return n && !n->isNull ? n->children : QList<SoapNode>();
}

// The text is taken by value, so the caller's string stays unchanged and the edited copy is
// returned.
QString commaFree(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char(';'));
}

// Collects one int per array element, read from the given member. For example, tags holding
// elements with tagId 3 and tagId 7 give [3, 7].
QList<int> intItems(const SoapNode &parent, const char *field, const char *member)
{
    QList<int> out;
    for (const SoapNode &item : itemsOf(parent, field))
        out.append(item.intOf(S(member)));
    return out;
}

SystemEntry decodeSystemEntry(const SoapNode &n)
{
    SystemEntry s;
    s.sid = n.intOf(S("sid"));
    s.sName = n.textOf(S("sName"));
    s.sType = n.intOf(S("sType"));
    s.sFlavor = n.intOf(S("sFlavor"));
    s.sVoice = n.intOf(S("sVoice"));
    s.sCity = n.textOf(S("sCity"));
    s.lastUpdated = n.textOf(S("lastUpdated"));
    return s;
}

QList<SystemEntry> systems(const SoapNode &parent)
{
    QList<SystemEntry> out;
    for (const SoapNode &item : itemsOf(parent, "trsList"))
        out.append(decodeSystemEntry(item));
    return out;
}

QList<AgencyEntry> agencies(const SoapNode &parent)
{
    QList<AgencyEntry> out;
    for (const SoapNode &item : itemsOf(parent, "agencyList"))
        out.append({item.intOf(S("aid")), item.textOf(S("aName")), item.intOf(S("aType"))});
    return out;
}

// Only agency subcategories get lat, lon and range, and only their names are made comma-free;
// county names stay as sent. Frequencies are not filled here; RrImporter::fetchFrequencies fetches
// them later, one subcategory at a time.
QList<Category> categories(const SoapNode &parent, bool agency)
{
    QList<Category> out;
    for (const SoapNode &item : itemsOf(parent, "cats")) {
        Category c;
        c.cid = item.intOf(S("cid"));
        c.cName = item.textOf(S("cName"));
        for (const SoapNode &sub : itemsOf(item, "subcats")) {
            Subcategory sc;
            sc.scid = sub.intOf(S("scid"));
            sc.scName = agency ? commaFree(sub.textOf(S("scName"))) : sub.textOf(S("scName"));
            if (agency) {
                sc.lat = sub.realOf(S("lat"));
                sc.lon = sub.realOf(S("lon"));
                sc.range = sub.realOf(S("range"));
            }
            c.subcats.append(sc);
        }
        out.append(c);
    }
    return out;
}

// Reads ret's children directly, not a named array field. A null typeField stores type 0, which
// lookupDescr treats as "any type".
LookupList lookupList(const SoapNode &ret, const char *typeField, const char *codeField, const char *descrField)
{
    LookupList out;
    for (const SoapNode &item : ret.children) {
        LookupEntry e;
        e.type = typeField ? item.intOf(S(typeField)) : 0;
        e.code = item.intOf(S(codeField));
        e.descr = item.textOf(S(descrField));
        out.append(e);
    }
    return out;
}

} // namespace

UserRecord decodeUserData(const SoapNode &ret)
{
    return {ret.textOf(S("username")), ret.textOf(S("subExpireDate"))};
}

LookupList decodeTrsFlavors(const SoapNode &ret) { return lookupList(ret, "sType", "sFlavor", "sFlavorDescr"); }
// Types use sType as both type and code, so trunkKindOf can look a type up by code alone with type
// 0.
LookupList decodeTrsTypes(const SoapNode &ret) { return lookupList(ret, "sType", "sType", "sTypeDescr"); }
LookupList decodeTrsVoices(const SoapNode &ret) { return lookupList(ret, "sType", "sVoice", "sVoiceDescr"); }
LookupList decodeModes(const SoapNode &ret) { return lookupList(ret, nullptr, "mode", "modeName"); }
LookupList decodeTags(const SoapNode &ret) { return lookupList(ret, nullptr, "tagId", "tagDescr"); }

QList<StateEntry> decodeCountryStates(const SoapNode &ret)
{
    const SoapNode *list = ret.child(S("stateList"));
    // Three shapes are handled: stateList present but nil gives nothing, stateList present gives
    // its children, and no stateList means ret itself is the state array.
    const QList<SoapNode> items = list ? (list->isNull ? QList<SoapNode>() : list->children) : ret.children;
    QList<StateEntry> out;
    for (const SoapNode &item : items) {
        StateEntry s;
        if (item.hasChildren()) {
            s.stid = item.intOf(S("stid"));
            s.stateName = item.textOf(S("stateName"));
            s.stateCode = item.textOf(S("stateCode"));
        }
        out.append(s); // an element without children keeps an empty slot
    }
    return out;
}

StateRecord decodeStateInfo(const SoapNode &ret)
{
    StateRecord r;
    // A childless return gives a default record instead of reading fields that are not there.
    if (!ret.hasChildren())
        return r;
    r.stid = ret.intOf(S("stid"));
    r.stateName = ret.textOf(S("stateName"));
    r.stateEntityType = ret.textOf(S("stateEntityType"));
    r.trsList = systems(ret);
    r.agencyList = agencies(ret);
    for (const SoapNode &item : itemsOf(ret, "countyList"))
        r.countyList.append({item.intOf(S("ctid")), item.textOf(S("countyName")), item.textOf(S("countyHeader"))});
    return r;
}

CountyRecord decodeCountyInfo(const SoapNode &ret)
{
    CountyRecord r;
    r.ctid = ret.intOf(S("ctid"));
    r.countyName = ret.textOf(S("countyName"));
    r.countyHeader = ret.textOf(S("countyHeader"));
    r.stid = ret.intOf(S("stid"));
    r.lat = ret.realOf(S("lat"));
    r.lon = ret.realOf(S("lon"));
    r.range = ret.realOf(S("range"));
    r.lastUpdated = ret.textOf(S("lastUpdated"));
    r.cats = categories(ret, false);
    r.trsList = systems(ret);
    r.agencyList = agencies(ret);
    return r;
}

AgencyRecord decodeAgencyInfo(const SoapNode &ret)
{
    AgencyRecord r;
    r.aid = ret.intOf(S("aid"));
    // The agency name is made comma-free here, while decodeCountyInfo keeps the county name as
    // sent.
    r.agencyName = commaFree(ret.textOf(S("agencyName")));
    r.agencyType = ret.textOf(S("agencyType"));
    r.ctid = ret.intOf(S("ctid"));
    r.stid = ret.intOf(S("stid"));
    r.lat = ret.realOf(S("lat"));
    r.lon = ret.realOf(S("lon"));
    r.range = ret.realOf(S("range"));
    r.lastUpdated = ret.textOf(S("lastUpdated"));
    r.cats = categories(ret, true);
    return r;
}

QList<RrFrequency> decodeSubcatFreqs(const SoapNode &ret)
{
    QList<RrFrequency> out;
    for (const SoapNode &item : ret.children) {
        // Childless items are skipped here. decodeCountryStates, by contrast, keeps an empty slot
        // for each one.
        if (!item.hasChildren())
            continue;
        RrFrequency f;
        f.fid = item.intOf(S("fid"));
        f.out = leadingNumber(item.textOf(S("out")));
        f.in = leadingNumber(item.textOf(S("in")));
        f.callsign = item.textOf(S("callsign"));
        f.descr = commaFree(item.textOf(S("descr")));
        f.alpha = commaFree(item.textOf(S("alpha")));
        f.tone = item.textOf(S("tone"));
        f.mode = item.textOf(S("mode"));
        f.klass = item.textOf(S("class"));
        f.tags = intItems(item, "tags", "tagId");
        f.sort = item.intOf(S("sort"));
        f.lastUpdated = item.textOf(S("lastUpdated"));
        out.append(f);
    }
    return out;
}

TrunkSystemRecord decodeTrsDetails(const SoapNode &ret)
{
    TrunkSystemRecord r;
    r.sName = ret.textOf(S("sName"));
    r.sType = ret.intOf(S("sType"));
    r.sFlavor = ret.intOf(S("sFlavor"));
    r.sVoice = ret.intOf(S("sVoice"));
    r.sCity = ret.textOf(S("sCity"));
    r.sCounty = intItems(ret, "sCounty", "ctid");
    r.sState = intItems(ret, "sState", "stid");
    r.sCountry = ret.textOf(S("sCountry"));
    r.lat = ret.realOf(S("lat"));
    r.lon = ret.realOf(S("lon"));
    r.range = ret.realOf(S("range"));
    r.lastUpdated = ret.textOf(S("lastUpdated"));
    for (const SoapNode &item : itemsOf(ret, "sysid"))
        r.sysid.append({item.textOf(S("sysid")), item.textOf(S("ct")), item.textOf(S("wacn"))});
    for (const SoapNode &item : itemsOf(ret, "bandplan")) {
        BandPlanEntry b{item.textOf(S("base")), item.textOf(S("spacing")), item.textOf(S("offset"))};
        // An empty offset becomes "0", so trunkSystemInfo shows, for example, "base / 0 / spacing"
        // instead of an empty middle part.
        if (b.offset.isEmpty())
            b.offset = QStringLiteral("0");
        r.bandplan.append(b);
    }
    // hasFleetmap is set only when the fleetmap element exists and is not nil. Elements b0 to b7
    // fill the eight slots, and trunkSystemInfo reads them only when this flag is set.
    if (const SoapNode *fm = ret.child(S("fleetmap")); fm && !fm->isNull) {
        r.hasFleetmap = true;
        for (int i = 0; i < 8; ++i)
            r.fleetmap[i] = fm->textOf(QStringLiteral("b%1").arg(i));
    }
    return r;
}

QList<Site> decodeTrsSites(const SoapNode &ret)
{
    QList<Site> out;
    for (const SoapNode &item : ret.children) {
        Site s;
        s.siteId = item.intOf(S("siteId"));
        s.sid = item.intOf(S("sid"));
        s.siteNumber = item.intOf(S("siteNumber"));
        s.siteDescr = item.textOf(S("siteDescr"));
        s.siteNeighbors = item.textOf(S("siteNeighbors"));
        s.siteLocation = item.textOf(S("siteLocation"));
        s.siteCtid = item.textOf(S("siteCtid"));
        // The literal text "Null" is treated the same as an empty county ID.
        if (s.siteCtid == QLatin1String("Null"))
            s.siteCtid.clear();
        s.siteCt = item.textOf(S("siteCt"));
        s.siteModulation = item.textOf(S("siteModulation"));
        s.siteNotes = item.textOf(S("siteNotes"));
        s.lat = item.realOf(S("lat"));
        s.lon = item.realOf(S("lon"));
        s.range = item.realOf(S("range"));
        for (const SoapNode &lic : itemsOf(item, "siteLicenses"))
            s.siteLicenses.append(lic.textOf(S("license")));
        for (const SoapNode &fr : itemsOf(item, "siteFreqs")) {
            SiteFrequency f;
            f.lcn = fr.intOf(S("lcn"));
            f.freq = leadingNumber(fr.textOf(S("freq")));
            f.use = fr.textOf(S("use"));
            s.siteFreqs.append(f);
        }
        out.append(s);
    }
    return out;
}

QList<TalkgroupCategory> decodeTalkgroupCats(const SoapNode &ret)
{
    QList<TalkgroupCategory> out;
    for (const SoapNode &item : ret.children) {
        TalkgroupCategory c;
        c.tgCid = item.intOf(S("tgCid"));
        c.sid = item.intOf(S("sid"));
        c.tgCname = item.textOf(S("tgCname"));
        // A category without a name is labelled "All".
        if (c.tgCname.isEmpty())
            c.tgCname = QStringLiteral("All");
        c.tgSort = item.intOf(S("tgSort"));
        c.tgSortBy = item.intOf(S("tgSortBy"));
        c.lat = item.realOf(S("lat"));
        c.lon = item.realOf(S("lon"));
        c.range = item.realOf(S("range"));
        c.lastUpdated = item.textOf(S("lastUpdated"));
        out.append(c);
    }
    return out;
}

QList<Talkgroup> decodeTalkgroups(const SoapNode &ret)
{
    QList<Talkgroup> out;
    for (const SoapNode &item : ret.children) {
        Talkgroup t;
        t.tgId = item.intOf(S("tgId"));
        t.tgDec = item.intOf(S("tgDec"));
        t.tgSubfleet = item.textOf(S("tgSubfleet"));
        t.tgLtr = item.boolOf(S("tgLtr"));
        t.tgDescr = commaFree(item.textOf(S("tgDescr")));
        t.tgAlpha = commaFree(item.textOf(S("tgAlpha")));
        t.tgMode = item.textOf(S("tgMode"));
        t.tags = intItems(item, "tags", "tagId");
        t.tgCid = item.intOf(S("tgCid"));
        t.tgSort = item.intOf(S("tgSort"));
        t.tgDate = item.textOf(S("tgDate"));
        out.append(t);
    }
    return out;
}

// type 0 skips the type comparison, and a miss falls back to the first entry. Example with the
// entries (1, 1, "A") and (2, 1, "B"): (2, 1) gives "B", (0, 1) gives "A" as the first match by
// code, and (3, 5) gives "A" as the fallback.
QString lookupDescr(const LookupList &list, int type, int code)
{
    if (list.isEmpty())
        return QString();
    for (const LookupEntry &e : list)
        if (e.code == code && (type == 0 || e.type == type))
            return e.descr;
    return list.first().descr;
}

QString systemTypeName(int sType)
{
    // Codes 0 and 1 share a name, and any code not listed gives an empty string.
    switch (sType) {
    case 0:
    case 1: return QStringLiteral("Motorola");
    case 2: return QStringLiteral("Edacs");
    case 3: return QStringLiteral("LTR");
    case 4: return QStringLiteral("MPT-1327");
    case 5: return QStringLiteral("TETRA");
    case 6: return QStringLiteral("Midland CMS");
    case 7: return QStringLiteral("OpenSky");
    case 8: return QStringLiteral("Project 25");
    case 9: return QStringLiteral("iDEN");
    case 10: return QStringLiteral("SmarTrunk");
    case 90: return QStringLiteral("Other");
    case 91: return QStringLiteral("Unknown");
    default: return QString();
    }
}

RrService::RrService(SoapClient &client, QObject *parent) : QObject(parent), m_client(client)
{
    // The list is registered on construction, before any call below can run.
    m_client.setRequiredOperations(operationNames());
}

QStringList RrService::operationNames()
{
    return {QStringLiteral("getUserData"),      QStringLiteral("getTrsFlavor"),     QStringLiteral("getTrsType"),
            QStringLiteral("getTrsVoice"),      QStringLiteral("getMode"),          QStringLiteral("getTag"),
            QStringLiteral("getCountryInfo"),   QStringLiteral("getStateInfo"),     QStringLiteral("getCountyInfo"),
            QStringLiteral("getAgencyInfo"),    QStringLiteral("getSubcatFreqs"),   QStringLiteral("getTrsSites"),
            QStringLiteral("getTrsDetails"),    QStringLiteral("getTrsTalkgroupCats"), QStringLiteral("getTrsTalkgroups")};
}

// Each int parameter becomes a QVariant under its Latin-1 name. decode runs only when the call
// succeeded and returned something other than nil; otherwise done gets a default T. A failure
// therefore looks the same as an empty answer. slash is passed straight to the client; only
// getCountyInfo sets it.
template <typename T>
void RrService::run(const char *operation, QList<std::pair<const char *, int>> params,
                    T (*decode)(const SoapNode &), Done<T> done, bool slash)
{
    QList<SoapParam> soapParams;
    for (const auto &[name, value] : params)
        soapParams.append({S(name), QVariant(value)});
    m_client.call(S(operation), soapParams, [decode, done = std::move(done)](const SoapCallResult &r) {
        done(r.ok && !r.isNull ? decode(r.value) : T());
    }, slash);
}

void RrService::getUserData(std::function<void(bool, const UserRecord &)> done)
{
    m_client.call(S("getUserData"), {}, [done = std::move(done)](const SoapCallResult &r) {
        // Unlike run, this passes ok on its own, so RrImporter can tell a failed call apart from a
        // reply with an empty expiry date.
        done(r.ok, r.ok && !r.isNull ? decodeUserData(r.value) : UserRecord());
    });
}

void RrService::getTrsFlavor(Done<LookupList> done) { run("getTrsFlavor", {{"id", 0}}, &decodeTrsFlavors, std::move(done)); }
void RrService::getTrsType(Done<LookupList> done) { run("getTrsType", {{"id", 0}}, &decodeTrsTypes, std::move(done)); }
void RrService::getTrsVoice(Done<LookupList> done) { run("getTrsVoice", {{"id", 0}}, &decodeTrsVoices, std::move(done)); }
// getMode sends its zero under "mode", while the other lookup calls send it under "id".
void RrService::getMode(Done<LookupList> done) { run("getMode", {{"mode", 0}}, &decodeModes, std::move(done)); }
void RrService::getTag(Done<LookupList> done) { run("getTag", {{"id", 0}}, &decodeTags, std::move(done)); }
void RrService::getCountryInfo(int coid, Done<QList<StateEntry>> done)
{
    run("getCountryInfo", {{"coid", coid}}, &decodeCountryStates, std::move(done));
}
void RrService::getStateInfo(int stid, Done<StateRecord> done) { run("getStateInfo", {{"stid", stid}}, &decodeStateInfo, std::move(done)); }
void RrService::getCountyInfo(int ctid, Done<CountyRecord> done)
{
    run("getCountyInfo", {{"ctid", ctid}}, &decodeCountyInfo, std::move(done), true);
}
void RrService::getAgencyInfo(int aid, Done<AgencyRecord> done) { run("getAgencyInfo", {{"aid", aid}}, &decodeAgencyInfo, std::move(done)); }
void RrService::getSubcatFreqs(int scid, Done<QList<RrFrequency>> done)
{
    run("getSubcatFreqs", {{"scid", scid}}, &decodeSubcatFreqs, std::move(done));
}
void RrService::getTrsSites(int sid, Done<QList<Site>> done) { run("getTrsSites", {{"sid", sid}}, &decodeTrsSites, std::move(done)); }
void RrService::getTrsDetails(int sid, Done<TrunkSystemRecord> done)
{
    run("getTrsDetails", {{"sid", sid}}, &decodeTrsDetails, std::move(done));
}
void RrService::getTrsTalkgroupCats(int sid, Done<QList<TalkgroupCategory>> done)
{
    run("getTrsTalkgroupCats", {{"sid", sid}}, &decodeTalkgroupCats, std::move(done));
}
void RrService::getTrsTalkgroups(int sid, int tgCid, Done<QList<Talkgroup>> done)
{
    // tgTag and tgDec are always sent as 0, so the talk groups are selected only by system and
    // category.
    run("getTrsTalkgroups", {{"sid", sid}, {"tgCid", tgCid}, {"tgTag", 0}, {"tgDec", 0}}, &decodeTalkgroups,
        std::move(done));
}

} // namespace korvel
