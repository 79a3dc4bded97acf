#pragma once
// ScannerSimulator: one scanner of a chosen model, as far as the program talks to it over the
// remote-control line. Bytes go in, bytes come out; nothing here knows about ports or threads
// beyond a mutex that makes one instance safe to share between threads.
//
// Framing
// -------
// A command is the text up to a CR. LF characters in front of a command (the LF of the
// program's CR LF) are skipped, so both "CR LF" and bare "CR" terminators work. An empty line
// gets no reply and is not recorded. Every reply ends with CR (unless a fault says otherwise).
// Commands are case-sensitive and must match their form exactly; anything else gets "ERR".
//
// Notation below: nnn = channel 001..999, channel 1000 written "000"; b = bank letter A..J;
// f8 = frequency as 8 digits without the point (0162.5500 -> 01625500); x = "N" (on) or
// "F" (off). Write commands act on the selected channel (last "MA" or "PM") unless they name
// one. A write that is accepted answers "OK".
//
// Wire formats (command -> reply):
//
//   SI                   -> "SI " + model name ("SI BC785D", "SI UBC3300")
//   VR                   -> "VR " + firmware version ("VR 1.07")
//   IDF, CDF, QUF        -> "OK"
//   KEY00 .. KEY16       -> "OK"  (keys are acknowledged only)
//   KEY05H KEY06H KEY07H KEY08H KEY09H KEY12H KEY13H KEY14H -> "OK"
//   KEY02 d   (d 0..10)  -> "OK"
//
//   MAnnn                -> record line of channel nnn, which becomes the selected channel:
//                             "C" + nnn + " F" + f8 + " T"x + " D"x + " L"x + " A"x + " R"x + " N"x
//                           e.g. "C012 F01625500 TF DN LF AF RN NF", channel 1000 "C000 F...".
//                           T and N: trunk flag (both carry it, so whichever marker a reader
//                           takes last gives the same value). D: delay on (delay code not 0).
//                           L: lock-out. A: attenuator. R: the flag written by ARN/ARF (the
//                           record output on the BC785D family, the auxiliary flag on the
//                           BC250D family). An empty channel reads " F00000000".
//   PMnnn f8 / PMnnnTf8  -> writes frequency and trunk flag ("T" = trunk on, " " = off) and
//                           selects the channel; replies with the channel's record line as
//                           "MA" does. f8 "00000000" clears the channel (every field back to
//                           its default). A frequency outside 25.0000 .. 1300.0000 MHz: "ERR",
//                           the channel unchanged and the selection left where it was (the
//                           following field writes land on the channel selected before).
//   RM                   -> "RM FM" | "RM WFM" | "RM AM" | "RM NFM"
//   RM FM|WFM|AM|NFM     -> "OK"
//   DL                   -> "DLF" | "DLN+1" | "DLN+2" | "DLN+4" | "DLN+-" | "DLN-2" |
//                           "DLN-5" | "DLN-10"  (delay codes 0..7 of the BC785D family; the
//                           code's two characters right after "DLN").
//                           The BC250D family only knows off and on: "DLF" | "DLN+2".
//   DLF, DLN +1 .. DLN -10 -> "OK". The BC250D family takes every DLN form, and a bare
//                           "DLN", as "on" (code 2).
//   BA C nnn             -> "BAN C nnn" | "BAF C nnn"   (beep alert of channel nnn)
//   BAN C nnn, BAF C nnn -> "OK"
//   ST                   -> "ST 5K" | "ST 7.5K" | "ST 10K" | "ST 12.5K" | "ST 25K" | "ST 50K" |
//                           "ST 100K" | "ST AUTO" | "ST 6.25K" | "ST 20K"  (step codes 0..9)
//   ST <one of those>    -> "OK"; steps the model lacks get "ERR" (6.25K only on BC296D,
//                           BC796D and UBC3300; 20K only on UBC3300)
//   TA C nnn             -> "TA C nnn " + tag  (the blank after nnn is always there)
//   TA C nnn <tag>       -> "OK"; the tag is everything after the blank, cut to 16 characters
//   CS                   -> "CS" + code: three digits for 0..142 ("CS012"), and for the
//                           lock-out values 150..291 the value - 149 in three digits + "L"
//                           ("CS001L" for 150)
//   CSddd, CSdddL        -> "OK" (ddd 000..142; with L 001..142)
//   LON/LOF, ATN/ATF, ARN/ARF -> "OK"  (lock-out, attenuator, R flag of the selected channel)
//
//   TA B b               -> "TA B b " + bank name (at most 16 characters; may be empty)
//   TA B b <name>        -> "OK" (cut to 16 characters)
//   TB b                 -> "TB b " + trunk type text: "" (conventional, code 0), "E2-800" (1),
//                           "TYPE I" (2), "E2-900" (3), "E2-UHF" (4), "E2-VHF" (5),
//                           "EDCS WIDE" (6), "EDCS NARROW" (7), "LTR" (8), "EDCS SPLIT" (9)
//   TR b d               -> "OK"; digit d selects the type: "0" conventional, "2" E2-800,
//                           "1" TYPE I, "3" E2-900, "6" EDCS WIDE, "7" EDCS NARROW,
//                           "9" LTR, "8" EDCS SPLIT
//   TR b 4 f8 ssss ooo k -> "OK"; user band plan E2-UHF ("5" instead of "4": E2-VHF) with base
//                           f8, step ssss, offset ooo and block k 1..3 (each block kept)
//   PC b                 -> "PC b" + three digits: the bank's priority channel as an absolute
//                           channel number, 1000 as "000" ("PC A005", "PC J000")
//   PC b<n>              -> "OK" when n (any number of digits, 1000 also as "000") is a channel
//                           of bank b; otherwise "ERR"
//   SB / CB              -> "SB " / "CB " + letters of the banks marked for scanning / searching
//   SB <letters>, CB <letters> -> "OK"  (the listed banks on, the others off)
//   TBN b, TBNb          -> "OK" (selects the trunk bank)
//
//   LCD                  -> the four display lines, each "LCDn [" + 16 text characters + "][" +
//                           16 attribute characters + "]", joined by one blank:
//                           "LCD1 [...][...] LCD2 [...][...] LCD3 [...][...] LCD4 [...][...]"
//   LCD1 .. LCD4         -> that one line alone, "LCDn [" + text + "][" + attributes + "]"
//                           The display comes from the first module that shows something
//                           (simmodule.h); without one the lines are blank.
//
// Everything else is offered to the modules (simmodule.h) in order; a command no module
// answers gets "ERR".
//
// Timing
// ------
// Every call takes the current time. A reply becomes available at the time its command's CR
// arrived, plus the turnaround, plus any fault delay; with pacing on, its bytes leave one by one
// at 10 bits per byte at the line speed, and replies never overtake each other. Pacing applies to
// the commands as well: the CR of a command written at t arrives after all its bytes have
// crossed the line. takeDue()
// returns what has arrived by a given time and nextDue() tells when the next byte comes, so a
// door can wait exactly as long as a real line would without running a thread.
//
// Line speed: the door reports the speed it opened the line with. A speed the model does not
// support (38400 and 57600 exist only on the BC296D and BC796D), or one that differs from a
// fixed scanner speed set with setScannerBaud(), makes the scanner deaf: it neither answers nor
// records what it gets, as a real scanner does with garbled framing.

