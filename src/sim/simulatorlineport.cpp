/*
 * Presents a ScannerSimulator as a port. open() starts a session on the simulator. write() and
 * readAll() first advance the simulator to the port clock's current time, then hand it bytes or
 * collect the output that is due. waitForReadyRead() sleeps on that clock until output is due or
 * the timeout passes. Ports share a simulator through the shared pointer; demoScanner() keeps one
 * demo scanner per model, filled by loadDemoMemory(), and names starting with "demo:" select its
 * model.
 */
#include "simulatorlineport.h"

#include "scannersimulator.h"
#include "simpanel.h"

#include <map>
#include <mutex>
#include <thread>

namespace korvel {

SimulatorLinePort::SimulatorLinePort(std::shared_ptr<ScannerSimulator> simulator, QString name)
    : m_sim(std::move(simulator)), m_name(std::move(name))
{
}

SimulatorLinePort::~SimulatorLinePort()
{
    // Ends the simulator session even if the owner never calls close().
    close();
}

bool SimulatorLinePort::open(int baud)
{
    // A null simulator makes open fail; deviceUnavailable() reports the same condition.
    if (!m_sim) {
        m_error = QStringLiteral("No scanner behind %1").arg(m_name);
        return false;
    }
    if (m_open) {
        m_error = QStringLiteral("%1 is already open").arg(m_name);
        return false;
    }
    // Like a serial port, opening works at any speed; a speed the scanner does not use only
    // means that it will not understand us.
    m_session = m_sim->lineOpened(baud, SimClock::now());
    m_open = true;
    m_error.clear();
    return true;
}

void SimulatorLinePort::close()
{
    // Closing a port that is not open does nothing, so repeated closes are harmless.
    if (!m_open)
        return;
    m_sim->lineClosed(m_session, SimClock::now());
    m_open = false;
}

bool SimulatorLinePort::isOpen() const
{
    return m_open;
}

QString SimulatorLinePort::portName() const
{
    return m_name;
}

QString SimulatorLinePort::errorString() const
{
    return m_error;
}

bool SimulatorLinePort::deviceUnavailable() const
{
    return !m_sim;
}

void SimulatorLinePort::write(const QByteArray &bytes)
{
    if (!m_open)
        return;
    // Bytes written to a closed port are dropped. The simulator is advanced to now before
    // receiving, so everything scheduled up to now happens before these bytes arrive.
    const SimTime now = m_clock->now();
    m_sim->advanceTo(now);
    m_sim->receive(bytes, now);
}

QByteArray SimulatorLinePort::readAll()
{
    if (!m_open)
        return QByteArray();
    const SimTime now = m_clock->now();
    m_sim->advanceTo(now);
    // takeDue() returns only output whose time has come.
    return m_sim->takeDue(now);
}

bool SimulatorLinePort::waitForReadyRead(int timeoutMs)
{
    if (!m_open)
        return false;
    // A negative timeout counts as zero, so the loop checks once and returns.
    const SimTime deadline = m_clock->now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        const SimTime now = m_clock->now();
        const auto next = m_sim->nextDue();
        // Ready as soon as output is due at or before now; nothing is consumed here.
        if (next && *next <= now)
            return true;
        if (now >= deadline)
            return false;
        // Another port on the same (demo) scanner may be talking meanwhile; never sleep past
        // the deadline and look again when the next byte should be here.
        m_clock->sleepUntil(next ? std::min(*next, deadline) : deadline);
    }
}

// -------------------------------------------------------------------------------- the demo

namespace {

struct DemoChannel
{
    const char *frequency;
    const char *tag;
    int mode;
    int step;
};

struct DemoBank
{
    const char *name;
    std::initializer_list<DemoChannel> channels;
};

} // namespace

