#pragma once
// Easy fill: writes chosen values into a range of absolute channels, with ascending
// frequencies, numbered tags and increasing PL/DPL codes.

#include "core/values.h"

#include <QString>
#include <QStringList>

namespace korvel {

class MemoryImage;

struct EasyFillRequest
{
    int from = 1;              // absolute channel numbers; may span banks and the dummy bank
    int to = 100;

    bool frequency = false;
    QString start = QStringLiteral("0400.0000"); // MHz
    QString frequencyStep;     // kHz
    bool tag = false;
    QString tagText;
    bool fillSeries = false;

    // List positions of the on/off, delay and mode lists.
    bool trunk = false;       int trunkIndex = 0;
    bool delay = false;       int delayIndex = 2;
    bool record = false;      int recordIndex = 0;
    bool beep = false;        int beepIndex = 0;
    bool lockout = false;     int lockoutIndex = 0;
    bool attenuator = false;  int attenuatorIndex = 0;
    bool mode = false;        int modeIndex = 0;
    // Position in the list of 38 tones and 104 DCS codes.
    bool plDpl = false;       int plDplIndex = 0;
    bool autoIncrease = false;
    bool step = false;        QString stepText = QStringLiteral("5.0");
};

namespace EasyFill {

// Lists of the dialog for the model.
QStringList frequencySteps(Model model);   // "5.0" ... "100.0" with the model's extras
QStringList channelSteps(Model model);     // the step field's list
QStringList delayEntries();                // "None", "1", "2", "4", "Inf.", "-2", "-5", "-10"
QStringList onOffEntries();                // "OFF", "ON"
QStringList toneEntries();                 // 38 tones then 104 DCS codes

// Range of the grid selection: the selected rows of the bank, or the whole bank when only
// one row is selected.
void rangeFromSelection(int bank, int topRow, int bottomRow, int *from, int *to);

// Applies the request; returns the range actually used (ordered and clamped to 1..1100).
void apply(MemoryImage &image, const EasyFillRequest &request, int *usedFrom = nullptr,
           int *usedTo = nullptr);

} // namespace EasyFill

} // namespace korvel
