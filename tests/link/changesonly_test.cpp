// The record of what the scanner holds after each transfer, the set of changes since, and a
// send of only those changes, against the in-process simulator on a simulated clock.

#include "link/transfer/changedset.h"
#include "link/transfer/scannerrecord.h"

#include "core/memdiff.h"
#include "core/lineclock.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"
#include "linkfixture.h"

#include "link/windows/transferdialog.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// The port name stored in each record. The first test checks that it is kept.
const QString Port = QStringLiteral("/dev/ttyUSB0");

// A job on the simulated clock: a whole read of 1000 channels takes milliseconds.
struct ClockFixture
{
    // Members are initialised in their declaration order. sim must come before port, port and stop
    // before transport, and transport, data and ui before job, because each is built from the ones
    // before it.
    explicit ClockFixture(Model model = Model::BC785D)
        : sim(std::make_shared<ScannerSimulator>(model)), port(sim, QStringLiteral("test")),
          transport(port, 19200, stop), ui(env.prompter), job(transport, data, ui, env.homeDir.path())
    {
        // Both the port and the transport use the simulated clock, so waits advance that clock
        // instead of sleeping.
        port.setClock(clock);
        transport.setClock(clock);
        data.settings.flags = ModelFlags::fromModel(model);
        data.settings.delay1 = 25;
        data.settings.expert = 1;
        transport.setDelayMs(25);
        transport.setWholeSecondPause(0);
        transport.open();
    }
    QString folder() const { return env.homeDir.path(); }

    // Clears the transcript after opening, so the simulator's command list holds this transfer
    // only. Then records the outcome the same way a real transfer would.
    Outcome transfer(TransferMode mode, const TransferRequest &r)
    {
        job.open(mode);
        sim->clearTranscript();
        const Outcome o = mode == TransferMode::Read ? job.read(r) : job.send(r);
        recordTransfer(folder(), Port, mode, r, o, data);
        return o;
    }
    // Empty bank names become a single space, matching how a blank bank tag is written to the
    // scanner.
    Outcome readAll()
    {
        TransferRequest r;
        r.option = RangeOption::AllBanks;
        const Outcome o = transfer(TransferMode::Read, r);
        // The window then takes the scanner's bank names as the bank tags.
        if (data.scanner.namesReadOk)
            for (int b = 0; b < 10; ++b)
                data.image.bankTags[b] = data.scanner.names[b].isEmpty() ? QStringLiteral(" ") : data.scanner.names[b];
        return o;
    }
    std::unique_ptr<ScannerRecord> record()
    {
        auto r = std::make_unique<ScannerRecord>();
        // Returns null when no record could be loaded for the BC785D from the folder.
        return r->load(folder(), Model::BC785D) ? std::move(r) : nullptr;
    }
    QByteArrayList commandsAfterDetection() const
    {
        QByteArrayList all;
        for (const QByteArray &c : sim->commands())
            all << c;
        // Keeps only the commands after the last SI. If no SI was sent, all commands are kept.
        const int si = all.lastIndexOf("SI");
        return si < 0 ? all : all.mid(si + 1);
    }

    TestEnv env;
    SimulatedLineClock clock;
    std::shared_ptr<ScannerSimulator> sim;
    SimulatorLinePort port;
    StopFlag stop;
    LineTransport transport;
    TransferData data;
    RecordingUi ui;
    TransferJob job;
};

// n is an absolute channel number. As these tests use it, 7 maps to (0, 7), 250 to (2, 50) and
// 1000 to (9, 100). The ten other fields always get the same fixed values.
void fillChannel(MemoryImage &im, int n, const QString &freq, const QString &tag)
{
    const int b = bankOfAbsolute(n), c = channelOfAbsolute(n);
    const char *values[] = {"0", "0", "3", "0", "1", "151", "0", "1", "3", "4"};
    const Field fields[] = {Trunk, Record, DelayTime, AuxFlag, Beep, PlDpl, Lockout, Attenuator, Mode, Field::Step};
    im.at(b, c, Frequency) = freq;
    im.at(b, c, Tag) = tag;
    for (int i = 0; i < 10; ++i)
        im.at(b, c, fields[i]) = QLatin1String(values[i]);
}

std::vector<ImageDifference> channelDiffs(const MemoryImage &a, const MemoryImage &b)
{
    // Compares only the channels of all ten banks, with the bank-level, trunk, ID and search parts
    // left out.
    DiffScope scope;
    scope.lastBank = 9;
    scope.bankLevel = scope.trunk = scope.ids = scope.search = false;
    return diffImages(a, b, 1, scope);
}

