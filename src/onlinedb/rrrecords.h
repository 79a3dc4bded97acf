#pragma once
// The records the database operations decode into: lookup lists, states, counties, agencies,
// categories with their subcategories and frequencies, trunk systems with their sites and
// talk-group categories. Field names are the service's own.

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel {

struct UserRecord
{
    QString username;
    QString subExpireDate;
};

// One entry of a lookup list: flavors {sType, sFlavor, sFlavorDescr}, types {sType,
// sTypeDescr}, voices {sType, sVoice, sVoiceDescr}, modes {mode, modeName}, tags {tagId,
// tagDescr}. type is sType (0 for modes and tags), code the entry's own number.
struct LookupEntry
{
    int type = 0;
    int code = 0;
    QString descr;
};
using LookupList = QList<LookupEntry>;

struct StateEntry
{
    int stid = 0;
    QString stateName;
    QString stateCode;
};

struct SystemEntry
{
    int sid = 0;
    QString sName;
    int sType = 0, sFlavor = 0, sVoice = 0;
    QString sCity;
    QString lastUpdated;
};

struct AgencyEntry
{
    int aid = 0;
    QString aName;
    int aType = 0;
};

struct CountyEntry
{
    int ctid = 0;
    QString countyName;
    QString countyHeader;
};

struct StateRecord
{
    int stid = 0;
    QString stateName;
    QString stateEntityType;
    QList<SystemEntry> trsList;
    QList<AgencyEntry> agencyList;
    QList<CountyEntry> countyList;
};

struct RrFrequency
{
    int fid = 0;
    double out = 0;
    double in = 0;
    QString callsign;
    QString descr;   // "," -> ";"
    QString alpha;   // "," -> ";"
    QString tone;
    QString mode;
    QString klass;   // the service's "class"
    QList<int> tags;
    int sort = 0;
    QString lastUpdated;
    bool selected = false;
};

struct Subcategory
{
    int scid = 0;
    QString scName;
    double lat = 0, lon = 0, range = 0;
    QList<RrFrequency> freqs;
    bool fetched = false;  // freqs came from getSubcatFreqs
};

struct Category
{
    int cid = 0;
    QString cName;
    QList<Subcategory> subcats;
    bool selected = false;
};

struct CountyRecord
{
    int ctid = 0;
    QString countyName;
    QString countyHeader;
    int stid = 0;
    double lat = 0, lon = 0, range = 0;
    QString lastUpdated;
    QList<Category> cats;
    QList<SystemEntry> trsList;
    QList<AgencyEntry> agencyList;
};

struct AgencyRecord
{
    int aid = 0;
    QString agencyName;  // "," -> ";"
    QString agencyType;
    int ctid = 0;
    int stid = 0;
    double lat = 0, lon = 0, range = 0;
    QString lastUpdated;
    QList<Category> cats;
};

struct SysidEntry
{
    QString sysid, ct, wacn;
};

struct BandPlanEntry
{
    QString base, spacing, offset; // an empty offset is "0"
};

struct TrunkSystemRecord
{
    QString sName;
    int sType = 0, sFlavor = 0, sVoice = 0;
    QString sCity;
    QList<int> sCounty;
    QList<int> sState;
    QString sCountry;
    double lat = 0, lon = 0, range = 0;
    QString lastUpdated;
    QList<SysidEntry> sysid;
    QList<BandPlanEntry> bandplan;
    QString fleetmap[8];
    bool hasFleetmap = false;
};

struct SiteFrequency
{
    int lcn = 0;
    double freq = 0;
    QString use;
    bool selected = false;
};

struct Site
{
    int siteId = 0;
    int sid = 0;
    int siteNumber = 0;
    QString siteDescr, siteNeighbors, siteLocation;
    QString siteCtid;   // empty when the service says "Null"
    QString siteCt, siteModulation, siteNotes;
    double lat = 0, lon = 0, range = 0;
    QStringList siteLicenses;
    QList<SiteFrequency> siteFreqs;
};

struct Talkgroup
{
    int tgId = 0;
    int tgDec = 0;
    QString tgSubfleet;
    bool tgLtr = false;
    QString tgDescr;  // "," -> ";"
    QString tgAlpha;  // "," -> ";"
    QString tgMode;
    QList<int> tags;
    int tgCid = 0;
    int tgSort = 0;
    QString tgDate;
    bool selected = false;
};

struct TalkgroupCategory
{
    int tgCid = 0;
    int sid = 0;
    QString tgCname;  // an empty name is "All"
    int tgSort = 0, tgSortBy = 0;
    double lat = 0, lon = 0, range = 0;
    QString lastUpdated;
    QList<Talkgroup> talkgroups;
};

} // namespace korvel
