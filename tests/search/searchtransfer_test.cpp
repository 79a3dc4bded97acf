// The search data transfer on a simulated clock: the transfer dialog's phase and the range
// editor's own session against the in-process simulator of each model.

#include "core/lineclock.h"
#include "search/searcheditorsession.h"
#include "search/searchtransfer.h"
#include "sim/scannersimulator.h"
#include "sim/simsearch.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

const Model AllModels[] = {Model::BC250D, Model::BC296D, Model::BC785D, Model::BC796D, Model::UBC3300};

class Ui : public JobUi
{
public:
    explicit Ui(Prompter &prompter) : m_prompter(prompter) {}
    Prompter::Button ask(const QString &title, const QString &text, Prompter::Buttons buttons,
                         Prompter::Icon icon) override
    {
        return m_prompter.ask(title, text, buttons, icon);
    }
    void status(const QString &text) override { statuses << text; }
    void progress(int percent) override
    {
        if (onProgress)
            onProgress(percent);
    }
    QStringList statuses;
    std::function<void(int)> onProgress;

private:
    Prompter &m_prompter;
};

// A transfer job wired to a simulator of the model, everything on one simulated clock.
struct Rig
{
    explicit Rig(Model model, int baud = 19200)
        : sim(std::make_shared<ScannerSimulator>(model)), port(sim, QStringLiteral("test")),
          transport(port, baud, stop), ui(env.prompter), job(transport, data, ui, env.homeDir.path())
    {
        port.setClock(clock);
        transport.setClock(clock);
        transport.setDelayMs(100);
        data.settings.flags = ModelFlags::fromModel(model);
        data.settings.delay1 = 100;
        job.setDataPhases({std::make_shared<SearchDataPhase>()});
        transport.open();
    }
    Outcome run(TransferMode mode, RangeOption option = RangeOption::AllBanks)
    {
        TransferRequest r;
        r.option = option;
        r.frequencies = false;
        r.searchEvents = true;
        sim->clearTranscript();
        return mode == TransferMode::Read ? job.read(r) : job.send(r);
    }
    QByteArrayList commands() const
    {
        QByteArrayList out;
        for (const QByteArray &c : sim->commands())
            out << c;
        return out;
    }

    TestEnv env;
    SimulatedLineClock clock;
    std::shared_ptr<ScannerSimulator> sim;
    SimulatorLinePort port;
    StopFlag stop;
    LineTransport transport;
    TransferData data;
    Ui ui;
    TransferJob job;
};

// Ten banks that between them use every step and mode the model has.
void fillSearchData(MemoryImage &image, Model model)
{
    const QVector<int> steps = searchStepMenu(model);
    for (int b = 0; b < 10; ++b) {
        auto &d = image.searchData[b];
        d[0] = storedSearchLimit(100 + 10 * b);
        d[1] = storedSearchLimit(105.5 + 10 * b);
        d[2] = QString::number(b % 5 + 1);
        d[3] = QString::number(steps[b % steps.size()]);
        d[4] = QStringLiteral("Range %1").arg(b + 1);
    }
}

TEST(SearchTransfer, EveryModelReadsBackWhatItWasSent)
{
    for (Model model : AllModels) {
        SCOPED_TRACE(modelName(model).toStdString());
        Rig rig(model);
        fillSearchData(rig.data.image, model);
        const auto sent = rig.data.image.searchData;
        ASSERT_EQ(rig.run(TransferMode::Send), Outcome::Done);
        // The scanner holds each bank's step as the same code.
        for (int b = 0; b < 10; ++b)
            EXPECT_EQ(rig.sim->module<SimSearch>()->bank(b).step, sent[b][3].toInt()) << b;

        for (auto &d : rig.data.image.searchData)
            d = {"", "", "", "", ""};
        ASSERT_EQ(rig.run(TransferMode::Read), Outcome::Done);
        for (int b = 0; b < 10; ++b) {
            SCOPED_TRACE(b);
            const auto &got = rig.data.image.searchData[b];
            EXPECT_EQ(got[0], sent[b][0].left(9));
            EXPECT_EQ(got[1], sent[b][1].left(9));
            EXPECT_EQ(got[2], sent[b][2]);
            EXPECT_EQ(got[3], sent[b][3]);
            EXPECT_EQ(got[4], sent[b][4]);
        }
        // And once more: what was read goes out as the same menu digits.
        const QByteArrayList first = [&] {
            rig.run(TransferMode::Send);
            return rig.commands();
        }();
        fillSearchData(rig.data.image, model);
        rig.run(TransferMode::Send);
        EXPECT_EQ(rig.commands(), first);
    }
}