TEST(ScannerRecord, CleanReadKeepsWhatTheScannerHoldsAndItsPort)
{
    ClockFixture f;
    f.sim->setChannel(7, simChannel(1625500, "Weather", 3, 4));
    f.sim->setChannel(1000, simChannel(4510000, "Last", 0, 3));
    f.sim->setBankName(2, "Fire");
    ASSERT_EQ(f.readAll(), Outcome::Done);
    ASSERT_FALSE(f.data.report.incomplete());
    auto rec = f.record();
    ASSERT_TRUE(rec);
    EXPECT_TRUE(channelDiffs(*rec->image, f.data.image).empty());
    EXPECT_EQ(rec->image->at(0, 7, Tag), QStringLiteral("Weather"));
    EXPECT_EQ(rec->image->bankTags[2], QStringLiteral("Fire"));
    EXPECT_EQ(rec->port, Port);
    EXPECT_TRUE(rec->time.isValid());
    // A full read confirms the channels, bank tags and priority channels; the other parts stay
    // unconfirmed.
    EXPECT_TRUE(rec->known.channels && rec->known.bankTags && rec->known.priorityChannels);
    EXPECT_FALSE(rec->known.trunk || rec->known.ids || rec->known.search || rec->known.activeBanks);
    EXPECT_TRUE(QFile::exists(f.folder() + QStringLiteral("/scanners/BC785D.mem")));
    EXPECT_TRUE(QFile::exists(f.folder() + QStringLiteral("/scanners/BC785D.ini")));
}

TEST(ScannerRecord, APartialTransferStartsNoRecordButUpdatesOne)
{
    ClockFixture f;
    TransferRequest bank;
    bank.option = RangeOption::SingleBank;
    bank.bank = 3;
    ASSERT_EQ(f.transfer(TransferMode::Read, bank), Outcome::Done);
    // A single-bank read with no earlier record creates none.
    EXPECT_FALSE(f.record()) << "one bank says nothing about the other nine";

    ASSERT_EQ(f.readAll(), Outcome::Done);
    f.sim->setChannel(305, simChannel(1554750, "New", 0, 3));
    f.sim->setChannel(505, simChannel(1554750, "Elsewhere", 0, 3));
    // With a record in place, a single-bank read updates that bank only. Channel 305, in bank
    // index 3, is updated; 505, in bank index 5, keeps the empty frequency from the earlier full
    // read.
    ASSERT_EQ(f.transfer(TransferMode::Read, bank), Outcome::Done);
    auto rec = f.record();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->image->at(3, 5, Tag), QStringLiteral("New"));
    EXPECT_EQ(parseNumber(rec->image->at(5, 5, Frequency)), 0.0) << "bank 6 was not read";
}

TEST(ScannerRecord, SendUpdatesItAndAStoppedSendOnlyTheChannelsDone)
{
    ClockFixture f;
    ASSERT_EQ(f.readAll(), Outcome::Done);
    // A send of channels 1..5; the scanner goes silent in channel 4, after 3 channels went through.
    for (int n = 1; n <= 5; ++n)
        fillChannel(f.data.image, n, QStringLiteral("0160.%1000").arg(n), QStringLiteral("Ch %1").arg(n));
    TransferRequest r;
    r.option = RangeOption::ChannelRange;
    r.start = QStringLiteral("1");
    r.end = QStringLiteral("5");
    f.job.open(TransferMode::Send);
    f.sim->clearTranscript();
    const int before = f.sim->commandCount();
    // detection (2 SI), KEY07 x2, channel 1 (MA + 11 exchanges), channels 2, 3 (11 each), then 2 of channel 4
    f.sim->setSilentAfter(before + 2 + 2 + 12 + 11 + 11 + 2);
    const Outcome o = f.job.send(r);
    recordTransfer(f.folder(), Port, TransferMode::Send, r, o, f.data);
    ASSERT_EQ(o, Outcome::Stopped);
    auto rec = f.record();
    ASSERT_TRUE(rec);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(rec->image->at(0, n, Tag), n <= 3 ? QStringLiteral("Ch %1").arg(n) : QString(" ")) << n;
    EXPECT_EQ(parseNumber(rec->image->at(0, 4, Frequency)), 0.0);

    // A clean send afterwards takes them all.
    f.sim->speakAgain();
    // speakAgain ends the silence, so the same range now completes, and the record takes channel 5
    // as well.
    ASSERT_EQ(f.transfer(TransferMode::Send, r), Outcome::Done);
    rec = f.record();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->image->at(0, 5, Tag), QStringLiteral("Ch 5"));
}

