#pragma once
// ScannerSimulator: one scanner of a chosen model, as far as the program talks to it over the
// remote-control line. Bytes go in, bytes come out; nothing here knows about ports or threads
// beyond a mutex that makes one instance safe to share between threads.
//
// The simulator is put together from parts, each in its own file:
//   simline.h      the line: framing, timing and pacing, line speed, the fault rules
//   simchannels.h  the channel memory and bank settings, and their commands
//   simimage.h     that memory as the program's memory image holds it (MEM load and dump)
//   simmodule.h    the interface of the modules; simmodules.cpp installs the standard set:
//                  channels, search banks, system options, trunking, the live panel
// This class keeps the state they share (the memory, the clock, the transcript), numbers and
// records every command and hands it to the modules.
//
// Commands are case-sensitive and must match their form exactly; anything else gets "ERR".
// Wire formats answered here (command -> reply):
//
//   SI                   -> "SI " + model name ("SI BC785D", "SI UBC3300")
//   VR                   -> "VR " + firmware version ("VR 1.07")
//   IDF, CDF, QUF        -> "OK"
//   KEY00 .. KEY16       -> "OK"  (keys are acknowledged here; every module sees each key)
//   KEY05H KEY06H KEY07H KEY08H KEY09H KEY12H KEY13H KEY14H -> "OK"
//   KEY02 d   (d 0..10)  -> "OK"
//
//   LCD                  -> the four display lines, each "LCDn [" + 16 text characters + "][" +
//                           16 attribute characters + "]", joined by one blank:
//                           "LCD1 [...][...] LCD2 [...][...] LCD3 [...][...] LCD4 [...][...]"
//   LCD1 .. LCD4         -> that one line alone, "LCDn [" + text + "][" + attributes + "]"
//                           The display comes from the first module that shows something
//                           (simmodule.h); without one the lines are blank.
//
// Everything else is offered to the modules (simmodule.h) in order, the channel memory's
// first (simchannels.h); a command no module answers gets "ERR".
//
// Usage:
//
//   ScannerSimulator sim(Model::BC785D);
//   sim.addFault({FaultRule::Drop, 2});          // the second reply goes missing
//   sim.receive("SI\r\n", now);
//   QByteArray reply = sim.takeDue(now);          // "SI BC785D\r"
//   sim.commands();                               // {"SI"}

#include "core/values.h"
#include "simchannels.h"
#include "simline.h"
#include "simmodule.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvel {

class MemoryImage;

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

    // The memory as the program's image holds it: every module's share, the channel memory's
    // first (simimage.h: channels of banks 0..9, bank names as bank tags, trunk types,
    // priority channels, scan and search banks). fromImage() reads the same parts; values the
    // scanner cannot hold are brought into its range.
    void toImage(MemoryImage &image) const;
    void fromImage(const MemoryImage &image);

private:
    void installStandardModules(); // simmodules.cpp
    static QByteArray lcdLine(const SimDisplay &d, int i);
    void handleLine(const QByteArray &line, SimTime now);
    QByteArray respond(const QByteArray &cmd);

    mutable std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<SimModule>> m_modules;
    SimTime m_now;
    Model m_model;
    SimTime m_created;

    SimMemory m_memory;
    SimLine m_line;

    int m_commandCount = 0;
    QVector<TranscriptEntry> m_transcript;
};

} // namespace korvel
