/*
 * Tests for ActivityLog, which turns decoded panel states into comma-separated hit records. It
 * also keeps a 100-row history, an optional log file and auto-lockout key commands. The helpers
 * state() and talkGroup() build PanelState values the way the display decoder would. Each test
 * calls check() with a state and a time, and reads back the records, commands and newFrequency
 * flag of that pass. clearStopMemory() stands for the scanner resuming, so tests call it between
 * checks to simulate a new stop.
 */
#include "panelfixture.h"

#include "panel/activitylog.h"
#include "support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// A fixed timestamp, so every expected record carries "14:05:09" and ends in the date text that
// dateText(At) gives for the same moment.
const QDateTime At(QDate(2026, 12, 13), QTime(14, 5, 9));

// A decoded state: the four lines as the display shows them and the status fields.
PanelState state(const QString &mode, const QString &hitKind, bool busy, const QString &frequency,
                 const QString &channel, const char *line2, const char *line3, const char *line4)
{
    PanelState s;
    s.modeCode = mode;
    s.hitKind = hitKind;
    s.busy = busy;
    s.frequency = frequency;
    s.channel = channel;
    // Only rows two to four of the display are set. Each is padded to the 16-character display
    // width, so "Police" becomes "Police" plus ten spaces, exactly as the decoder would deliver
    // it.
    s.lines[1].text = QString::fromLatin1(line2).leftJustified(16);
    s.lines[2].text = QString::fromLatin1(line3).leftJustified(16);
    s.lines[3].text = QString::fromLatin1(line4).leftJustified(16);
    return s;
}

PanelState talkGroup(const QString &mode, int trunkBank, const char *id, const char *location, const char *line2,
                     const char *line3 = "")
{
    PanelState s = state(mode, QStringLiteral("TRUNK"), true, QStringLiteral("0856.2375"), QStringLiteral("    "),
                         line2, line3, "Metro");
    s.idShown = true;
    s.idValid = true;
    s.talkGroupId = QString::fromLatin1(id);
    s.idListLocation = QString::fromLatin1(location);
    s.trunkBankNumber = trunkBank;
    return s;
}

} // namespace