TEST(ChangedSet, CountsWhatDiffersFromTheRecord)
{
    struct Case
    {
        const char *what;
        std::function<void(MemoryImage &)> edit;
        // Absolute numbers of the changed channels. Bank tags and priority channels count in
        // count() but are not listed here.
        std::vector<int> channels;
        int count;
    };
    const std::vector<Case> cases = {
        {"nothing", [](MemoryImage &) {}, {}, 0},
        {"one field", [](MemoryImage &m) { m.at(0, 7, Mode) = QStringLiteral("2"); }, {7}, 1},
        {"a code written otherwise", [](MemoryImage &m) { m.at(0, 7, PlDpl) = QStringLiteral("2L"); }, {}, 0},
        {"a cleared channel", [](MemoryImage &m) { m.at(2, 50, Frequency) = QStringLiteral("0"); }, {250}, 1},
        {"a tag only", [](MemoryImage &m) { m.at(9, 100, Tag) = QStringLiteral("Renamed"); }, {1000}, 1},
        {"a bank tag", [](MemoryImage &m) { m.bankTags[4] = QStringLiteral("Air"); }, {}, 1},
        {"a priority channel", [](MemoryImage &m) { m.priorityChannels[1] = 150; }, {}, 1},
        {"a new channel and a bank tag", [](MemoryImage &m) {
             fillChannel(m, 512, QStringLiteral("0460.0000"), QStringLiteral("Ops"));
             m.bankTags[0] = QStringLiteral("Pol");
         }, {512}, 2},
    };
    Settings settings;
    settings.flags = ModelFlags::fromModel(Model::BC785D);
    // synctagst = 1 makes bank-tag differences count as changes.
    settings.synctagst = 1;
    auto record = std::make_unique<MemoryImage>();
    fillChannel(*record, 7, QStringLiteral("0162.5500"), QStringLiteral("Weather"));
    fillChannel(*record, 250, QStringLiteral("0155.2200"), QStringLiteral("Fire"));
    fillChannel(*record, 1000, QStringLiteral("0451.0000"), QStringLiteral("Last"));
    RecordKnowledge known;
    known.channels = known.bankTags = known.priorityChannels = known.activeBanks = true;
    known.trunk = known.ids = known.search = true;
    for (const Case &c : cases) {
        // Each case edits its own copy of the record, so edits from one case do not carry into the
        // next.
        auto doc = std::make_unique<MemoryImage>(*record);
        c.edit(*doc);
        const ChangedSet set = changedSince(*doc, *record, known, settings);
        EXPECT_EQ(set.channels, c.channels) << c.what;
        EXPECT_EQ(set.count(), c.count) << c.what;
    }
    // Without "send bank tags" a bank tag is not something the send would send.
    settings.synctagst = 0;
    auto doc = std::make_unique<MemoryImage>(*record);
    doc->bankTags[4] = QStringLiteral("Air");
    EXPECT_EQ(changedSince(*doc, *record, known, settings).count(), 0);
    // A part no transfer confirmed counts as changed.
    settings.synctagst = 1;
    known.bankTags = false;
    // With bank tags unconfirmed, all ten count as changed even though the two images are
    // identical.
    EXPECT_EQ(changedSince(*record, *record, known, settings).count(), 10);
}

