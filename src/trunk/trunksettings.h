#pragma once
// The trunk settings of a bank as the "Trunk Configuration" dialog shows them: which frame a
// trunk type shows, the lists of each frame, the fleet map presets, and the load and store
// rules between the frame's controls (TrunkForm) and trunkSystemSettings/trunkBankSettings
// of the memory image.
//
// trunkSystemSettings[bank]: 0 control channel (plan list index; type 3: "1" control channel
// only), 1 status bit or EDACS ID format, 2 end code, 4 I-call, 5 delay (index in the delay
// list of the model family), 6 record, 7 fleet map (0 custom, 1..16 presets, 17 none),
// 8 activity ID, 9 emergency alert. trunkBankSettings[bank]: type 2 row 0 = the eight custom
// fleet-map block size codes; types 4 and 5 row j = base configuration j+1 (base MHz
// NNNN.NNNN, step kHz NNN.NN, offset channel 380..758).

#include "core/fleetmaps.h"
#include "core/memoryimage.h"

#include <QString>
#include <QStringList>
#include <array>

namespace korvel {

enum class TrunkFrame { None, Motorola, BandPlan, Edacs, Ltr };
TrunkFrame trunkFrameOf(int type);

// The captions of the trunk type list, index = code 0..9.
const QStringList &trunkTypeCaptions();
// The delay list of a model family: "None", "2" (family 0) or "None" .. "-10" (family 1).
QStringList trunkDelayCaptions(int family);

struct BaseConfig
{
    QString frequency, step, offset;
};

// The controls of the frame a bank's trunk type shows. A list index of -1 means nothing is
// selected (a stored value that matches no entry).
struct TrunkForm
{
    int type = 0;
    int plan = -1;          // types 1, 2: "Off", "Plan 1".."Plan 4"
    bool controlOnly = false; // type 3: "Control Channel Only"
    bool statusBit = false; // types 1..5
    int endCode = -1;       // types 1..5: "Ignore", "Detect"
    int iCall = -1;         // "Off", "On", "Only"
    int delay = -1;         // index in trunkDelayCaptions()
    bool record = false;
    bool activityId = false;
    int fleetMap = -1;      // type 2: "Custom", "Preset 1".."Preset 16", "None"
    std::array<QString, 8> blocks; // type 2: custom fleet map block codes
    std::array<BaseConfig, 3> bases; // types 4, 5
    int idFormat = -1;      // EDACS: "AFS", "Decimal"
    bool emergency = false; // EDACS: "Emergency ALT"
};

// Loading a bank into the form. On the BC250D family a stored delay above 0 of a type 1..3
// bank becomes "1" in the image first (the family's only delay, 2 s).
TrunkForm loadTrunkForm(MemoryImage &image, int bank, int family);
// Storing the form back with the dialog's normalisations and clamps. Types 0 and 9 show no
// settings: only the type is written.
void storeTrunkForm(MemoryImage &image, int bank, const TrunkForm &form);
// The eight block codes a preset shows, or the stored custom blocks.
std::array<QString, 8> fleetMapBlocks(const MemoryImage &image, int bank, int fleetMap);

// The dialog's "All" buttons.
void setDelayForAllBanks(MemoryImage &image, int delayIndex);
void setICallForAllBanks(MemoryImage &image, int iCallIndex);
void setEndCodeForAllBanks(MemoryImage &image, int endCodeIndex);
void setEdacsFormatForAllBanks(MemoryImage &image, int formatIndex);
// "Clear This Bank": fields 0..7 and the whole bank settings table; 8, 9 and the type stay.
void clearTrunkBank(MemoryImage &image, int bank);

// Base configuration rules, exposed for the transfer: the four-and-four base and the step in
// NNN.NN form (12.5 -> 012.50).
QString formatBaseFrequency(const QString &text);
QString formatBaseStep(const QString &text);

} // namespace korvel
