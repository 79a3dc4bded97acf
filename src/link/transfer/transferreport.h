#pragma once
// What a read, send or delete did: how many items of each kind went through and which ones
// failed, with the reason. The channel phase fills it, and so does every data phase with its
// own kind of item ("IDs", "trunk settings", "search banks"); the dialog shows it, the logs
// keep it and korvel-cli prints the failures on standard error.
//
//   report.begin(TransferReport::Send);
//   report.addDone(TransferReport::Channels);                 // one channel went through
//   report.addFailure(TransferReport::Channels, 205, QStringLiteral("step '1.5' cannot be sent"));
//   report.addDone(QStringLiteral("IDs"), 40);                 // a data phase's own count
//   report.summary();  // "Send: 999 channels, 40 IDs went through; 1 failed."
//   report.failureLines(); // {"channel 205: step '1.5' cannot be sent"}

#include <QString>
#include <QStringList>
#include <vector>

namespace korvel {

class TransferReport
{
public:
    enum Operation { Read, Send, DeleteBank };
    // The kind every channel transfer counts in; phases name their own kinds.
    static inline const QString Channels = QStringLiteral("channels");

    struct Failure
    {
        QString kind;  // "channels", "IDs", ...
        QString item;  // "channel 205", "priority channel of bank A", "ID 12 of bank B"
        QString reason;
        QString text() const { return item + QStringLiteral(": ") + reason; }
    };

    // Starts a new report (everything of the last one is forgotten).
    void begin(Operation operation);
    Operation operation() const { return m_operation; }
    // What the operation went to or came from when the summary must say it ("from the built-in
    // demo scanner BC785D"): "Read from the built-in demo scanner BC785D: 3 channels ...".
    void setSubject(const QString &subject) { m_subject = subject; }
    QString subject() const { return m_subject; }
    bool started() const { return m_started; }

    void addDone(const QString &kind, int count = 1);
    // A failed channel (absolute number 1..1000) of the channel phase.
    void addFailure(const QString &kind, int channel, const QString &reason);
    // Any other failed item, named in full.
    void addFailure(const QString &kind, const QString &item, const QString &reason);
    // The transfer ended early (STOP, time-out, line time-out): what was not reached is named
    // once with this reason.
    void setInterrupted(const QString &reason);

    int done(const QString &kind) const;
    int failed(const QString &kind) const;
    const std::vector<Failure> &failures() const { return m_failures; }
    bool interrupted() const { return !m_interrupted.isEmpty(); }
    QString interruption() const { return m_interrupted; }
    // True when something failed or the transfer did not finish.
    bool incomplete() const { return !m_failures.empty() || interrupted(); }
    // Whether the channel failed in this transfer.
    bool channelFailed(int channel) const;
    // A channel (absolute number) that went through in this transfer, and the question; a
    // channel that failed later (verify) no longer counts as gone through.
    void addDoneChannel(int channel);
    // A remark on how the transfer went (not a failure), listed after the summary.
    void addNote(const QString &note) { m_notes << note; }
    const QStringList &notes() const { return m_notes; }
    bool channelDone(int channel) const;

    // After a send with verify: how many channels read back as they were sent (-1: no verify).
    void setVerified(int matching) { m_verified = matching; }
    int verified() const { return m_verified; }
    // "Verified: 100 channels match" when the verify found no difference, else empty.
    QString verifiedText() const;

    // One line: "Read: 1000 channels went through." / "Send: 98 channels went through;
    // 2 failed." / "... Stopped: Communication Timeout."
    QString summary() const;
    QStringList failureLines() const;
    // The summary followed by the failure lines (logs and the summary box).
    QStringList lines() const;

    static QString channelItem(int channel) { return QStringLiteral("channel %1").arg(channel); }

private:
    struct Count
    {
        QString kind;
        int done = 0;
        int failed = 0;
    };
    Count &count(const QString &kind);
    const Count *find(const QString &kind) const;

    Operation m_operation = Read;
    bool m_started = false;
    std::vector<Count> m_counts;
    std::vector<Failure> m_failures;
    std::vector<int> m_failedChannels;
    std::vector<int> m_doneChannels;
    QStringList m_notes;
    QString m_interrupted;
    QString m_subject;
    int m_verified = -1;
};

} // namespace korvel
