#pragma once
// What the virtual control panel knows about the running scanner: the decoded display lines
// and every status field the poll replies give. The poller owns one; the window, the
// activity log and the monitor of korvel-cli read it.

#include "core/values.h"

#include <QString>

#include <array>
#include <initializer_list>

namespace korvel {

// One display line: 16 text characters (line 1 may grow to 18 with " L/O") and 16 attribute
// characters: "#" blinking, " " normal; sixteen "*" make the whole line inverse.
struct DisplayLine
{
    QString text;
    QString attributes;
    bool inverse() const { return attributes == QString(16, QLatin1Char('*')); }
    bool blinking(int i) const { return !inverse() && i < attributes.size() && attributes[i] == QLatin1Char('#'); }
    bool operator==(const DisplayLine &) const = default;
};

// The three model classes of the panel.
struct PanelModel
{
    Model model = Model::BC785D;
    int family() const { return ModelFlags::fromModel(model).family(); }
    bool class296() const { return model == Model::BC296D || model == Model::BC796D || model == Model::UBC3300; }
    bool ubc3300() const { return model == Model::UBC3300; }
};

struct PanelState
{
    // The sequencer (the poller keeps these up to date).
    int pollStep = 0;
    bool awaitingReply = false;
    int retryCount = 0;
    bool fastPoll = false;
    QByteArray replyBuffer;

    std::array<DisplayLine, 4> lines;
    QString modeCode;       // "00".."21" or "Menu"
    QString frequency;      // "0155.0150"
    QString channel;        // 4 characters of line 1
    QString step;           // "12.5"
    QString modulation;     // "WFM", "FM", "AM", "NFM"
    int signal = 0;         // 0..255
    bool busy = false;
    bool attenuator = false;
    bool mute = false;
    bool lockout = false;
    QString talkGroupId;
    QString idListLocation;
    QString idTag;
    bool idShown = false;
    bool idValid = false;
    int trunkBankNumber = 0; // 0..10
    int currentBank = 0;     // 1..10
    int subtoneKind = 0;     // 0 none, 1 subtone, 2 DCS, 3 searching subtone
    QString subtoneText;
    QString trunkTypeText;  // "Motorola", "Edacs", "LTR" or empty
    QString hitKind;        // "VFO", "SCAN", "TRUNK", "CONV", "SRC"
    QString statusText;
    bool systemOptionHelp = false; // line 1 shows the system option menu
    std::array<bool, 10> scanBanks{};
    std::array<bool, 10> searchBanks{};
    std::array<bool, 10> scanLists{};

    PanelModel model;

    // The 8-segment signal bar: segment i (0..7) shows when the signal is at least 31.875 * i.
    int signalSegments() const;
};

// True when the two-digit mode code ("00".."21") is one of the modes; never for "Menu".
inline bool modeIn(const QString &modeCode, std::initializer_list<int> modes)
{
    bool ok = false;
    const int m = modeCode.toInt(&ok);
    if (!ok)
        return false;
    for (int x : modes)
        if (x == m)
            return true;
    return false;
}

} // namespace korvel