TEST(ChangesOnly, SendsExactlyTheChangedChannelsAndLeavesKeypadChangesAlone)
{
    ClockFixture f;
    f.data.settings.synctagst = 1;
    // These channels are set before the full read, so the record holds them.
    for (int n : {5, 6, 250, 999})
        f.sim->setChannel(n, simChannel(1554750, "Old", 0, 3));
    ASSERT_EQ(f.readAll(), Outcome::Done);
    auto rec = f.record();
    ASSERT_TRUE(rec);

    // Three edits in the document; meanwhile the owner changes channel 999 on the keypad.
    MemoryImage &doc = f.data.image;
    fillChannel(doc, 5, QStringLiteral("0162.5500"), QStringLiteral("Weather"));
    doc.at(2, 50, Frequency) = QStringLiteral("0");
    doc.at(0, 6, Tag) = QStringLiteral("Renamed");
    doc.bankTags[0] = QStringLiteral("Police");
    // The keypad edit happens after the read, so both the record and the document still show the
    // old channel 999, and it is not counted as a change.
    f.sim->setChannel(999, simChannel(4600000, "Keypad", 0, 3));

    TransferRequest r;
    r.option = RangeOption::AllBanks;
    r.verify = true;
    r.changes = std::make_shared<ChangedSet>(changedSince(doc, *rec->image, rec->known, f.data.settings));
    // The bank tag edit counts as a change but does not appear in this channel list.
    EXPECT_EQ(r.changes->channels, (std::vector<int>{5, 6, 250}));
    ASSERT_EQ(f.transfer(TransferMode::Send, r), Outcome::Done);
    EXPECT_FALSE(f.data.report.incomplete()) << f.data.report.lines().join(QLatin1Char('\n')).toStdString();

    const QByteArrayList cmds = f.commandsAfterDetection();
    // Channel 5 is the first one sent of bank 1: selected, then written field by field.
    const QByteArrayList channel5 = {"KEY07", "KEY07", "MA005", "PM005 01625500", "ST 25K", "PM005 01625500", "LOF",
                                     "ATN", "ARF", "DLN +4", "BAN C 005", "TA C 005 Weather", "RM NFM", "CS002L"};
    // The send must start with exactly this sequence.
    EXPECT_EQ(cmds.mid(0, channel5.size()), channel5);
    EXPECT_EQ(cmds.count("PM250 00000000"), 1) << "the cleared channel goes out in the clearing form";
    EXPECT_EQ(cmds.count("MA250"), 2) << "selected before the write and read back once by verify";
    EXPECT_EQ(cmds.count("TA C 006 Renamed"), 1);
    EXPECT_EQ(cmds.count("TA B A Police"), 1);
    // Besides the bank 1 tag, no other bank tag, no priority channel, and nothing naming 999 or
    // PM001 may be sent.
    for (const QByteArray &c : cmds) {
        EXPECT_FALSE(c.startsWith("TA B") && c != "TA B A Police") << c.constData();
        EXPECT_FALSE(c.startsWith("PC ")) << c.constData();
        EXPECT_FALSE(c.contains("999") || c.contains("PM001")) << c.constData();
    }
    EXPECT_EQ(f.sim->channel(999).tag, "Keypad");

    // What the scanner holds now equals the document, apart from the keypad change.
    doc.at(9, 99, Frequency) = QStringLiteral("0460.0000");
    // Copies the data before readAll overwrites f.data.image with what the scanner now holds.
    TransferData sent = f.data;
    ASSERT_EQ(f.readAll(), Outcome::Done);
    const auto left = channelDiffs(sent.image, f.data.image);
    // Any channel still differing must be 999, the one changed on the keypad.
    for (const ImageDifference &d : left)
        EXPECT_EQ(d.absolute(), 999) << diffLine(d, sent.image, f.data.image).toStdString();
}

TEST(ChangesOnly, NothingChangedSendsNoChannel)
{
    ClockFixture f;
    f.sim->setChannel(5, simChannel(1554750, "Old", 0, 3));
    ASSERT_EQ(f.readAll(), Outcome::Done);
    auto rec = f.record();
    ASSERT_TRUE(rec);
    TransferRequest r;
    r.option = RangeOption::AllBanks;
    r.changes = std::make_shared<ChangedSet>(changedSince(f.data.image, *rec->image, rec->known, f.data.settings));
    EXPECT_EQ(r.changes->count(), 0);
    ASSERT_EQ(f.transfer(TransferMode::Send, r), Outcome::Done);
    // With nothing changed, the send after detection must neither select nor write any channel.
    for (const QByteArray &c : f.commandsAfterDetection())
        EXPECT_FALSE(c.startsWith("PM") || c.startsWith("MA")) << c.constData();
}

} // namespace
} // namespace korvel::test

