#pragma once
// The live side of the simulated scanner: what it is doing (scanning, holding a channel,
// searching, in a menu, scanning trunk IDs, tuned to a direct frequency), the four display
// lines it shows for that, the status queries of the control panel, the keys that change the
// mode, and an activity timeline of transmissions on the air (simactivity.h: the transmissions
// and the activity file's line format).
//
// Wire formats (command -> reply), all answered here unless an earlier module answers them:
//
//   MD          -> "MD" + two-digit mode: "MD00" scan, "MD01" manual (hold on a channel),
//                  "MD02" limit search, "MD03" limit search hold, "MD04" service search,
//                  "MD05" service search hold, "MD09" direct frequency (VFO), "MD10" trunk ID
//                  search (Motorola), "MD14" (EDACS), "MD18" (LTR), "MD12" trunk ID scan
//                  (Motorola), "MD16" (EDACS), "MD20" (LTR), one more while held; "MD22" while
//                  a menu is open
//   SQ          -> "SQ+" squelch open (a transmission is received), "SQ-" closed
//   SG          -> "SG" + three digits, the signal 000..255
//   AT          -> "ATN" / "ATF": the attenuator of the channel on the display
//   IS          -> "IS " + letters A..J of the active scan lists
//   IS <letters>-> "OK" (the listed lists on, the others off)
//   TB          -> "TB " + the letter of the bank on the display ("TB A"), "TB -" without one
//   RF + f8     -> "OK": tunes to the frequency (direct frequency mode, after "MA999");
//                  a frequency outside 25..1300 MHz gets "ERR"
//   "ST", "RM", "SB" and "CB" are the channel memory's (simchannels.h): while the scanner
//   stops on a channel, that channel becomes the selected one, so "ST" and "RM" give its step
//   and modulation.
//
// Display lines (16 characters each; attributes " " normal, "#" blinking):
//   scanning        "SCAN  BANK      " / "   SCANNING     " / "Bank  1234567890" with the
//                   digit of the bank being scanned blinking (columns 7..16 = banks 1..10,
//                   inactive banks "-") / ""
//   on a channel    "CH BANK" + b + " C" + nnnn + "Lo" when locked out (columns 9..10 the
//                   trunk letter " C" conventional, " M" Motorola, " E" EDACS, " L" LTR,
//                   columns 11..14 the channel 1..1000) / frequency "0155.0150" + " " +
//                   modulation ("NFM", "FM ", "AM ", "WFM", or "ENC" / "P25" as told by the
//                   timeline) / the channel tag, or while a tone is detected
//                   "  CTCSS 100.0   " (attributes "  ##### #####   "), "  DCS   023     "
//                   (attributes "  ###   ###     ") / the bank name
//   trunk ID scan   idle "ID SCAN" (ID search: "ID SEARCH") / "   SCANNING" / "Bank  " and
//                   the trunked banks, the one scanned blinking; on a talk-group that is in the
//                   bank's ID lists " M" + list digit + "-" + slot digit + " " + ID (6
//                   characters, Motorola/EDACS; 8 LTR), list 1..10 as "1".."9", "0", slot
//                   0..9; an ID in no list shows "M ID:" + ID instead (E, L for EDACS, LTR) /
//                   frequency + modulation (or ENC / P25) / the channel tag, or "NEW" on the
//                   296-class models for a talk-group the timeline marks new / the bank name
//   search          searching: "LIMIT SEARCH    " / the frequency swept / "Range 1" with the
//                   digit blinking; stopped: "SRCH  RANGE 1   " / frequency / "Range 1" /
//                   "" (service search: "SERVICE SEARCH" on line 3, line 1 "SRVC ...")
//   direct freq.    "VFO     C      " / frequency + modulation / "" / ""
//   menu            "MENU            " / "Select item     " / "" / "" (a menu module of
//                   another part owns the display while its menu is open)
//
// Keys: KEY01 scan (ID scan in trunk mode), KEY07 hold (manual; leaves a menu), KEY09
// search (ID search in trunk mode; leaves a menu on the BC785D family), KEY10 service search,
// KEY11 menu, KEY13
// trunk ID scan (back to scan from trunk mode), KEY00 resume (skips the transmission the
// scanner stopped on), KEY06 lock out the channel or the search frequency, KEY15/KEY16 (and
// KEY07/KEY08 on the BC785D family in manual mode) up/down one channel. A channel selected
// from outside ("MA", "PM") puts the scanner on hold on that channel.
//
// Timing: everything follows the simulator's clock (ScannerSimulator::now()). A transmission
// from the timeline is on the air from START to START + DURATION seconds after the
// simulator's creation (repeating every loop seconds when the timeline loops). A scanning
// scanner stops on a transmission whose frequency is a channel of an active scan bank (not
// locked out, not in a trunk bank) and resumes after it ends plus the channel's delay.

