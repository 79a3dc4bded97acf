#pragma once
// The database operations: what each sends and how its return value decodes into the records
// of rrrecords.h. The decoders are plain functions over SoapNode; RrService runs the calls on
// a SoapClient and hands the decoded records to a callback (an empty record after a failure).

#include "rrrecords.h"
#include "soapnode.h"

#include <QObject>
#include <functional>

namespace korvel {

class SoapClient;

// Decoders. Each takes the operation's return value.
UserRecord decodeUserData(const SoapNode &ret);
LookupList decodeTrsFlavors(const SoapNode &ret);
LookupList decodeTrsTypes(const SoapNode &ret);
LookupList decodeTrsVoices(const SoapNode &ret);
LookupList decodeModes(const SoapNode &ret);
LookupList decodeTags(const SoapNode &ret);
// getCountryInfo: the return value is either the state array itself or a country record
// that carries it as stateList (the service's current answer).
QList<StateEntry> decodeCountryStates(const SoapNode &ret);
StateRecord decodeStateInfo(const SoapNode &ret);
CountyRecord decodeCountyInfo(const SoapNode &ret);
AgencyRecord decodeAgencyInfo(const SoapNode &ret);
QList<RrFrequency> decodeSubcatFreqs(const SoapNode &ret);
TrunkSystemRecord decodeTrsDetails(const SoapNode &ret);
QList<Site> decodeTrsSites(const SoapNode &ret);
QList<TalkgroupCategory> decodeTalkgroupCats(const SoapNode &ret);
QList<Talkgroup> decodeTalkgroups(const SoapNode &ret);

// The description of a lookup entry: the entry whose type and code match (type ignored when
// 0 is passed for lists without one); the first entry when none matches; "" for an empty list.
QString lookupDescr(const LookupList &list, int type, int code);
// The type name of the system list: 0 and 1 "Motorola", 2 "Edacs", 3 "LTR", ...
QString systemTypeName(int sType);

class RrService : public QObject
{
    Q_OBJECT
public:
    explicit RrService(SoapClient &client, QObject *parent = nullptr);
    SoapClient &client() { return m_client; }
    // The operations the calls below use.
    static QStringList operationNames();

    template <typename T> using Done = std::function<void(const T &)>;

    // ok is false when the call failed before a response arrived.
    void getUserData(std::function<void(bool ok, const UserRecord &)> done);
    void getTrsFlavor(Done<LookupList> done);
    void getTrsType(Done<LookupList> done);
    void getTrsVoice(Done<LookupList> done);
    void getMode(Done<LookupList> done);
    void getTag(Done<LookupList> done);
    void getCountryInfo(int coid, Done<QList<StateEntry>> done);
    void getStateInfo(int stid, Done<StateRecord> done);
    void getCountyInfo(int ctid, Done<CountyRecord> done);
    void getAgencyInfo(int aid, Done<AgencyRecord> done);
    void getSubcatFreqs(int scid, Done<QList<RrFrequency>> done);
    void getTrsSites(int sid, Done<QList<Site>> done);
    void getTrsDetails(int sid, Done<TrunkSystemRecord> done);
    void getTrsTalkgroupCats(int sid, Done<QList<TalkgroupCategory>> done);
    void getTrsTalkgroups(int sid, int tgCid, Done<QList<Talkgroup>> done);

private:
    template <typename T>
    void run(const char *operation, QList<std::pair<const char *, int>> params,
             T (*decode)(const SoapNode &), Done<T> done, bool slash = false);
    SoapClient &m_client;
};

} // namespace korvel