namespace korvel::test {
namespace {

// The send dialog's choice, through its widgets, against the demo scanner.
struct SendDialogFixture
{
    SendDialogFixture()
    {
        // Resets the demo scanner's faults, silence and memory, so each test starts from the same
        // state.
        sim = demoScanner(Model::BC796D);
        sim->clearFaults();
        sim->speakAgain();
        sim->clearMemory();
        env.session.settings.device = QStringLiteral("demo:BC796D");
        env.session.settings.delay1 = 25;
        env.session.settings.expert = 1;
        env.session.settings.flags = ModelFlags::fromModel(Model::BC796D);
    }
    // Saves a record for the BC796D under the demo port name, with the channels, bank tags and
    // priority channels marked as confirmed.
    void saveRecord(const MemoryImage &image)
    {
        ScannerRecord record;
        *record.image = image;
        record.known.channels = record.known.bankTags = record.known.priorityChannels = true;
        record.time = QDateTime(QDate(2026, 12, 1), QTime(9, 30));
        record.port = QStringLiteral("demo:BC796D");
        ASSERT_TRUE(record.save(env.session.paths.home, Model::BC796D, nullptr, QStringLiteral("demo:BC796D")));
    }
    void open()
    {
        // The dialog reads the record and the counts when it is built, so it is rebuilt after each
        // change to the record or the image.
        dialog = std::make_unique<TransferDialog>(env.session, TransferMode::Send, memory);
        dialog->show();
        waitJob();
    }
    void waitJob()
    {
        // Waits at most 600 × 25 ms = 15 s while a job runs.
        for (int i = 0; i < 600 && dialog->jobRunning(); ++i)
            QTest::qWait(25);
    }
    // Finds a widget by its object name; returns null when there is none.
    template <typename T> T *child(const char *name) { return dialog->findChild<T *>(QLatin1String(name)); }

    TestEnv env;
    std::shared_ptr<ScannerSimulator> sim;
    LinkMemory memory;
    std::unique_ptr<TransferDialog> dialog;
};

TEST(ChangesOnlyDialog, OfferedOnlyWithARecordAndCountedBeforeTheStart)
{
    SendDialogFixture f;
    fillChannel(f.env.session.image, 12, QStringLiteral("0162.5500"), QStringLiteral("Weather"));
    f.open();
    // Without a record, the change-only option is not created at all.
    EXPECT_EQ(f.child<QRadioButton>("optChanged"), nullptr) << "no record of the BC796D yet";
    f.dialog->reject();

    auto record = std::make_unique<MemoryImage>(f.env.session.image);
    f.saveRecord(*record);
    f.open();
    auto *choice = f.child<QRadioButton>("optChanged");
    ASSERT_NE(choice, nullptr);
    // The count shown is 0 while the document equals the record.
    EXPECT_EQ(choice->text(), QStringLiteral("Only channels changed since the last transfer (0)"));
    EXPECT_TRUE(f.child<QLabel>("changedNote")->text().contains(
        QStringLiteral("Changes made on the scanner's own keys since then are not seen.")));
    choice->setChecked(true);
    EXPECT_FALSE(f.child<QPushButton>("sendButton")->isEnabled()) << "nothing to send";
    // Choosing this other option re-enables the send button.
    f.child<QRadioButton>("Option3D2_0")->setChecked(true);
    EXPECT_TRUE(f.child<QPushButton>("sendButton")->isEnabled());
    f.dialog->reject();

    // Two edits: the count follows, and the send writes those channels only.
    f.env.session.image.at(0, 12, Tag) = QStringLiteral("NOAA");
    fillChannel(f.env.session.image, 345, QStringLiteral("0460.1250"), QStringLiteral("Ops"));
    f.open();
    choice = f.child<QRadioButton>("optChanged");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->text(), QStringLiteral("Only channels changed since the last transfer (2)"));
    // Clicks eight pixels in from the left edge, at half the button's height.
    QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, QPoint(8, choice->height() / 2));
    ASSERT_TRUE(choice->isChecked());
    f.sim->clearTranscript();
    QTest::mouseClick(f.child<QPushButton>("sendButton"), Qt::LeftButton);
    f.waitJob();
    EXPECT_EQ(f.dialog->lastOutcome(), Outcome::Done);
    QByteArrayList writes;
    for (const QByteArray &c : f.sim->commands())
        if (c.startsWith("PM"))
            writes << c.left(5);
    // Only the two edited channels are written, each with two PM commands.
    EXPECT_EQ(writes, (QByteArrayList{"PM012", "PM012", "PM345", "PM345"}));
    EXPECT_EQ(f.sim->channel(12).tag, "NOAA");
    ScannerRecord after;
    ASSERT_TRUE(after.load(f.env.session.paths.home, Model::BC796D, QStringLiteral("demo:BC796D")));
    // The record loads under the demo port, but exists() without a port finds none, so the demo
    // scanner's record is kept apart from the user's.
    EXPECT_FALSE(ScannerRecord::exists(f.env.session.paths.home, Model::BC796D))
        << "the demo scanner's record is its own, never the user's scanner's";
    EXPECT_EQ(after.image->at(3, 45, Tag), QStringLiteral("Ops"));
}

} // namespace
} // namespace korvel::test