TEST(SearchTransfer, SendSequence)
{
    Rig rig(Model::UBC3300);
    MemoryImage &m = rig.data.image;
    m.searchData[0] = {"0108.00000", "0137.00000", "1", "10", "Air"}; // 20 kHz
    m.searchData[1] = {"0", "0150.0000", "2", "3", "Empty"};          // start 0: no menu keys
    m.searchData[9] = {"0162.4000", "0162.5500", "0", "8", "NOAA"};   // no mode, step AUTO
    ASSERT_EQ(rig.run(TransferMode::Send), Outcome::Done);
    const QByteArrayList c = rig.commands();
    const int si = c.lastIndexOf("SI");
    const QByteArrayList s = c.mid(si + 1);
    QByteArrayList expect;
    auto limits = [&] {
        for (const char *kind : {"LL", "LU"})
            for (int b = 0; b < 10; ++b) {
                const QString f = m.searchData[b][kind[1] == 'L' ? 0 : 1];
                QByteArray f8 = (f.left(4) + f.mid(5, 4)).toLatin1();
                if (f8.size() != 8)
                    f8 = "00000000";
                expect << QByteArray(kind) + f8 + ' ' + char('A' + b);
            }
    };
    limits();
    for (int b = 0; b < 10; ++b)
        expect << "TA S " + QByteArray(1, char('A' + b)) + ' ' + m.searchData[b][4].toLatin1();
    expect << "KEY07" << "KEY09H" << "KEY02 1" << "KEY02 3" << "KEY02 1" << "KEY07";
    expect << "KEY07" << "KEY09H" << "KEY02 1" << "KEY02 2" << "KEY02 6" << "KEY07";
    expect << "KEY07" << "KEY09H" << "KEY02 0" << "KEY02 2" << "KEY02 0" << "KEY07";
    limits();
    EXPECT_EQ(s.mid(0, expect.size()), expect); // the final step follows
    EXPECT_EQ(rig.ui.statuses.filter("Send search data").size(), 6);
    EXPECT_EQ(rig.sim->module<SimSearch>()->bank(0).step, 10);
    EXPECT_EQ(rig.sim->module<SimSearch>()->bank(9).step, 8);
}

TEST(SearchTransfer, StepTheModelLacksIsNotPressed)
{
    Rig rig(Model::BC785D);
    rig.data.image.searchData[0] = {"0420.0000", "0450.0000", "1", "10", "70cm"};
    ASSERT_EQ(rig.run(TransferMode::Send), Outcome::Done);
    const QByteArrayList c = rig.commands();
    EXPECT_TRUE(c.contains("KEY02 3")); // the mode is set
    EXPECT_FALSE(c.contains("KEY02 2")); // no step menu
}

TEST(SearchTransfer, StopEndsTheReadAndKeepsWhatWasRead)
{
    Rig rig(Model::BC296D);
    fillSearchData(rig.data.image, Model::BC296D);
    ASSERT_EQ(rig.run(TransferMode::Send), Outcome::Done);
    for (auto &d : rig.data.image.searchData)
        d = {"", "", "", "", ""};
    // STOP while the menu of bank 4 is read.
    rig.ui.onProgress = [&](int p) {
        if (p == 20 + 8 * 3)
            rig.stop.request();
    };
    EXPECT_EQ(rig.run(TransferMode::Read), Outcome::Stopped);
    const auto &d = rig.data.image.searchData;
    EXPECT_EQ(d[9][0], "0190.0000"); // the limits were all read before
    EXPECT_EQ(d[2][3], "2");         // bank 3 done (code 2 = 7.5 kHz, its menu's third option)
    EXPECT_EQ(d[3][2], "");          // bank 4 not
    EXPECT_EQ(d[3][4], "");
    EXPECT_FALSE(rig.commands().contains("KEY02 5")); // bank 5's menu was never opened
}

