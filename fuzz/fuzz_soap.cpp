// The SOAP layer on any bytes: the response envelope reader, every operation's decoder on the
// return value it finds (and the fault message when the body holds a fault), and the service
// description reader. The texts the bank builders split at commas must not carry one, an empty
// band plan offset reads "0" and an empty category name "All", and a description that is not
// well-formed leaves the catalogue empty.
//
// An input starting with 0xFF is a document with repeats, so that a short input can stand for
// a deep or long reply: 0xFF, a repeat count (two bytes, big-endian), then five parts separated
// by NUL bytes; the document is head + open x count + middle + close x count + tail.

#include "fuzzsupport.h"

#include "onlinedb/rroperations.h"
#include "onlinedb/servicecatalogue.h"
#include "onlinedb/soapenvelope.h"

#include <algorithm>

using namespace korvel;

namespace {

bool noComma(const QString &s) { return !s.contains(QLatin1Char(',')); }

void checkFrequencies(const QList<RrFrequency> &freqs)
{
    for (const RrFrequency &f : freqs)
        FUZZ_REQUIRE(noComma(f.descr) && noComma(f.alpha));
}

void checkCategories(const QList<Category> &cats)
{
    for (const Category &c : cats)
        for (const Subcategory &s : c.subcats)
            checkFrequencies(s.freqs);
}

void decodeAll(const SoapNode &ret)
{
    decodeUserData(ret);
    for (LookupList (*lookup)(const SoapNode &) :
         {decodeTrsFlavors, decodeTrsTypes, decodeTrsVoices, decodeModes, decodeTags}) {
        const LookupList list = lookup(ret);
        const QString first = lookupDescr(list, 0, 0);
        FUZZ_REQUIRE(list.isEmpty() ? first.isEmpty() : true);
        for (const LookupEntry &e : list) {
            lookupDescr(list, e.type, e.code);
            systemTypeName(e.type);
        }
    }
    decodeCountryStates(ret);
    decodeStateInfo(ret);
    checkCategories(decodeCountyInfo(ret).cats);
    const AgencyRecord agency = decodeAgencyInfo(ret);
    FUZZ_REQUIRE(noComma(agency.agencyName));
    checkCategories(agency.cats);
    checkFrequencies(decodeSubcatFreqs(ret));
    const TrunkSystemRecord system = decodeTrsDetails(ret);
    for (const BandPlanEntry &b : system.bandplan)
        FUZZ_REQUIRE(!b.offset.isEmpty());
    decodeTrsSites(ret);
    for (const TalkgroupCategory &c : decodeTalkgroupCats(ret)) {
        FUZZ_REQUIRE(!c.tgCname.isEmpty());
        for (const Talkgroup &t : c.talkgroups)
            FUZZ_REQUIRE(noComma(t.tgDescr) && noComma(t.tgAlpha));
    }
    for (const Talkgroup &t : decodeTalkgroups(ret))
        FUZZ_REQUIRE(noComma(t.tgDescr) && noComma(t.tgAlpha));
}

QByteArray documentOf(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size < 3 || data[0] != 0xFF)
        return input;
    int count = data[1] << 8 | data[2];
    const QList<QByteArray> parts = input.mid(3).split('\0');
    if (parts.size() != 5)
        return input;
    // No answer is read past MaxResponseBytes, so a document a little larger than that
    // stands for every larger one; the repeats beyond it only cost time.
    const qint64 perRepeat = parts[1].size() + parts[3].size();
    if (perRepeat > 0)
        count = int(std::min<qint64>(count, (MaxResponseBytes + 1024) / perRepeat + 1));
    return parts[0] + parts[1].repeated(count) + parts[2] + parts[3].repeated(count) + parts[4];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = documentOf(data, size);

    const SoapResponse response = parseResponseEnvelope(bytes);
    if (!response.wellFormed)
        FUZZ_REQUIRE(response.firstBodyElement.isEmpty() && !response.body.hasChildren());
    if (response.isFault())
        FUZZ_REQUIRE(response.faultMessage().startsWith(QLatin1String("FaultCode:   ")));
    // The client hands the response element's first child to the decoder; the body element
    // itself goes through them as well, so that a return value at any depth is tried.
    if (response.body.hasChildren())
        decodeAll(response.body.children.first());
    decodeAll(response.body);

    ServiceCatalogue catalogue;
    QStringList errors;
    if (!catalogue.parseWsdl(QString::fromUtf8(bytes), &errors))
        FUZZ_REQUIRE(catalogue.isEmpty() && catalogue.targetNamespace.isEmpty());
    for (const ServiceCatalogue::PortOperation &op : catalogue.portOperations)
        OperationInfo::unqualified(catalogue.lookupOperation(op.name).outputMessage);
    return 0;
}
