/*
 * Simulates one scanner model behind a mutex, shared by every caller. The constructor installs the
 * standard modules and clears them to factory state. Each line that SimLine frames out of received
 * bytes goes to handleLine, which numbers it, records it in the transcript and moves the clock
 * forward. It then sends either a fault rule's substitute or respond()'s answer back through
 * SimLine, which times the reply for takeDue. respond() answers identification, keys and the
 * display itself, and offers every other command to the modules in the order they were added. The
 * state accessors, image conversion and clearing each take the same recursive mutex, because
 * module code run under the lock can call back into them.
 */
#include "scannersimulator.h"

#include <QRegularExpression>

#include <algorithm>

namespace korvel {

namespace {

// Gives the firmware text that "VR" reports for each model; a model value outside the switch gets
// the BC250D text.
const QByteArray &versionText(Model m)
{
    static const QByteArray v250 = QByteArrayLiteral("1.03");
    static const QByteArray v296 = QByteArrayLiteral("1.05");
    static const QByteArray v785 = QByteArrayLiteral("1.02");
    static const QByteArray v796 = QByteArrayLiteral("1.04");
    static const QByteArray v3300 = QByteArrayLiteral("1.07");
    switch (m) {
    case Model::BC250D:
        return v250;
    case Model::BC296D:
        return v296;
    case Model::BC785D:
        return v785;
    case Model::BC796D:
        return v796;
    case Model::UBC3300:
        return v3300;
    }
    return v250;
}

} // namespace

ScannerSimulator::ScannerSimulator(Model model)
    : m_model(model), m_created(SimClock::now()), m_line(model)
{
    // m_now is declared before m_created, so it is set here, not in the initialiser list.
    m_now = m_created;
    // The modules must exist before clearMemory, which resets only what is in m_modules.
    installStandardModules();
    clearMemory();
}

ScannerSimulator::~ScannerSimulator() = default;

// A module is cleared as it is added, so it starts in factory state, and it is appended last, so
// it is asked after every earlier module.
void ScannerSimulator::addModule(std::unique_ptr<SimModule> module)
{
    std::lock_guard lock(m_mutex);
    module->clear();
    m_modules.push_back(std::move(module));
}

// The first module that returns true decides the display. One that fills in part of d and returns
// false still leaves those lines in d for later modules. When none claims it, a fresh blank
// display is returned, so partial writes are dropped.
SimDisplay ScannerSimulator::display() const
{
    std::lock_guard lock(m_mutex);
    SimDisplay d;
    for (const auto &m : m_modules)
        if (m->display(*this, d))
            return d;
    return SimDisplay();
}

// i is zero-based, so i = 2 produces the "LCD3 [" line.
QByteArray ScannerSimulator::lcdLine(const SimDisplay &d, int i)
{
    return "LCD" + QByteArray::number(i + 1) + " [" + d.text[i] + "][" + d.attributes[i] + ']';
}

SimTime ScannerSimulator::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

qint64 ScannerSimulator::elapsedMs() const
{
    std::lock_guard lock(m_mutex);
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_now - m_created).count();
}

// The clock only moves forward: a time earlier than the current one is ignored.
void ScannerSimulator::advanceTo(SimTime now)
{
    std::lock_guard lock(m_mutex);
    if (now > m_now)
        m_now = now;
}

Model ScannerSimulator::model() const
{
    return m_model;
}

int ScannerSimulator::family() const
{
    return ModelFlags::fromModel(m_model).family();
}

// ------------------------------------------------------------------------------------ line

int ScannerSimulator::lineOpened(int baud, std::optional<SimTime> now)
{
    std::lock_guard lock(m_mutex);
    return m_line.opened(baud, now);
}

void ScannerSimulator::lineClosed(int session, std::optional<SimTime> now)
{
    std::lock_guard lock(m_mutex);
    m_line.closed(session, now);
}

int ScannerSimulator::lineBaud() const
{
    std::lock_guard lock(m_mutex);
    return m_line.baud();
}

void ScannerSimulator::setScannerBaud(int baud)
{
    std::lock_guard lock(m_mutex);
    m_line.setScannerBaud(baud);
}

bool ScannerSimulator::speedSupported(int baud) const
{
    return m_line.speedSupported(baud);
}

void ScannerSimulator::receive(const QByteArray &bytes, SimTime now)
{
    std::lock_guard lock(m_mutex);
    for (const SimLine::Arrival &a : m_line.receive(bytes, now))
        handleLine(a.command, a.time);
}

QByteArray ScannerSimulator::takeDue(SimTime now)
{
    std::lock_guard lock(m_mutex);
    return m_line.takeDue(now);
}

