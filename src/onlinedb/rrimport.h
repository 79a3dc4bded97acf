#pragma once
// Turning database records into builder rows, and a headless import that fetches a trunk
// system, a county or an agency with everything ticked and builds the bank (korvel-cli
// rr-import). The browser fills the same rows from what the user ticked.

#include "bankbuilder.h"
#include "rroperations.h"

#include <QObject>
#include <functional>

namespace korvel {

class MemoryImage;
class Prompter;

// The system's kind as the browser's information panel shows it.
TrunkSystemKind trunkKindOf(const TrunkSystemRecord &system, const LookupList &types, const LookupList &flavors);

// The texts of the browser's "Trunking Information" panel for a system.
struct TrunkSystemInfo
{
    QString type, flavor, voice;
    QString fleetmap;  // the eight blocks "A-B-…", or " - - - - - - - - " without a fleet map
    QString sizeCodes; // the scanner's size code of each block, blank-separated
    QString lastUpdated;
    QString sysid;     // the first system ID: sysid, ct and wacn
    QString latLon;
    QString bandplan;  // "base / offset / step", one line per entry
    QString band;      // "VHF", "UHF" or ""
};
TrunkSystemInfo trunkSystemInfo(const TrunkSystemRecord &system, const LookupList &types, const LookupList &flavors,
                                const LookupList &voices);
QList<SiteFrequencyRow> siteFrequencyRows(const QList<Site> &sites);
// Talk groups of each category whose tgCid is the category's, in category order.
QList<TalkgroupRow> talkgroupRows(const QList<TalkgroupCategory> &cats);
QList<ConventionalRow> conventionalRows(const QList<Category> &cats);

// Descriptions and alpha tags as the browser shows them: "," -> ";", a double quote -> "'",
// tabs and line breaks removed.
QString cleanDisplayText(QString text);

class RrImporter : public QObject
{
    Q_OBJECT
public:
    enum class Source { System, County, Agency };
    struct Outcome
    {
        bool ok = false;
        QString error;
        QString name;  // the system, county or agency name
        int channels = 0;
        int ids = 0;
    };

    RrImporter(RrService &service, Prompter *prompter, QObject *parent = nullptr);

    // Connects (description, user check), fetches the source and builds it into the bank.
    // confirmOverwrite is asked when the bank already holds data; false ends the import.
    void run(Source source, int id, MemoryImage &image, int bank, const ImportOptions &options,
             std::function<bool()> confirmOverwrite, std::function<void(const Outcome &)> done);

private:
    void fail(const QString &error);
    void buildTrunk();
    void buildConventional(const QList<Category> &cats, const QString &name);
    void fetchFrequencies(QList<Category> cats, int c, int s, std::function<void(QList<Category>)> done);

    RrService &m_service;
    Prompter *m_prompter;
    Source m_source = Source::System;
    int m_id = 0;
    MemoryImage *m_image = nullptr;
    int m_bank = 0;
    ImportOptions m_options;
    std::function<bool()> m_confirm;
    std::function<void(const Outcome &)> m_done;
    LookupList m_types, m_flavors;
    TrunkSystemRecord m_system;
    QList<Site> m_sites;
    QList<TalkgroupCategory> m_cats;
};

} // namespace korvel
