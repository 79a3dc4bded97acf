#pragma once
// Writes the rows the user ticked in the import browser into one bank of the memory image:
// conventional and agency frequencies as ordinary channels; a trunk system as trunked
// channels (its site frequencies), the bank's trunk type and base configuration, and the
// bank's talk-group ID lists with tags. Nothing else of the bank changes.

#include "rrrecords.h"

#include <QList>
#include <QString>

namespace korvel {

class MemoryImage;
class Prompter;

struct ImportOptions
{
    enum BankName { DontChange = 0, UseName = 1, Custom = 2 };

    bool removeSpaces = true;    // "Automatically Remove Spaces from Tags"
    bool keepShortTags = true;   // "Do not modify tags smaller than 16 characters"
    bool useDisplayTags = true;  // "Use Display tags (if available)"
    bool upperCase = false;      // "Convert To Upper Case"
    bool useTagFilters = false;  // "Use Tag Filters"
    bool primaryControl = true;  // "Import Primary Control Channels"
    bool alternateControl = true; // "Import Alternate Control Channels"
    BankName bankName = UseName;
    QString name;                // the system, agency or county name (Text1)
    QString customName;          // the custom bank name (Text10)
    int startChannel = 0;        // "Starting at channel:"
    bool hideLeadingZeros = false; // the zero option: frequencies as the grid shows them
};

struct ConventionalRow
{
    QString frequency; // MHz as decimal text
    QString descr;
    QString alpha;
    QString tone;
};

struct SiteFrequencyRow
{
    QString frequency;
    int lcn = 0;
    QString use;
};

struct TalkgroupRow
{
    QString tgDec;
    QString subfleet;
    QString descr;
    QString alpha;
};

// What the builders need to know of a trunk system: the descriptions of its type and flavor
// as the browser shows them, and its band plan.
struct TrunkSystemKind
{
    QString type;
    QString flavor;
    QList<BandPlanEntry> bandplan;
    QString bandLabel() const; // "VHF" from 136 MHz, "UHF" from 200 MHz, "" without a plan
    bool isEdacsOrLtr() const;
    static double leadingNumberOf(const QString &text);
};

constexpr int ImportTagLength = 16;

// The MHz text of a frequency as the rows carry it ("851.0125").
QString frequencyText(double mhz);

// The PL/DPL code of a tone text: CTCSS position 1..38, 39 + DCS position, "" for none.
QString plDplForTone(const QString &tone);

// The bank's trunk type code for a system.
QString trunkTypeFor(const TrunkSystemKind &kind);

// True when any channel 1..100 of the bank holds a frequency or any of its ID entries an ID.
bool bankHoldsData(const MemoryImage &image, int bank);

void nameBank(MemoryImage &image, int bank, const ImportOptions &options);

// Returns the number of channels stored.
int importConventional(MemoryImage &image, int bank, const QList<ConventionalRow> &rows,
                       const ImportOptions &options);

// Site frequencies; counter is the browser's channel counter (reset to 0 before a trunk
// import). Returns the number of channels stored.
int importTrunkSites(MemoryImage &image, int bank, const QList<SiteFrequencyRow> &rows,
                     const TrunkSystemKind &kind, const ImportOptions &options, int &counter);

// Trunk type, base configuration, settings and talk groups (at most 100; the warning is shown
// through the prompter before the 101st). Returns the number of IDs stored.
int importTrunkSystem(MemoryImage &image, int bank, const QList<TalkgroupRow> &rows,
                      const TrunkSystemKind &kind, const ImportOptions &options, Prompter *prompter);

// A talk-group ID as the ID list stores it for the bank's trunk type (Motorola IDs padded to
// six digits, EDACS and LTR forms checked).
QString normaliseImportedTrunkId(const QString &id, const QString &trunkType);

} // namespace korvel