// nextDue takes the lock itself, so this needs none of its own.
bool ScannerSimulator::hasDue(SimTime now) const
{
    const auto next = nextDue();
    return next && *next <= now;
}

std::optional<SimTime> ScannerSimulator::nextDue() const
{
    std::lock_guard lock(m_mutex);
    return m_line.nextDue();
}

void ScannerSimulator::setPacing(bool on)
{
    std::lock_guard lock(m_mutex);
    m_line.setPacing(on);
}

bool ScannerSimulator::pacing() const
{
    std::lock_guard lock(m_mutex);
    return m_line.pacing();
}

void ScannerSimulator::setTurnaroundMs(int ms)
{
    std::lock_guard lock(m_mutex);
    m_line.setTurnaroundMs(ms);
}

// ------------------------------------------------------------------------------ misbehaviour

void ScannerSimulator::addFault(const FaultRule &rule)
{
    std::lock_guard lock(m_mutex);
    m_line.addFault(rule);
}

void ScannerSimulator::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_line.clearFaults();
}

// Negative counts are raised to 0, meaning silent from the first command on.
void ScannerSimulator::setSilentAfter(int n)
{
    std::lock_guard lock(m_mutex);
    m_line.setSilentAfter(std::max(0, n));
}

// Replies to commands numbered above the count so far stop, so the next command onward gets no
// reply. For example, after 5 commands the 6th is the first unanswered.
void ScannerSimulator::goSilent()
{
    std::lock_guard lock(m_mutex);
    m_line.setSilentAfter(m_commandCount);
}

// -1 goes straight to the line, past the clamp in setSilentAfter, and turns silence off.
void ScannerSimulator::speakAgain()
{
    std::lock_guard lock(m_mutex);
    m_line.setSilentAfter(-1);
}

// -------------------------------------------------------------------------------- transcript

QVector<TranscriptEntry> ScannerSimulator::transcript() const
{
    std::lock_guard lock(m_mutex);
    return m_transcript;
}

QVector<QByteArray> ScannerSimulator::commands() const
{
    std::lock_guard lock(m_mutex);
    QVector<QByteArray> out;
    out.reserve(m_transcript.size());
    for (const TranscriptEntry &e : m_transcript)
        out.append(e.command);
    return out;
}

void ScannerSimulator::clearTranscript()
{
    std::lock_guard lock(m_mutex);
    m_transcript.clear();
}

int ScannerSimulator::commandCount() const
{
    std::lock_guard lock(m_mutex);
    return m_commandCount;
}

// ----------------------------------------------------------------------------- the replies

void ScannerSimulator::handleLine(const QByteArray &line, SimTime now)
{
    // The count rises before the fault rules are consulted, so rules and silence see 1-based
    // numbers that match the transcript. It also rises for commands that are then dropped.
    const int number = ++m_commandCount;
    TranscriptEntry e;
    e.number = number;
    e.time = now;
    e.elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_created).count();
    e.command = line;
    m_transcript.append(e);
    if (now > m_now)
        m_now = now;
    // A refused or forgotten command is answered without being carried out.
    const std::optional<QByteArray> instead = m_line.overruled(number, line);
    // Without a substitute, respond() runs and may change module state. With one, the command has
    // no effect beyond the transcript.
    m_line.send(instead ? *instead : respond(line), number, line, now);
}

// Runs under the lock taken in receive; display() and module callbacks lock again, which the
// recursive mutex allows.
QByteArray ScannerSimulator::respond(const QByteArray &cmd)
{
    // ---- identification and wake-up
    if (cmd == "SI")
        return "SI " + modelName(m_model).toLatin1();
    if (cmd == "VR")
        return "VR " + versionText(m_model);
    if (cmd == "IDF" || cmd == "CDF" || cmd == "QUF")
        return SimOk;
    if (cmd.startsWith("KEY")) {
        static const QRegularExpression key(QStringLiteral("^KEY(\\d\\d)$"));
        static const QRegularExpression held(QStringLiteral("^KEY(05|06|07|08|09|12|13|14)H$"));
        // KEY followed by exactly two digits up to 16 (KEY00..KEY16), a listed held key with H, or
        // KEY02 with a blank and 0..10. For example, "KEY17" and "KEY2" both get ERR.
        static const QRegularExpression digit(QStringLiteral("^KEY02 (\\d|10)$"));
        const QString s = QString::fromLatin1(cmd);
        const auto m = key.match(s);
        if ((m.hasMatch() && m.captured(1).toInt() <= 16) || held.match(s).hasMatch() ||
            digit.match(s).hasMatch()) {
            // Every module is shown the key, not just the first, so several can track the same key
            // presses.
            for (const auto &module : m_modules)
                module->key(*this, cmd);
            return SimOk;
        }
        return SimErr;
    }
    // "LCD5" and longer LCD forms fail this test and fall through to the modules, which normally
    // leave them unanswered.
    if (cmd == "LCD" || (cmd.size() == 4 && cmd.startsWith("LCD") && cmd[3] >= '1' && cmd[3] <= '4')) {
        const SimDisplay d = display();
        if (cmd.size() == 4)
            return lcdLine(d, cmd[3] - '1');
        QByteArray r;
        for (int i = 0; i < 4; ++i)
            r += (i ? " " : "") + lcdLine(d, i);
        return r;
    }

    // ---- everything else: the channel memory first, then the other modules
    for (const auto &module : m_modules)
        if (std::optional<QByteArray> reply = module->respond(*this, cmd))
            return *reply;
    return SimErr;
}

