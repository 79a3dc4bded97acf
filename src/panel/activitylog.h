#pragma once
// The control panel's activity log: every 500 ms it looks at the decoded status for a new
// stop on a frequency, a new talk-group ID, a newly seen subtone or DCS code, and writes a
// hit record into a 100-row history and, while logging to disk is on, into the log file.
//
// Record layouts (ten fields; " , " between fields unless shown otherwise):
//   frequency hit  kind , bank:bank tag , channel:channel tag , frequency , , tone , , time , mode,date
//   talk-group     kind , trunk bank , list location , frequency , ID , , , time , mode,date
//   SUB            SUB , bank , channel , frequency ,   , tone ,   , time, mode,date
//   DCS            DCS , bank , channel , frequency ,   ,   , code , time, mode,date
// Kinds: VFO, SCAN, CONV, SRC (frequency hits), ID, ID-NEW, P25 (talk-group hits).

#include "panelstate.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace korvel {

class PanelPoller;

struct ActivityOptions
{
    bool onlyNew = false;          // option1 "Only Log new frequencies / trunk id's"
    bool lockoutTrunkSearch = false; // option4
    bool lockoutSearch = false;      // option5
    bool resumeTrunkSearch = false;  // option6
    bool resumeSearch = false;       // option7
};

class ActivityLog
{
public:
    static constexpr int HistoryRows = 100;
    static constexpr int Fields = 10;

    ActivityLog() = default;
    ~ActivityLog();

    void setOptions(const ActivityOptions &options) { m_options = options; }
    const ActivityOptions &options() const { return m_options; }

    struct Pass
    {
        QStringList records;         // written in this pass, oldest first
        QVector<QByteArray> commands; // keys to press (auto lockout / resume), in order
        bool newFrequency = false;    // a new stop: the auto-resume count starts again
    };
    // One pass of hit detection at the given time.
    Pass check(const PanelState &state, const QDateTime &now);
    // The scanner went back to scanning: the tones and IDs logged during the stop are
    // forgotten.
    void clearStopMemory();
    // Empties the history and every memory.
    void clearHistory();

    // Row 0 is the newest; every row has ten fields (empty rows ten empty texts).
    const QVector<QStringList> &history() const { return m_history; }
    int rowCount() const { return m_rows; }

    // The log file: opening overwrites it and writes "KORVEL,Vandrel, The Netherlands"; with
    // append the records go after what the file holds (a new file gets the first line).
    bool openLogFile(const QString &path, QString *error = nullptr, bool append = false);
    void closeLogFile();
    bool isLogging() const { return m_file != nullptr; }
    QString logFileName() const { return m_fileName; }
    // The history as "Save current history" writes it.
    QStringList historyFileLines() const;
    bool saveHistory(const QString &path, QString *error = nullptr) const;

    // Time and date texts of a record.
    static QString timeText(const QDateTime &t);
    static QString dateText(const QDateTime &t);

    // Writes one record (also used by the tests for the history's shifting).
    void addRecord(const QString &line);

private:
    QString frequencyRecord(const PanelState &s, int bank, const QDateTime &now) const;

    ActivityOptions m_options;
    QVector<QStringList> m_history = QVector<QStringList>(HistoryRows, QStringList(Fields, QString()));
    int m_rows = 0;
    QString m_lastFrequency;
    QString m_stopFrequency; // the frequency of the current stop, logged or not
    QString m_lastId;
    QSet<QString> m_stopTones;
    QMap<int, QSet<QString>> m_seen; // per bank, "Only Log new"
    std::unique_ptr<QFile> m_file;
    QString m_fileName;
};

// Runs the log on the poller's 500 ms tick: records, key presses, the busy timer and the
// stop memory. `changed` is called after a pass that wrote records.
void connectActivityLog(PanelPoller &poller, ActivityLog &log, std::function<void()> changed = {});
// "name" + ".csv" when the name has no "."
QString withCsvSuffix(const QString &name);

} // namespace korvel