TEST(ActivityLog, RecordLayoutsForEachKind)
{
    const QString date = ActivityLog::dateText(At);
    PanelState ctcss = state("00", "SCAN", true, "0155.4750", "0001", "0155.4750 FM", "  CTCSS 103.5", "Police");
    ctcss.subtoneKind = 1;
    ctcss.subtoneText = QStringLiteral("103.5");
    PanelState dcs = state("01", "VFO", true, "0154.2800", "0105", "0154.2800 NFM", "  DCS   023", "Fire");
    dcs.subtoneKind = 2;
    dcs.subtoneText = QStringLiteral("023");
    PanelState searching = state("00", "SCAN", true, "0155.4750", "0001", "0155.4750 FM", " CTCSS  --.-", "Police");
    searching.subtoneKind = 3;
    searching.subtoneText = QStringLiteral("--.- ");
    PanelState src = state("02", "SRC", true, "0152.0000", "E 1 ", "0152.0000 FM", "Range 1", "");
    src.currentBank = 1;
    PanelState p296 = talkGroup("12", 3, "02416 ", "2-5", "0856.2375 FM", "NEW");
    p296.model.model = Model::BC296D;

    struct Case
    {
        const char *name;
        PanelState s;
        QStringList records;
    };
    const Case cases[] = {
        {"frequency hit with a channel tag",
         state("00", "SCAN", true, "0155.0150", "0012", "0155.0150 NFM", "County Dispatch", "Police"),
         {"SCAN , 1:Police , 0012:County Dispatch , 0155.0150 ,  ,  ,  , 14:05:09 , NFM," + date}},
        {"frequency hit without a channel tag",
         state("01", "VFO", true, "0460.1250", "0105", "0460.1250 FM", "Bank  12", "Fire"),
         {"VFO , 2:Fire , 0105: , 0460.1250 ,  ,  ,  , 14:05:09 , FM ," + date}},
        {"search hit: no channel number; line 3 is the tag", src,
         {"SRC , 1: , :Range 1 , 0152.0000 ,  ,  ,  , 14:05:09 , FM ," + date}},
        {"searching subtone goes into the tone field", searching,
         {"SCAN , 1:Police , 0001: , 0155.4750 ,  , --.- ,  , 14:05:09 , FM ," + date}},
        {"subtone: a frequency hit and a SUB record", ctcss,
         {"SCAN , 1:Police , 0001: , 0155.4750 ,  ,  ,  , 14:05:09 , FM ," + date,
          "SUB , 1 , 0001 , 0155.4750 ,   , 103.5 ,   , 14:05:09, FM ," + date}},
        {"DCS: line 3 is not a CTCSS line, so it is the tag", dcs,
         {"VFO , 2:Fire , 0105:DCS   023 , 0154.2800 ,  ,  ,  , 14:05:09 , NFM," + date,
          "DCS , 2 , 0105 , 0154.2800 ,   ,   , 023 , 14:05:09, NFM," + date}},
        {"talk-group hit in ID scan", talkGroup("12", 3, "02416 ", "2-5", "0856.2375 FM"),
         {"ID , 3 , 2-5 , 0856.2375 , 02416 ,  ,  , 14:05:09 , FM ," + date}},
        {"talk-group hit in ID search leaves the location out", talkGroup("10", 3, "02416 ", "2-5", "0856.2375 FM"),
         {"ID , 3 ,  , 0856.2375 , 02416 ,  ,  , 14:05:09 , FM ," + date}},
        {"EDACS ID scan", talkGroup("16", 4, "01-123", "1-1", "0866.0125 FM"),
         {"ID , 4 , 1-1 , 0856.2375 , 01-123 ,  ,  , 14:05:09 , FM ," + date}},
        {"LTR ID scan", talkGroup("20", 5, "10-1-123", "3-3", "0453.1000 FM"),
         {"ID , 5 , 3-3 , 0856.2375 , 10-1-123 ,  ,  , 14:05:09 , FM ," + date}},
        {"P25", talkGroup("12", 3, "02416 ", "2-5", "0856.2375 P25"),
         {"P25 , 3 , 2-5 , 0856.2375 , 02416 ,  ,  , 14:05:09 , P25," + date}},
        {"new ID on a 296-class model", p296,
         {"ID-NEW , 3 , 2-5 , 0856.2375 , 02416 ,  ,  , 14:05:09 , FM ," + date}},
        {"nothing without BUSY", state("00", "SCAN", false, "0155.0150", "0012", "0155.0150 NFM", "Tag", "P"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log per case, so the repeat suppression of one case cannot swallow the records
        // of the next.
        ActivityLog log;
        EXPECT_EQ(log.check(c.s, At).records, c.records);
    }
}

TEST(ActivityLog, RepeatsOnlyNewAndStopMemory)
{
    ActivityOptions options;
    ActivityLog log;
    const PanelState a = state("00", "SCAN", true, "0155.0150", "0012", "0155.0150 NFM", "A", "Police");
    const PanelState b = state("00", "SCAN", true, "0460.1250", "0013", "0460.1250 NFM", "B", "Police");
    const PanelState a2 = state("00", "SCAN", true, "0155.0150", "0212", "0155.0150 NFM", "A", "Air");
    // Without onlyNew, a frequency is suppressed only when it repeats the previous pass. Going a,
    // a, b, a logs a, nothing, b, a.
    EXPECT_EQ(log.check(a, At).records.size(), 1);
    EXPECT_TRUE(log.check(a, At).records.isEmpty()) << "the same frequency twice in a row";
    EXPECT_EQ(log.check(b, At).records.size(), 1);
    EXPECT_EQ(log.check(a, At).records.size(), 1) << "logged again after another frequency";

    options.onlyNew = true;
    log.setOptions(options);
    // Frequencies a and b were already logged above. Clearing the history forgets them, so the
    // onlyNew counts start from zero.
    log.clearHistory();
    EXPECT_EQ(log.check(a, At).records.size(), 1);
    EXPECT_EQ(log.check(b, At).records.size(), 1);
    const ActivityLog::Pass again = log.check(a, At);
    EXPECT_TRUE(again.records.isEmpty()) << "already logged for bank 1";
    // Unlogged, the stop still starts the auto-resume count once, not on every pass.
    EXPECT_TRUE(again.newFrequency);
    EXPECT_FALSE(log.check(a, At).newFrequency) << "the same stop: the count runs on";
    EXPECT_FALSE(log.check(a, At).newFrequency);
    log.clearStopMemory();
    EXPECT_TRUE(log.check(a, At).newFrequency) << "a new stop on it";
    EXPECT_EQ(log.check(a2, At).records.size(), 1) << "bank 3 has not seen it";

    // The same talk-group ID suppresses the tone checks of the pass; the stop memory is
    // cleared when the scanner scans again.
    ActivityLog ids;
    PanelState t = talkGroup("12", 3, "02416 ", "2-5", "0856.2375 FM");
    EXPECT_EQ(ids.check(t, At).records.size(), 1);
    EXPECT_TRUE(ids.check(t, At).records.isEmpty());
    // Hiding the ID leaves it valid. The pass is still seen as the same talk group, which is what
    // suppresses the SUB record until the stop memory is cleared.
    PanelState toned = t; // the ID still valid, a subtone detected, nothing else in the way
    toned.idShown = false;
    toned.subtoneKind = 1;
    toned.subtoneText = QStringLiteral("103.5");
    for (const QString &r : ids.check(toned, At).records)
        EXPECT_FALSE(r.startsWith(QStringLiteral("SUB"))) << "no SUB behind the same ID: " << r.toStdString();
    ids.clearStopMemory();
    const QStringList both = ids.check(toned, At).records;
    // After clearStopMemory the same state gives both the ID record and the SUB record, in that
    // order.
    ASSERT_EQ(both.size(), 2) << both.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(both[0].startsWith(QStringLiteral("ID , 3 , 2-5 , 0856.2375 , 02416 ,")));
    EXPECT_TRUE(both[1].startsWith(QStringLiteral("SUB , ")) && both[1].contains(QStringLiteral(" , 103.5 , ")))
        << both[1].toStdString();

    // A tone is logged once per stop.
    ActivityLog tones;
    PanelState c = state("01", "VFO", true, "0155.4750", "0001", "0155.4750 FM", "  CTCSS 103.5", "Police");
    c.subtoneKind = 1;
    c.subtoneText = QStringLiteral("103.5");
    // Two records on the first stop: the frequency hit and the SUB. After clearStopMemory only the
    // SUB comes back, because the frequency repeats the previous pass.
    EXPECT_EQ(tones.check(c, At).records.size(), 2);
    EXPECT_TRUE(tones.check(c, At).records.isEmpty());
    tones.clearStopMemory();
    EXPECT_EQ(tones.check(c, At).records.size(), 1) << "the SUB again on the next stop";
}

TEST(ActivityLog, AutoLockoutAndResumeAfterLogging)
{
    ActivityOptions o;
    o.lockoutSearch = o.resumeSearch = true;
    o.lockoutTrunkSearch = true;
    ActivityLog log;
    log.setOptions(o);
    PanelState src = state("02", "SRC", true, "0152.0000", "E 1 ", "0152.0000 FM", "Range 1", "");
    const ActivityLog::Pass p = log.check(src, At);
    // With both search options on, a search hit yields two key commands in this order and starts a
    // new stop.
    EXPECT_EQ(p.commands, QVector<QByteArray>({"KEY06", "KEY00"}));
    EXPECT_TRUE(p.newFrequency);
    // Only lockoutTrunkSearch is set, so an ID-search hit yields KEY06 alone. The scan hit below
    // yields nothing, since no scan options are set.
    EXPECT_EQ(log.check(talkGroup("10", 3, "02416 ", "", "0856.2375 FM"), At).commands, QVector<QByteArray>({"KEY06"}));
    EXPECT_TRUE(log.check(state("00", "SCAN", true, "0155.0150", "0012", "0155.0150 NFM", "A", "P"), At)
                    .commands.isEmpty());
}

TEST(ActivityLog, HistoryLogFileAndSave)
{
    TestEnv env;
    ActivityLog log;
    const QString path = env.home(QStringLiteral("act.csv"));
    ASSERT_TRUE(log.openLogFile(path));
    for (int i = 1; i <= 105; ++i)
        log.addRecord(QStringLiteral("SCAN , 1:P , %1:T , 0155.0150 ,  ,  ,  , 10:00:00 , FM ,13.12.26").arg(i));
    // The history keeps only the newest 100 rows, newest first. Of 105 records, row 0 holds number
    // 105 and row 99 holds number 6.
    EXPECT_EQ(log.rowCount(), 100);
    // Fields are split on commas only, so the spaces around " 105:T " stay.
    EXPECT_EQ(log.history()[0][2], QStringLiteral(" 105:T "));
    EXPECT_EQ(log.history()[99][2], QStringLiteral(" 6:T "));
    EXPECT_EQ(log.history()[0].size(), 10);
    log.closeLogFile();
    const QStringList lines = env.readHomeFile(QStringLiteral("act.csv")).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.first(), QStringLiteral("KORVEL,Vandrel, The Netherlands"));
    // The log file is not capped the way the history is. It holds every record, joined by CR LF
    // after its own header.
    EXPECT_EQ(lines.size(), 107); // header, 105 records, the empty text after the last CR LF

    ActivityLog small;
    small.addRecord(QStringLiteral("SCAN , 1:P , 1:T , 0155.0150 ,  ,  ,  , 10:00:00 , FM ,13.12.26"));
    ASSERT_TRUE(small.saveHistory(env.home(QStringLiteral("saved.csv"))));
    const QStringList saved = env.readHomeFile(QStringLiteral("saved.csv")).split(QStringLiteral("\r\n"));
    // saveHistory always writes a header and exactly 100 rows: 1 header + 100 rows + the empty
    // text after the final CR LF = 102. Each record gets a trailing comma, and missing rows are
    // written as ten commas.
    ASSERT_EQ(saved.size(), 102);
    EXPECT_EQ(saved[0], QStringLiteral("KORVEL,logdata,Vandrel,The Netherlands"));
    EXPECT_EQ(saved[1], QStringLiteral("SCAN , 1:P , 1:T , 0155.0150 ,  ,  ,  , 10:00:00 , FM ,13.12.26,"));
    EXPECT_EQ(saved[2], QStringLiteral(",,,,,,,,,,"));
    EXPECT_EQ(saved[100], QStringLiteral(",,,,,,,,,,"));
    small.clearHistory();
    EXPECT_EQ(small.rowCount(), 0);
    // The suffix is added only when the name has none; ".txt" is left as it is.
    EXPECT_EQ(withCsvSuffix(QStringLiteral("/tmp/x")), QStringLiteral("/tmp/x.csv"));
    EXPECT_EQ(withCsvSuffix(QStringLiteral("/tmp/x.txt")), QStringLiteral("/tmp/x.txt"));
}

TEST(ActivityLog, LogsEachTransmissionOnceFromTheSimulatedScanner)
{
    PanelFixture f;
    f.sim->setChannel(1, panelChannel(1550150, "County Dispatch", 3, 0));
    f.sim->setChannel(2, panelChannel(1554750, "NLEEC", 0, 0));
    f.sim->setBankName(0, "Police");
    f.sim->setScanBank(0, true);
    SimTransmission a, b, c;
    // Three transmissions, with times in seconds. b carries a CTCSS tone, and c returns to a's
    // frequency after b, so it counts as a new hit.
    a.startS = 3, a.durationS = 4, a.frequency = 1550150;
    b.startS = 10, b.durationS = 5, b.frequency = 1554750, b.tone = SimTransmission::Ctcss, b.toneText = "103.5";
    c.startS = 18, c.durationS = 3, c.frequency = 1550150;
    f.panelSim().setActivity({a, b, c});
    ActivityLog log;
    connectActivityLog(*f.poller, log);
    f.poller->start();
    // The run lasts 24 000 ms, which lets c (18 s + 3 s) finish.
    f.runUntil(24000);
    QStringList kinds;
    // Reading rows from the bottom up turns the newest-first history into time order.
    for (int r = log.rowCount() - 1; r >= 0; --r)
        kinds << log.history()[r][0].trimmed() + QLatin1Char(' ') + log.history()[r][3].trimmed();
    // b logs both a frequency hit and a SUB record. Each transmission is logged once even though
    // the poller decodes it on many passes.
    EXPECT_EQ(kinds, QStringList({"SCAN 0155.0150", "SCAN 0155.4750", "SUB 0155.4750", "SCAN 0155.0150"}));
}
