#pragma once
// Value codes and their display texts, frequency formatting, the lenient number parse and
// the band plans. Nothing else in the program hard-codes these tables.

#include <QString>
#include <QStringList>
#include <QVector>

namespace korvel {

class MemoryImage;

// The five scanner models. Model family 0 (BC250D family): BC250D, BC296D, UBC3300;
// family 1 (BC785D family): BC785D, BC796D.
enum class Model { BC250D, BC296D, BC785D, BC796D, UBC3300 };

struct ModelFlags
{
    int bc785d = 0;
    int x96 = 0;
    int ubc33 = 1;

    Model model() const;
    int family() const { return bc785d == 1 ? 1 : 0; }
    static ModelFlags fromModel(Model m);
};

QString modelName(Model m);                  // "BC250D", ... "UBC3300"
bool modelFromName(const QString &name, Model *out); // case-insensitive

// Lenient decimal parse: the leading number of the text (after leading spaces), 0 when none.
double parseNumber(const QString &text);
int parseInt(const QString &text);           // leading integer, 0 when none

// ---- 0/1 fields
QString onOffText(const QString &code);      // "1" -> "On", "0" -> "Off", anything else as is
QString onOffCode(const QString &text);      // "On" -> "1", "Off" -> "0", anything else as is

// ---- mode: "0" FM, "1" WFM, "2" AM, "3" NFM
QString modeText(const QString &code);
QString modeCode(const QString &text);
const QStringList &modeTexts();              // "FM","WFM","AM","NFM" in code order

// ---- step: "0" 5.0 ... "9" 20.0
QString stepText(const QString &code);
QString stepCode(const QString &text);
const QStringList &stepTexts();              // in code order 0..9
QStringList stepListForModel(Model m);       // the editor's list, without the empty entry

// ---- delay per model family
QString delayText(const QString &code, int family);
QString delayCode(const QString &text, int family);
QStringList delayListForFamily(int family);  // without the empty entry

// ---- PL/DPL: 0 none, 1..38 tones, 39..142 DCS, 150..187 tone lock-out, 188..291 DCS lock-out
const QStringList &ctcssTones();             // 38 texts "67.0" ...
const QStringList &dcsCodes();               // 104 texts "023" ...
QString plDplText(const QString &code);      // "nL" is shown as code n + 149
QString plDplCode(const QString &text);
// "nL" notation converted to its number (n + 149); other texts unchanged.
QString normalisePlDplCode(const QString &code);
QStringList plDplList();                     // "None", tones, codes, -tones, -codes

// ---- frequencies
// Canonical form following the zero option: zero = 0 -> "0162.5500"; zero = 1 -> "162.5500".
QString formatFrequency(const QString &text, bool hideLeadingZeros);
// The four-and-four form used outside the memory table, whatever the zero option says.
QString formatFrequency44(const QString &text);

// ---- band plans
struct BandPlanRow
{
    double edge = 0;   // lower band edge in MHz
    QString mode;      // mode code
    QString step;      // step code
};
using BandPlan = QVector<BandPlanRow>;

// Built-in tables 'A' .. 'E'.
const BandPlan &builtInBandPlan(char table);
// The custom band plan held in bank 12 of the image (entries 0..maxEntries-1 with a frequency).
BandPlan customBandPlan(const MemoryImage &image, int maxEntries = 50);
// Table used for frequency entry by band plan choice 0..5 (empty for 0).
BandPlan entryBandPlan(int choice, const MemoryImage &image);
// Table used by the band-plan check by choice (empty for 0, 4 and 5).
BandPlan checkBandPlan(int choice, const MemoryImage &image);
// Last row whose edge is not above the frequency, or nullptr.
const BandPlanRow *findBandPlanRow(const BandPlan &plan, double mhz);

} // namespace korvel