TEST(SearchEditorSession, SendAndReadWithTheEditorsPacing)
{
    Rig rig(Model::BC796D);
    SearchEditorSession session(rig.transport, rig.ui, ModelFlags::fromModel(Model::BC250D));
    SearchRows rows;
    rows[9] = storedSearchRow({"162.4", "162.55", 2, 9, "NOAA"});
    rig.sim->clearTranscript();
    ASSERT_EQ(session.send(rows), SearchEditorSession::Result::Done);
    EXPECT_EQ(session.flags().model(), Model::BC796D); // found by "SI"
    const QByteArrayList c = rig.commands();
    const int menu = c.indexOf("KEY01");
    ASSERT_GE(menu, 0);
    EXPECT_EQ(c.mid(menu, 7), (QByteArrayList{"KEY01", "KEY09", "KEY09H", "KEY02 0", "KEY02 3", "KEY02 2", "KEY09"}));

    SearchRows back;
    ASSERT_EQ(session.read(back), SearchEditorSession::Result::Done);
    EXPECT_EQ(back[9].start, "0162.4000");
    EXPECT_EQ(back[9].end, "0162.5500");
    EXPECT_EQ(back[9].mode, 2);
    EXPECT_EQ(back[9].step, 9);
    EXPECT_EQ(back[9].tag, "NOAA");
    EXPECT_EQ(back[0].start, "0000.0000");

    // A model that lacks the step refuses the send after the check.
    rows[9].step = 10;
    rig.sim->clearTranscript();
    EXPECT_EQ(session.send(rows), SearchEditorSession::Result::Refused);
    EXPECT_EQ(rig.commands(), (QByteArrayList{"SI", "SI"}));
}

TEST(SearchEditorSession, NoScannerTexts)
{
    Rig rig(Model::BC250D);
    rig.sim->goSilent();
    SearchEditorSession session(rig.transport, rig.ui, ModelFlags::fromModel(Model::BC250D));
    SearchRows rows;
    EXPECT_EQ(session.read(rows), SearchEditorSession::Result::NoScanner);
    EXPECT_EQ(session.send(rows), SearchEditorSession::Result::NoScanner);
    // The message, then a line naming the device and speed that were tried.
    const QString tried = QStringLiteral("\nTried test at 19200 baud.");
    EXPECT_EQ(rig.env.prompter.texts(),
              (QStringList{"No BC250/296/785/796 scanner detected at comport. Check baudrate/comport/ scanner is in "
                           "remote mode" + tried,
                           "No scanner detected at comport. Check baudrate/comport/BC250 is in remote mode" + tried}));
}

qint64 msBetween(const TranscriptEntry &a, const TranscriptEntry &b)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(b.time - a.time).count();
}

// "Search Events" alone needs no bank range: it reads and sends with no range option chosen.
TEST(SearchTransfer, SearchEventsAloneNeedNoRangeOption)
{
    Rig rig(Model::BC785D);
    rig.data.image.searchData[0] = {"0150.0000", "0160.0000", "2", "4", "VHF"};
    ASSERT_EQ(rig.run(TransferMode::Send, RangeOption::None), Outcome::Done);
    EXPECT_EQ(rig.sim->module<SimSearch>()->bank(0).step, 4);
    rig.data.image.searchData[0] = {"", "", "", "", ""};
    ASSERT_EQ(rig.run(TransferMode::Read, RangeOption::None), Outcome::Done);
    EXPECT_EQ(rig.data.image.searchData[0][4], "VHF");
    EXPECT_EQ(rig.data.image.searchData[0][3], "4");
    EXPECT_TRUE(rig.env.prompter.texts().isEmpty()) << qPrintable(rig.env.prompter.texts().join('|'));
}