#include "simactivity.h"
#include "simmodule.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace korvel {

class PanelSimModule : public SimModule
{
public:
    enum class Mode { Scan, Hold, Search, ServiceSearch, Menu, TrunkScan, TrunkSearch, Direct };

    std::optional<QByteArray> respond(ScannerSimulator &sim, const QByteArray &cmd) override;
    void key(ScannerSimulator &sim, const QByteArray &key) override;
    bool display(const ScannerSimulator &sim, SimDisplay &out) const override;
    void clear() override;

    // The timeline; loopS > 0 repeats it every loopS seconds.
    void setActivity(const QVector<SimTransmission> &activity, double loopS = 0);
    Mode mode(const ScannerSimulator &sim) const;
    bool busy(const ScannerSimulator &sim) const;

private:
    struct Stop
    {
        int channel = 0;       // 1..1000; 0 = a search or direct frequency
        qint64 frequency = 0;
        int index = -1;        // transmission index
        double txStart = 0;    // absolute start of this occurrence
        double txEnd = 0;
        double resumeAt = 0;   // end + the channel delay
    };

    // Brings the mode up to the simulator's time (a const view: the state is mutable because
    // time passes while the display and status are read).
    void update(const ScannerSimulator &sim) const;
    double seconds(const ScannerSimulator &sim) const;
    std::optional<Stop> onAir(const ScannerSimulator &sim, qint64 frequency, double t) const;
    std::optional<Stop> findScanStop(const ScannerSimulator &sim, double t, bool trunk) const;
    QVector<int> scanChannels(const ScannerSimulator &sim, bool trunk) const;
    int currentChannel(const ScannerSimulator &sim) const;
    qint64 currentFrequency(const ScannerSimulator &sim) const;
    void setMode(const ScannerSimulator &sim, Mode m) const;
    void holdOn(const ScannerSimulator &sim, int channel) const;
    bool displayMode(const ScannerSimulator &sim, SimDisplay &out) const;
    void select(const ScannerSimulator &sim, int channel) const;
    int signalOf(const Stop &s) const;
    const SimTransmission *transmission(const Stop &s) const;
    void channelDisplay(const ScannerSimulator &sim, int channel, SimDisplay &out) const;
    void trunkDisplay(const ScannerSimulator &sim, SimDisplay &out) const;

    QVector<SimTransmission> m_activity;
    double m_loopS = 0;
    std::array<bool, 10> m_scanLists{};

    mutable Mode m_mode = Mode::Scan;
    mutable Mode m_beforeMenu = Mode::Scan;
    mutable int m_holdChannel = 1;
    mutable qint64 m_direct = 0;
    mutable double m_modeSince = 0;
    mutable std::optional<Stop> m_stop;
    mutable double m_skipUntil = -1;   // RESUME: the stopped transmission is passed over
    mutable qint64 m_skipFrequency = 0;
    mutable QVector<qint64> m_searchLockouts;
    mutable int m_selectedSeen = -1;  // the core's selected channel as last seen
    mutable bool m_held = false;      // HOLD during a search or trunk scan
    QByteArray m_entry;               // keypad digits entered, shown until a key uses them
    mutable qint64 m_heldFrequency = 0;
};

} // namespace korvel
