/*
 * Turns the periodically polled panel state into hit records. check compares the state with what
 * it remembers of the current stop, the last logged frequency and ID, and the per-bank seen sets.
 * For each new hit it builds a comma-separated record, puts it into the fixed-size history and any
 * open log file, and returns the key commands the options call for. connectActivityLog drives
 * check on the poller's halfSecond signal, sends those commands, restarts the busy timer on a new
 * stop and clears the stop memory when fast polling starts. The history can also be written out as
 * text lines.
 */
#include "activitylog.h"

#include "panelpoller.h"

#include "core/memoryimage.h"
#include "core/textfile.h"
#include "core/values.h"

#include <QLocale>

namespace korvel {

namespace {

const QString Sep = QStringLiteral(" , ");

QString modeText(const PanelState &s)
{
    // This takes three characters from column 10 of the second display line. check reads the same
    // slice to choose the P25 kind.
    return s.lines[1].text.mid(10, 3);
}

int channelBank(const PanelState &s)
{
    return bankOfAbsolute(parseInt(s.channel)) + 1;
}

} // namespace

ActivityLog::~ActivityLog()
{
    closeLogFile();
}

QString ActivityLog::timeText(const QDateTime &t)
{
    return t.time().toString(QStringLiteral("HH:mm:ss"));
}

QString ActivityLog::dateText(const QDateTime &t)
{
    return QLocale::system().toString(t.date(), QLocale::ShortFormat);
}

QString ActivityLog::frequencyRecord(const PanelState &s, int bank, const QDateTime &now) const
{
    const QString line3 = s.lines[2].text;
    // The third line's trimmed text is the channel tag, unless that line starts with Bank or Link
    // or mentions CTCSS; then the tag stays empty.
    QString channelTag = line3.trimmed();
    if (line3.startsWith(QLatin1String("Bank ")) || line3.startsWith(QLatin1String("Link ")) ||
        line3.contains(QLatin1String("CTCSS")))
        channelTag.clear();
    const bool src = s.hitKind == QLatin1String("SRC");
    // Fields are joined with Sep, except that each bank and channel pair is joined by ':' and the
    // mode and date by a bare ','. SRC hits leave the channel empty, and the tone field is filled
    // only when subtoneKind is 3.
    return s.hitKind + Sep + QString::number(bank) + QLatin1Char(':') + s.lines[3].text.trimmed() + Sep +
           (src ? QString() : s.channel.trimmed()) + QLatin1Char(':') + channelTag + Sep + s.frequency + Sep + Sep +
           (s.subtoneKind == 3 ? s.subtoneText.trimmed() : QString()) + Sep + Sep + timeText(now) + Sep +
           modeText(s) + QLatin1Char(',') + dateText(now);
}

ActivityLog::Pass ActivityLog::check(const PanelState &s, const QDateTime &now)
{
    Pass pass;
    auto record = [&](const QString &line) {
        addRecord(line);
        pass.records << line;
    };

    // 1. A stop on a new frequency.
    if (s.busy && parseNumber(s.frequency) > 0 && !s.idShown && s.frequency != m_lastFrequency) {
        // The auto-resume count starts again on a new stop only: with "Only Log new" a
        // frequency logged before stays unlogged pass after pass, and restarting the count on
        // each pass would keep auto resume from ever firing.
        pass.newFrequency = s.frequency != m_stopFrequency;
        // m_stopFrequency follows the stop even when onlyNew suppresses the record, while
        // m_lastFrequency moves only when a record is written.
        m_stopFrequency = s.frequency;
        const bool src = s.hitKind == QLatin1String("SRC");
        // Search hits are filed under the scanner's current bank, and other hits under the bank
        // derived from the channel number.
        const int bank = src ? s.currentBank : channelBank(s);
        if (!(m_options.onlyNew && m_seen[bank].contains(s.frequency))) {
            // The search commands apply only to SRC hits. They are queued, lockout before resume,
            // in the same pass that writes the record.
            if (src) {
                if (m_options.lockoutSearch)
                    pass.commands << "KEY06";
                if (m_options.resumeSearch)
                    pass.commands << "KEY00";
            }
            record(frequencyRecord(s, bank, now));
            if (m_options.onlyNew)
                m_seen[bank].insert(s.frequency);
            m_lastFrequency = s.frequency;
        }
    }

    // 2. A new talk-group ID.
    if (s.busy && s.idValid && s.trunkBankNumber >= 1) {
        // A talk-group hit needs a valid ID and a trunk bank of at least 1.
        const QString id = s.talkGroupId.trimmed();
        if (id == m_lastId)
            return pass; // the same talk-group: no tone checks either
        // Under onlyNew, an ID already seen in this trunk bank also ends the pass early, before
        // the tone checks.
        if (m_options.onlyNew && m_seen[s.trunkBankNumber].contains(id))
            return pass;
        // The kind defaults to ID. A P25 mode slice overrides it; otherwise, on a class296 model,
        // a third line containing NEW makes it ID-NEW.
        QString kind = QStringLiteral("ID");
        if (s.lines[1].text.mid(10, 3) == QLatin1String("P25"))
            kind = QStringLiteral("P25");
        else if (s.model.class296() && s.lines[2].text.contains(QLatin1String("NEW")))
            kind = QStringLiteral("ID-NEW");
        // The list location is recorded only for mode codes 12, 16 and 20. Other modes leave that
        // field empty.
        const QString location = modeIn(s.modeCode, {12, 16, 20}) ? s.idListLocation.trimmed() : QString();
        record(kind + Sep + QString::number(s.trunkBankNumber) + Sep + location + Sep + s.frequency + Sep + id + Sep +
               Sep + Sep + timeText(now) + Sep + modeText(s) + QLatin1Char(',') + dateText(now));
        if (m_options.lockoutTrunkSearch)
            pass.commands << "KEY06";
        if (m_options.resumeTrunkSearch)
            pass.commands << "KEY00";
        m_lastId = id;
        // The ID enters the bank's seen set even with onlyNew off, so switching onlyNew on later
        // also suppresses IDs seen before.
        m_seen[s.trunkBankNumber].insert(id);
    }

    // 3, 4. A subtone or DCS code not yet logged during this stop.
    if (s.busy && (s.subtoneKind == 1 || s.subtoneKind == 2) && !s.idShown) {
        const QString tone = s.subtoneText.trimmed();
        // m_stopTones holds each tone logged during the current stop. clearStopMemory empties it,
        // so the same tone is logged again on a later stop.
        if (!m_stopTones.contains(tone)) {
            const int bank = channelBank(s);
            // The onlyNew key pairs frequency and tone, so the same tone on another frequency
            // still counts as new.
            const QString key = s.frequency + QLatin1Char('+') + tone;
            if (!(m_options.onlyNew && m_seen[bank].contains(key))) {
                QString mode = modeText(s);
                // The mode field is kept only when it contains AM or FM.
                if (!mode.contains(QLatin1String("AM")) && !mode.contains(QLatin1String("FM")))
                    mode.clear();
                // A channel text containing 'k' is left out of the record.
                const QString channel = s.channel.contains(QLatin1Char('k')) ? QString() : s.channel.trimmed();
                const bool sub = s.subtoneKind == 1;
                record((sub ? QStringLiteral("SUB") : QStringLiteral("DCS")) + Sep + QString::number(bank) + Sep +
                       channel + Sep + s.frequency + Sep + QLatin1Char(' ') + Sep + (sub ? tone : QStringLiteral(" ")) +
                       Sep + (sub ? QStringLiteral(" ") : tone) + Sep + timeText(now) + QStringLiteral(", ") + mode +
                       QLatin1Char(',') + dateText(now));
                m_stopTones.insert(tone);
                if (m_options.onlyNew)
                    m_seen[bank].insert(key);
            }
        }
    }
    return pass;
}

void ActivityLog::addRecord(const QString &line)
{
    // Prepending an empty row and cutting back to HistoryRows shifts every row down and drops the
    // oldest one. m_rows counts filled rows up to that cap.
    m_history.prepend(QStringList());
    m_history.resize(HistoryRows);
    m_rows = std::min(m_rows + 1, HistoryRows);
    if (m_file) {
        // Each record is converted by toLatin1Text, given a CRLF ending and flushed at once, so
        // the file holds every record written so far.
        m_file->write(toLatin1Text(line) + "\r\n");
        m_file->flush();
    }
    // The row is the record split on every ',', so the ' , ' separators leave spaces around the
    // fields. Short rows are padded and long ones cut to Fields.
    QStringList fields = line.split(QLatin1Char(','));
    while (fields.size() < Fields)
        fields << QString();
    m_history[0] = fields.mid(0, Fields);
}

void ActivityLog::clearStopMemory()
{
    // Only the per-stop memory is cleared; the last logged frequency and the onlyNew sets survive,
    // unlike with clearHistory.
    m_stopTones.clear();
    m_stopFrequency.clear();
    m_lastId.clear();
}

void ActivityLog::clearHistory()
{
    m_history = QVector<QStringList>(HistoryRows, QStringList(Fields, QString()));
    m_rows = 0;
    m_lastFrequency.clear();
    m_stopFrequency.clear();
    m_lastId.clear();
    m_stopTones.clear();
    m_seen.clear();
}

bool ActivityLog::openLogFile(const QString &path, QString *error, bool append)
{
    // Any open file is closed first, so a failed open leaves no log file open.
    closeLogFile();
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate))) {
        if (error)
            *error = f->errorString();
        return false;
    }
    // The first line goes only into an empty file, so appending to an existing log does not repeat
    // it.
    if (f->size() == 0)
        f->write("KORVEL,Vandrel, The Netherlands\r\n");
    f->flush();
    m_file = std::move(f);
    m_fileName = path;
    return true;
}

