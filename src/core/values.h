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

// ---- search banks: searchData column 2 (mode) and column 3 (step)
//
// Search mode codes: 0 none, 1 AM, 2 FM, 3 WFM, 4 NFM, 5 Auto. They are the option numbers of
// the scanner's search-bank mode menu on every model.
//
// Search step codes: the one scheme searchData, MEM files, the editor, the transfer, the CSV
// export and the listings share. The codes are model-independent:
//
//     0 none     1 5 kHz    2 7.5 kHz   3 10 kHz   4 12.5 kHz   5 25 kHz
//     6 50 kHz   7 100 kHz  8 Auto      9 6.25 kHz 10 20 kHz
//
// A model's search-bank step menu lists the steps it has in rising order with Auto last; the
// option number is the position in that menu (the tenth option is pressed and shown as "0"):
//
//     BC250D, BC785D   1:5  2:7.5   3:10   4:12.5  5:25    6:50  7:100  8:Auto
//     BC296D, BC796D   1:5  2:6.25  3:7.5  4:10    5:12.5  6:25  7:50   8:100  9:Auto
//     UBC3300          1:5  2:6.25  3:7.5  4:10    5:12.5  6:20  7:25   8:50   9:100  0:Auto
//
// Reading a bank turns the selected option line into its code; sending presses the option
// digit of the code on the connected model; the range editor's step list holds "-" and then
// the menu in the same order, so list position n is option n. A code the model's menu lacks
// (6.25 kHz on the BC250D and BC785D, 20 kHz everywhere but on the UBC3300) is never sent.
QString searchModeText(const QString &code);     // "-" for none, "AM" .. "Auto"; others as is
const QStringList &searchModeTexts();            // "-", "AM", "FM", "WFM", "NFM", "Auto"
QString searchModeMenuLine(int code);            // "[1:AM            ][*****"; "" for others
QString searchStepText(const QString &code);     // "-" for none, "5" .. "Auto", "6.25", "20"
int searchStepCodeOfText(const QString &text);   // the inverse; 0 for any other text
QString searchStepMenuText(int code);            // "5KHz" .. "AUTO" as the menu shows it
QVector<int> searchStepMenu(Model m);            // codes in menu order, option 1 first
bool modelHasSearchStep(Model m, int code);      // code 1..10 is in the model's menu
int searchStepMenuOption(Model m, int code);     // 1..10 (1-based menu position), -1 lacking
int searchStepCodeAtOption(Model m, int option); // option 1..10 (0 = 10); 0 when none
QString searchStepMenuDigit(Model m, int code);  // "1" .. "9", "0"; "" when lacking
QString searchStepMenuLine(Model m, int code);   // "[6:20KHz         ][*****"; "" lacking
// The option line the display shows for a selected option: "[" + digit + ":" + text,
// padded with blanks to 16 characters after the bracket, then "][*****".
QString menuOptionLine(const QString &digit, const QString &text);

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