#include "core/values.h"
#include "simmodule.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvel {

class MemoryImage;

using SimClock = std::chrono::steady_clock;
using SimTime = SimClock::time_point;

// One memory channel as the scanner keeps it.
struct SimChannel
{
    qint64 frequency = 0; // in units of 100 Hz (MHz * 10000); 0 = empty
    bool trunk = false;
    bool rFlag = false; // ARN/ARF
    int delay = 0;      // 0..7 (BC250D family: 0 or 2)
    bool lockout = false;
    bool attenuator = false;
    bool beep = false;
    int mode = 0;   // 0 FM, 1 WFM, 2 AM, 3 NFM
    int step = 7;   // 0..9, 7 = AUTO
    QByteArray tag; // at most 16 characters
    int plDpl = 0;  // 0..142, 150..291

    bool operator==(const SimChannel &) const = default;
};

// Parameters of a user band plan trunk type (TR b 4/5 ...).
struct SimBandPlan
{
    QByteArray base;   // 8 digits
    QByteArray step;   // 4 digits
    QByteArray offset; // 3 digits
    int block = 1;
    bool operator==(const SimBandPlan &) const = default;
};

// How one reply goes wrong. A rule applies to the reply of a command when the command number
// equals `nth` (1-based over every command received, 0 = any) and the command starts with
// `match` (empty = any); it is used up after `times` replies (-1 = forever). Refuse and
// Forget act before the command is carried out, the others on its reply.
struct FaultRule
{
    enum Kind {
        Drop,      // no reply at all
        Delay,     // reply comes delayMs later
        Split,     // reply comes in `pieces` pieces with delayMs pauses between them
        Garble,    // every character but the final CR is replaced by noise
        NoFinalCr, // reply without its final CR
        Refuse,    // "ERR", and the command is not carried out
        Forget,    // "OK", and the command is not carried out
    };
    Kind kind = Drop;
    int nth = 0;
    QByteArray match;
    int times = -1;
    int delayMs = 0;
    int pieces = 2;
};

