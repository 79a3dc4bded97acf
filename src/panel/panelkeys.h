#pragma once
// The control panel's keys: which command (or timed sequence of commands) each on-screen key
// sends for the connected model and the scanner's current mode, the key captions, visibility
// and lit state, direct tune, the active bank/list toggles and the preset search start.
// Commands are sent with CR LF (the poll commands use CR alone).

#include "panelstate.h"

#include "search/searchpresets.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace korvel {

// One command of a sequence, sent pauseBeforeMs after the previous one.
struct KeyStep
{
    int pauseBeforeMs = 0;
    QByteArray command; // empty = only a pause
    bool operator==(const KeyStep &) const = default;
};
using KeySequence = QVector<KeyStep>;

enum ModeKey : int {
    KeyScan = 0,
    KeyService = 1,
    KeySearch = 2,
    KeyHold = 3,
    KeyMenu = 4,
    KeyTrunk = 5,
    KeyResume = 6,
    KeyTransfer = 7,
    KeyMute = 8,
    KeyAtt = 9,
    KeyLockOut = 10,
    KeyManual = 11,
};
constexpr int ModeKeyCount = 12;

enum FunctionKey : int {
    FnDown = 0,
    FnPri = 1,
    FnLight = 2,
    FnBusy = 3, // the BUSY indicator's place, not a key
    FnMode = 4,
    FnUp = 5,
    FnClr = 6,
    FnChFreq = 7,
    FnVUp = 8,
    FnVDown = 9,
};
constexpr int FunctionKeyCount = 10;
constexpr int KeypadCount = 12; // "0".."9", "E", "." (or "bank/list")

// The mode keys. HOLD and MANUAL also restart a link the poller gave up on (PanelPoller).
KeySequence modeKeySequence(int key, const PanelState &state, bool rightButton = false);
KeySequence manualSequence(const QString &modeCode, int family);
QByteArray keypadCommand(int key);
KeySequence functionKeySequence(int key, const PanelState &state, bool rightButton = false);
// MODE: the next modulation after the one last decoded ("RM FM" from WFM ...).
QByteArray modulationCommand(const QString &modulation);

// Direct tune: the normalised frequency (four-and-four form) and the commands "MA999" and
// "RF" + eight digits. Only a text that normalises to four digits, a point and four digits
// within the scanners' range (25..1300 MHz without 513..805 and 961..1239) is sent; anything
// else gives no commands (the scanner stays on its channel) and *problem says what was wrong.
QVector<QByteArray> tuneCommands(const QString &text, QString *normalised, QString *problem = nullptr);
// The scanners' tuning range: 25.0000..1300.0000 MHz less the two gaps of the band plan
// (whole MHz 513..805 and 961..1239).
bool inScannerRange(double mhz);

enum class ActiveGroup { ScanBanks, SearchBanks, ScanLists };
// "SB ", "CB " or "IS " followed by the letters of the numbers active after the toggle.
QByteArray toggleCommand(ActiveGroup group, std::array<bool, 10> flags, int number /*1..10*/);

// Programs search bank J with the preset and starts searching (inside pause/resume).
KeySequence presetSearchSequence(const SearchPreset &preset, int pauseMs);
// The pause between its commands: delay3 at 4800 baud, delay2 at 9600, else the command delay.
int presetPauseMs(int baud, int delay1, int delay2, int delay3);

// Captions, visibility and lit state of every key for the model and mode.
struct KeyLayout
{
    std::array<QString, ModeKeyCount> modeCaption;
    std::array<bool, ModeKeyCount> modeVisible{};
    std::array<bool, ModeKeyCount> modeLit{};
    std::array<QString, FunctionKeyCount> functionCaption;
    std::array<bool, FunctionKeyCount> functionVisible{};
    QString keypadPointCaption; // "." or "bank/list"
    bool manualAtTrunkPlace = false;
    bool volumeKnob = false;
    bool recordOutOption = false; // "Use Record Out parameter" (BC785D family)
};
KeyLayout keyLayout(const PanelState &state);

// Skipping encrypted transmissions: line 2 characters 11..13 read "ENC" in a mode whose
// setting is on (mode 10 enc1, 12 enc2, 02 enc3, 00 enc4).
QString encryptionIndicator(const PanelState &state);
bool shouldSkipEncrypted(const PanelState &state, const std::array<int, 4> &enc);

} // namespace korvel