// ------------------------------------------------------------------------------------ state

SimChannel ScannerSimulator::channel(int n) const
{
    std::lock_guard lock(m_mutex);
    return m_memory.channels.at(n - 1);
}

void ScannerSimulator::setChannel(int n, const SimChannel &c)
{
    std::lock_guard lock(m_mutex);
    m_memory.channels.at(n - 1) = c;
}

int ScannerSimulator::selectedChannel() const
{
    std::lock_guard lock(m_mutex);
    return m_memory.selected;
}

// Numbers outside 1..1000 are ignored, leaving the selection unchanged.
void ScannerSimulator::selectChannel(int n)
{
    std::lock_guard lock(m_mutex);
    if (n >= 1 && n <= 1000)
        m_memory.selected = n;
}

QByteArray ScannerSimulator::bankName(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_memory.bankNames.at(bank);
}

void ScannerSimulator::setBankName(int bank, const QByteArray &name)
{
    std::lock_guard lock(m_mutex);
    // Names are cut to their first 16 bytes.
    m_memory.bankNames.at(bank) = name.left(16);
}

int ScannerSimulator::trunkType(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_memory.trunkTypes.at(bank);
}

void ScannerSimulator::setTrunkType(int bank, int code)
{
    std::lock_guard lock(m_mutex);
    // Out-of-range codes are clamped rather than refused, so 12 is stored as 9 and -1 as 0.
    m_memory.trunkTypes.at(bank) = std::clamp(code, 0, 9);
}

SimBandPlan ScannerSimulator::bandPlan(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_memory.bandPlans.at(bank);
}

SimBandPlan ScannerSimulator::bandPlan(int bank, int block) const
{
    std::lock_guard lock(m_mutex);
    return m_memory.bandBlocks.at(bank).at(block - 1);
}

void ScannerSimulator::setBandPlan(int bank, int block, const SimBandPlan &plan)
{
    std::lock_guard lock(m_mutex);
    // The copy is stamped with the block it was stored under, whatever block the caller's plan
    // carried.
    SimBandPlan p = plan;
    p.block = block;
    m_memory.bandBlocks.at(bank).at(block - 1) = p;
}

int ScannerSimulator::priorityChannel(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_memory.priority.at(bank);
}

void ScannerSimulator::setPriorityChannel(int bank, int channel)
{
    std::lock_guard lock(m_mutex);
    // Only a channel inside the bank's own hundred is taken: for bank 2 that is 201..300. Anything
    // else is ignored.
    if (channel >= bank * 100 + 1 && channel <= bank * 100 + 100)
        m_memory.priority.at(bank) = channel;
}

bool ScannerSimulator::scanBank(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_memory.scanBanks.at(bank);
}

void ScannerSimulator::setScanBank(int bank, bool on)
{
    std::lock_guard lock(m_mutex);
    m_memory.scanBanks.at(bank) = on;
}

bool ScannerSimulator::searchBank(int bank) const
{
    std::lock_guard lock(m_mutex);
    return m_memory.searchBanks.at(bank);
}

void ScannerSimulator::setSearchBank(int bank, bool on)
{
    std::lock_guard lock(m_mutex);
    m_memory.searchBanks.at(bank) = on;
}

int ScannerSimulator::selectedTrunkBank() const
{
    std::lock_guard lock(m_mutex);
    return m_memory.trunkBank;
}

void ScannerSimulator::clearMemory()
{
    std::lock_guard lock(m_mutex);
    // The channel memory is the first module's to clear.
    for (const auto &m : m_modules)
        m->clear();
}

// ------------------------------------------------------------------------ memory image view

void ScannerSimulator::toImage(MemoryImage &image) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &m : m_modules)
        m->toImage(image);
}

void ScannerSimulator::fromImage(const MemoryImage &image)
{
    std::lock_guard lock(m_mutex);
    for (const auto &m : m_modules)
        m->fromImage(image);
}

} // namespace korvel