void loadDemoMemory(ScannerSimulator &simulator)
{
    // Modes: 0 FM, 2 AM, 3 NFM; steps: 0 5K, 3 12.5K, 4 25K.
    static const DemoBank banks[] = {
        {"Police",
         {{"01554750", "NLEEC", 0, 3},
          {"01546800", "State Police", 0, 3},
          {"01553700", "Sheriff Disp", 0, 3},
          {"01557900", "County Car-Car", 0, 3},
          {"04601250", "City PD Main", 3, 3},
          {"04603750", "City PD Tac", 3, 3}}},
        {"Fire / EMS",
         {{"01542800", "Fire Mutual Aid", 0, 0},
          {"01542650", "Fireground 1", 0, 0},
          {"01543025", "Fireground 2", 0, 3},
          {"01553400", "Hospital Net", 0, 0},
          {"01552050", "EMS Dispatch", 0, 0}}},
        {"Air Band",
         {{"01215000", "Guard", 2, 4},
          {"01181000", "Tower", 2, 4},
          {"01191000", "Approach", 2, 4},
          {"01209000", "Ground", 2, 4},
          {"01228000", "Unicom", 2, 4},
          {"01234500", "Air-Air", 2, 4},
          {"01243500", "Departure", 2, 4}}},
        {"Marine",
         {{"01568000", "Ch 16 Distress", 0, 4},
          {"01564500", "Ch 9 Calling", 0, 4},
          {"01566500", "Ch 13 Bridge", 0, 4},
          {"01571000", "Ch 22A USCG", 0, 4}}},
        {"NOAA Weather",
         {{"01624000", "WX1", 0, 4},
          {"01624250", "WX2", 0, 4},
          {"01624500", "WX3", 0, 4},
          {"01624750", "WX4", 0, 4},
          {"01625000", "WX5", 0, 4},
          {"01625250", "WX6", 0, 4},
          {"01625500", "WX7", 0, 4}}},
    };

    // Clears all memory, then fills banks 0..4 in table order with their names and channels.
    simulator.clearMemory();
    int bank = 0;
    for (const DemoBank &b : banks) {
        simulator.setBankName(bank, b.name);
        int ch = 1;
        for (const DemoChannel &d : b.channels) {
            SimChannel c;
            // The eight-digit text is parsed as an integer, e.g. "01554750" -> 1554750.
            c.frequency = QByteArray(d.frequency).toLongLong();
            c.tag = d.tag;
            c.mode = d.mode;
            c.step = d.step;
            c.delay = 2;
            // Channels are numbered bank * 100 plus their position from 1, so Guard, the air
            // band's first channel, is 201.
            simulator.setChannel(bank * 100 + ch, c);
            ++ch;
        }
        // Only the first three banks (Police, Fire / EMS, Air Band) are scan banks.
        simulator.setScanBank(bank, bank < 3);
        ++bank;
    }
    // Guard as the air band's priority channel.
    simulator.setPriorityChannel(2, 201);
}

std::shared_ptr<ScannerSimulator> demoScanner(Model model)
{
    // One simulator per model is made on first request and shared by every later caller; the mutex
    // guards the map, so concurrent first calls still create only one.
    static std::mutex mutex;
    static std::map<Model, std::shared_ptr<ScannerSimulator>> scanners;
    std::lock_guard lock(mutex);
    auto &sim = scanners[model];
    if (!sim) {
        sim = std::make_shared<ScannerSimulator>(model);
        loadDemoMemory(*sim);
        sim->setPacing(true);
        // A minute of traffic, over and over, so the control panel shows a scanner at work.
        if (auto *panel = sim->module<PanelSimModule>())
            panel->setActivity(demoActivity(), 60);
    }
    return sim;
}

bool demoModelFromPortName(const QString &name, Model *model)
{
    static const QLatin1String prefix("demo:");
    // The prefix matches in any case; the trimmed remainder must be a name modelFromName()
    // accepts. model may be null when only the check is wanted.
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    Model m;
    if (!modelFromName(name.mid(prefix.size()).trimmed(), &m))
        return false;
    if (model)
        *model = m;
    return true;
}

bool isDemoPortName(const QString &name)
{
    return demoModelFromPortName(name, nullptr);
}

} // namespace korvel