void ActivityLog::closeLogFile()
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
}

QStringList ActivityLog::historyFileLines() const
{
    QStringList lines{QStringLiteral("KORVEL,logdata,Vandrel,The Netherlands")};
    // All HistoryRows rows follow the header, empty ones included, and every field is followed by
    // a comma.
    for (const QStringList &row : m_history) {
        QString line;
        for (int i = 0; i < Fields; ++i)
            line += row.value(i) + QLatin1Char(',');
        lines << line;
    }
    return lines;
}

bool ActivityLog::saveHistory(const QString &path, QString *error) const
{
    const WriteResult r = writeTextLines(path, historyFileLines());
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

void connectActivityLog(PanelPoller &poller, ActivityLog &log, std::function<void()> changed)
{
    // The lambda keeps references to the poller and the log, so both must outlive the connection.
    // The poller is the context object, which ties the connection to the poller's lifetime.
    QObject::connect(&poller, &PanelPoller::halfSecond, &poller, [&poller, &log, changed] {
        const ActivityLog::Pass pass = log.check(poller.state(), QDateTime::currentDateTime());
        // The busy timer restarts only for a new stop, not on every pass of the same stop.
        if (pass.newFrequency)
            poller.resetBusyTimer();
        for (const QByteArray &c : pass.commands)
            poller.send(c);
        if (!pass.records.isEmpty() && changed)
            changed();
    });
    // After fast polling starts, the tones and the last ID count as new again on the next stop.
    QObject::connect(&poller, &PanelPoller::fastPollStarted, &poller, [&log] { log.clearStopMemory(); });
}

QString withCsvSuffix(const QString &name)
{
    // A '.' anywhere counts, so 'log.v2' stays unchanged while 'log' becomes 'log.csv'.
    return name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".csv");
}

} // namespace korvel
