#pragma once
// The transfer dialog's scanner sequences as straight-line code: opening (wake-up, version,
// bank names, trunk types), model detection, the read and send flows (range checks, the
// channel phase, the data phases, the final step) and Delete Bank. One channel is read by a
// ChannelReader and sent by a ChannelWriter; a send with verify reads its channels back with
// a ChannelVerifier. A TransferJob runs on the job's thread over a LineTransport and works on
// TransferData, a copy of what it may change; the caller hands the copy back when the job
// ends, whether it finished or was stopped.
//
// Later data phases (trunk IDs, trunk bank settings, search events) plug in through
// DataPhase: the read and send flows run the ticked phases after the channel phase, in the
// order the direction needs, then the final step.
//
//   TransferJob job(transport, data, ui, programFolder);
//   job.setDataPhases(phases);
//   if (job.open(TransferMode::Read) == Outcome::Done)
//       job.read(request);   // data.image and data.report hold what was read

#include "changedset.h"
#include "transferdata.h"
#include "transferlink.h"

#include "link/port/jobui.h"
#include "link/port/linetransport.h"
#include "link/protocol/scannercommands.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

enum class TransferMode { Read, Send };
enum class RangeOption { None, AllBanks, SingleBank, ChannelRange };

// What the dialog's options say when a button is pressed.
struct TransferRequest
{
    RangeOption option = RangeOption::None;
    int bank = -1; // "Single Bank:" list index 0..9, -1 when none is selected
    QString start = QStringLiteral("1");
    QString end = QStringLiteral("1000");
    bool frequencies = true;
    bool trunkIds = false;
    bool searchEvents = false;
    bool trunkBankSettings = false;
    bool merge = false; // read only
    bool verify = false; // send only: read the channels back and compare
    // Send only: "only what changed since the last transfer". When set (with All Banks), the
    // channel phase sends exactly these channels, the bank values and the trunk, ID and
    // search phases go only where they changed, and verify reads back only what was sent.
    std::shared_ptr<const ChangedSet> changes;
};

// Start and End brought to 1..1000 and into order.
struct ChannelSpan
{
    int first = 1;
    int last = 1000;
};
ChannelSpan clampChannelRange(const QString &start, const QString &end);

enum class Outcome {
    Done,      // finished; a read or send closes the dialog
    Stopped,   // STOP, the tenth time-out or the line time-out: what was done is kept
    Refused,   // a check or question ended it before anything was sent
    NoScanner, // model detection found nothing
    Released   // the scanner stayed silent while opening (idle release)
};

class TransferJob;

class DataPhase
{
public:
    enum Kind { TrunkIds, TrunkBankSettings, SearchEvents };
    virtual ~DataPhase() = default;
    virtual Kind kind() const = 0;
    // Each returns false to end the transfer there (no final step).
    virtual bool read(TransferJob &job) = 0;
    virtual bool send(TransferJob &job) = 0;
};
using DataPhases = std::vector<std::shared_ptr<DataPhase>>;

class TransferJob
{
public:
    TransferJob(LineTransport &transport, TransferData &data, JobUi &ui, const QString &programFolder);

    void setDataPhases(DataPhases phases) { m_phases = std::move(phases); }

    // The dialog's opening: port, wake-up sequence, version.ini, then the bank names (read
    // mode) and the trunk types.
    Outcome open(TransferMode mode);
    // "Read Data", "&Send Data" and "&Delete Bank".
    Outcome read(const TransferRequest &request);
    Outcome send(const TransferRequest &request);
    Outcome deleteBank(const TransferRequest &request);
    // STOP's port handling after a job was stopped: close and open again.
    void afterStop();

    // For the data phases.
    LineTransport &transport() { return m_t; }
    TransferData &data() { return m_data; }
    JobUi &ui() { return m_ui; }
    const TransferRequest &request() const { return m_request; }
    TransferMode mode() const { return m_mode; }
    int firstBank() const { return m_firstBank; }
    int lastBank() const { return m_lastBank; }
    QString programFile(const QString &name) const;

    // 1 when any channel 1..100 of the bank (0..10) has a frequency above 0.
    static int bankHasData(const MemoryImage &image, int bank);
    static bool bankHasTrunk(const MemoryImage &image, int bank);

private:
    Outcome transferOtherData(bool sending);
    bool detectScanner(cmd::DetectPurpose purpose);
    bool checkRange(bool upload);
    Outcome readChannels();
    Outcome sendChannels();
    bool confirmSend();
    bool sendChangedPhase(DataPhase &phase);
    bool runDataPhases();
    std::optional<int> readPriority(int bank);
    void finalStep();
    void keepReport(const QString &logName, Outcome o);
    Outcome stopOutcome(Exchange s);
    void clearChannel(int bank, int channel);

    TransferLink m_link;
    LineTransport &m_t;
    TransferData &m_data;
    JobUi &m_ui;
    QString m_folder;
    DataPhases m_phases;
    TransferRequest m_request;
    TransferMode m_mode = TransferMode::Read;
    int m_first = 1, m_last = 1000; // channel range (send: the channel before the first)
    int m_firstBank = 0, m_lastBank = 9;
    std::array<bool, 10> m_bankHasTrunk{};
    std::vector<int> m_sendList; // the channels the send goes through, in order
};

} // namespace korvel