struct TranscriptEntry
{
    int number = 0;       // 1-based command number
    qint64 elapsedMs = 0; // since the simulator was created
    SimTime time;
    QByteArray command; // without CR / LF
};

class ScannerSimulator
{
public:
    explicit ScannerSimulator(Model model);
    ~ScannerSimulator();
    ScannerSimulator(const ScannerSimulator &) = delete;
    ScannerSimulator &operator=(const ScannerSimulator &) = delete;

    Model model() const;
    int family() const;

    // ---- the line
    // A door opened the line at this speed; input and output in flight are discarded.
    // Returns a session number that the door passes back when it closes. A door that says when
    // (`now`) keeps the replies the scanner has not started to send yet, as long as the speed
    // stays: the scanner knows nothing of the port being closed and opened again, so a late
    // reply still comes after the reopening.
    int lineOpened(int baud, std::optional<SimTime> now = std::nullopt);
    void lineClosed(int session, std::optional<SimTime> now = std::nullopt);
    int lineBaud() const;
    // 0 (default) = the scanner follows any speed its model supports.
    void setScannerBaud(int baud);
    bool speedSupported(int baud) const;

    // Bytes that arrived at `now`.
    void receive(const QByteArray &bytes, SimTime now);
    // Every reply byte that has arrived by `now` (removed from the line).
    QByteArray takeDue(SimTime now);
    bool hasDue(SimTime now) const;
    // When the next reply byte arrives, if any is on its way.
    std::optional<SimTime> nextDue() const;

    void setPacing(bool on); // 10 bits per byte at the line speed
    bool pacing() const;
    void setTurnaroundMs(int ms); // time between a command's CR and its reply

    // ---- misbehaviour
    void addFault(const FaultRule &rule);
    void clearFaults();
    // Replies to commands numbered above n are not sent (0 = from the first command on).
    void setSilentAfter(int n);
    void goSilent(); // silent from the next command on
    void speakAgain();

    // ---- transcript
    QVector<TranscriptEntry> transcript() const;
    QVector<QByteArray> commands() const; // just the command texts, in order
    void clearTranscript();
    int commandCount() const; // commands received so far (not reset by clearTranscript)