// The read walk of one bank, command for command, with 0.2 s after every key, the display
// query and the hold key that leaves the menu (the next walk's first key must not follow it
// at once).
TEST(SearchTransfer, ReadWalkIsTheMenuSequenceWithItsPauses)
{
    Rig rig(Model::BC250D);
    ASSERT_EQ(rig.run(TransferMode::Read), Outcome::Done);
    const QVector<TranscriptEntry> t = rig.sim->transcript();
    int at = -1;
    for (int i = 0; i < t.size() && at < 0; ++i)
        if (t[i].command == "KEY09H")
            at = i - 1;
    ASSERT_GE(at, 0);
    const QByteArrayList want{"KEY07", "KEY09H", "KEY02 1", "KEY02 4", "LCD", "KEY07", // tag of bank A
                              "KEY07", "KEY09H", "KEY02 1", "KEY02 3", "LCD", "KEY07", // mode
                              "KEY07", "KEY09H", "KEY02 1", "KEY02 2", "LCD", "KEY07", // step
                              "KEY07", "KEY09H", "KEY02 2", "KEY02 4"};                // bank B
    for (int k = 0; k < want.size(); ++k)
        ASSERT_EQ(t[at + k].command, want[k]) << k;
    for (int k = 0; k + 1 < want.size(); ++k) {
        const qint64 gap = msBetween(t[at + k], t[at + k + 1]);
        EXPECT_TRUE(gap >= 195 && gap <= 240) << "after " << want[k].constData() << " (" << k << "): " << gap;
    }
}

// The transfer dialog's menu keys wait the delay of the speed: delay3 at 4800 baud, delay2 at
// 9600, delay1 above.
TEST(SearchTransfer, MenuKeysArePacedByTheSpeedsDelay)
{
    struct Speed
    {
        int baud;
        int pauseMs;
    };
    for (const Speed sp : {Speed{4800, 400}, Speed{9600, 200}, Speed{19200, 100}}) {
        SCOPED_TRACE(sp.baud);
        Rig rig(Model::BC785D, sp.baud);
        rig.data.settings.delay1 = 100;
        rig.data.settings.delay2 = 200;
        rig.data.settings.delay3 = 400;
        rig.data.image.searchData[2] = {"0150.0000", "0160.0000", "2", "", "VHF"};
        ASSERT_EQ(rig.run(TransferMode::Send), Outcome::Done);
        const QVector<TranscriptEntry> t = rig.sim->transcript();
        int at = -1;
        for (int i = 0; i < t.size() && at < 0; ++i)
            if (t[i].command == "KEY09H")
                at = i - 1;
        ASSERT_GE(at, 0);
        const QByteArrayList want{"KEY09", "KEY09H", "KEY02 3", "KEY02 3", "KEY02 2", "KEY09"};
        for (int k = 0; k < want.size(); ++k)
            ASSERT_EQ(t[at + k].command, want[k]) << k;
        for (int k : {0, 1, 2, 3}) { // the option digit goes out with no wait after it
            const qint64 gap = msBetween(t[at + k], t[at + k + 1]);
            EXPECT_TRUE(gap >= sp.pauseMs - 10 && gap <= sp.pauseMs + 40)
                << "after " << want[k].constData() << ": " << gap << " ms";
        }
    }
}

// A lost or garbled display line keeps the bank's value, and the report names it.
TEST(SearchTransfer, LostDisplayLinesKeepTheValuesAndAreNamed)
{
    Rig rig(Model::BC796D);
    for (auto &d : rig.data.image.searchData)
        d = {"0100.0000", "0110.0000", "3", "4", "Kept"};
    const auto before = rig.data.image.searchData;
    for (FaultRule::Kind kind : {FaultRule::Drop, FaultRule::Garble}) {
        rig.data.image.searchData = before;
        rig.sim->clearFaults();
        FaultRule rule;
        rule.kind = kind;
        rule.match = "LCD";
        rule.times = 3; // the tag, mode and step of bank A
        rig.sim->addFault(rule);
        ASSERT_EQ(rig.run(TransferMode::Read), Outcome::Done);
        const auto &d = rig.data.image.searchData;
        EXPECT_EQ(d[0][2], "3");
        EXPECT_EQ(d[0][3], "4");
        EXPECT_EQ(d[0][4], "Kept");
        EXPECT_NE(d[1][4], "Kept"); // bank B was read
        EXPECT_EQ(rig.data.report.failureLines(),
                  (QStringList{"search bank A: tag not read: no display reply",
                               "search bank A: mode not read: no display reply",
                               "search bank A: step not read: no display reply"}));
        EXPECT_EQ(rig.data.report.done("search banks"), 9);
        EXPECT_TRUE(rig.data.report.incomplete());
    }
}

} // namespace
} // namespace korvel::test