    // ---- state
    SimChannel channel(int n) const; // n 1..1000
    void setChannel(int n, const SimChannel &c);
    int selectedChannel() const;
    // Makes channel n (1..1000) the selected one, as "MA" does, without a reply (a module
    // whose scanner stops on a channel).
    void selectChannel(int n);
    QByteArray bankName(int bank) const; // bank 0..9
    void setBankName(int bank, const QByteArray &name);
    int trunkType(int bank) const; // code 0..9
    void setTrunkType(int bank, int code);
    SimBandPlan bandPlan(int bank) const; // the block written last
    // Each of the three blocks (1..3) of a bank's user band plan.
    SimBandPlan bandPlan(int bank, int block) const;
    void setBandPlan(int bank, int block, const SimBandPlan &plan);
    int priorityChannel(int bank) const; // absolute channel number
    void setPriorityChannel(int bank, int channel);
    bool scanBank(int bank) const;
    void setScanBank(int bank, bool on);
    bool searchBank(int bank) const;
    void setSearchBank(int bank, bool on);
    int selectedTrunkBank() const; // -1 = none selected yet
    void clearMemory();            // factory state (the modules' too)

    // ---- modules (simmodule.h)
    void addModule(std::unique_ptr<SimModule> module);
    // The first module of type T, or null.
    template<class T>
    T *module() const
    {
        std::lock_guard lock(m_mutex);
        for (const auto &m : m_modules)
            if (auto *t = dynamic_cast<T *>(m.get()))
                return t;
        return nullptr;
    }
    // The display as the "LCD" replies show it now.
    SimDisplay display() const;
    // The time of the command being handled (or of the last one), and the time since the
    // simulator was created: modules with a timeline use them.
    SimTime now() const;
    qint64 elapsedMs() const;
    SimTime created() const { return m_created; }
    // Sets the time the modules see when no command is being handled (a tool's clock).
    void advanceTo(SimTime now);

    // The memory as the program's image holds it: channels of banks 0..9, bank names as
    // bank tags, trunk types, priority channels, scan and search banks. fromImage() reads the
    // same parts; values the scanner cannot hold are brought into its range.
    void toImage(MemoryImage &image) const;
    void fromImage(const MemoryImage &image);

    // Texts shared with the tests and the tools.
    static QByteArray trunkTypeText(int code);
    static QByteArray stepReplyText(int code);  // "5K" .. "20K", "AUTO"
    static QByteArray delayReplyText(int code); // "F", "N +1" .. "N -10"

private:
    struct Segment
    {
        QByteArray bytes;
        SimTime start;
        std::chrono::nanoseconds perByte{0};
        int taken = 0;
        SimTime dueOf(int index) const { return start + perByte * (index + 1); }
    };

    void installStandardModules(); // simmodules.cpp
    static QByteArray lcdLine(const SimDisplay &d, int i);
    void handleLine(const QByteArray &line, SimTime now);
    QByteArray respond(const QByteArray &cmd);
    QByteArray recordLine(int n) const;
    QByteArray respondChannelWrite(const QByteArray &cmd);
    void queueReply(QByteArray reply, int number, const QByteArray &cmd, SimTime now);
    void enqueue(const QByteArray &bytes, SimTime ready);
    void dropOutput(std::optional<SimTime> now); // all, or what has started by now
    bool lineUsable() const;
    SimChannel &sel();
    std::chrono::nanoseconds byteTime() const;

    mutable std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<SimModule>> m_modules;
    SimTime m_now;
    Model m_model;
    SimTime m_created;

    std::array<SimChannel, 1000> m_channels;
    std::array<QByteArray, 10> m_bankNames;
    std::array<int, 10> m_trunkTypes{};
    std::array<SimBandPlan, 10> m_bandPlans;
    std::array<std::array<SimBandPlan, 3>, 10> m_bandBlocks;
    std::array<int, 10> m_priority{};
    std::array<bool, 10> m_scanBanks{};
    std::array<bool, 10> m_searchBanks{};
    int m_selected = 1;
    int m_trunkBank = -1;

    int m_session = 0;
    int m_lineBaud = 0;
    int m_scannerBaud = 0;
    QByteArray m_input;
    std::deque<Segment> m_output;
    SimTime m_lineFreeAt;  // when the last reply byte queued leaves
    SimTime m_inputFreeAt; // when the last command byte received has arrived
    bool m_pacing = false;
    int m_turnaroundMs = 0;

    QVector<FaultRule> m_faults;
    int m_silentAfter = -1;
    int m_commandCount = 0;
    QVector<TranscriptEntry> m_transcript;
};

} // namespace korvel
