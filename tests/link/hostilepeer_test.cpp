// The transfer job against a peer that answers every command with random bytes, split and
// delayed at random, on the simulated clock: the job ends within the retry ladder with the
// usual message, and the memory image changes nowhere but in the channels it was asked to
// read or send.

#include "linkfixture.h"
#include "support/hostilepeer.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

struct HostileLink
{
    HostileLink(quint32 seed, HostilePeer::Options options)
        : peer(clock, seed, options), transport(peer, 19200, stop), ui(env.prompter),
          job(transport, data, ui, env.homeDir.path())
    {
        data.settings.flags = ModelFlags::fromModel(Model::BC785D);
        data.settings.delay1 = 25;
        transport.setClock(clock);
        transport.setDelayMs(25);
        transport.setWholeSecondPause(0);
        transport.open();
    }

    TestEnv env;
    SimulatedLineClock clock;
    HostilePeer peer;
    StopFlag stop;
    LineTransport transport;
    TransferData data;
    RecordingUi ui;
    TransferJob job;
};

// Values everywhere, so that a stray write anywhere shows.
void fillImage(MemoryImage &image)
{
    image.clearAllChannels();
    for (int b = 0; b < BankSlots; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            image.at(b, c, Frequency) = QStringLiteral("0155.%1").arg(c, 4, 10, QLatin1Char('0'));
            image.at(b, c, Tag) = QStringLiteral("B%1C%2").arg(b).arg(c);
            image.at(b, c, Mode) = QStringLiteral("3");
            image.comments[c][b] = QStringLiteral("note");
        }
    for (int b = 0; b < 10; ++b) {
        image.bankTags[b] = QStringLiteral("Tag %1").arg(b);
        image.trunkType[b] = QStringLiteral("2");
        image.idEntries[b][0][0] = QStringLiteral("01234");
        image.searchData[b][0] = QStringLiteral("0118.0000");
    }
}

// A read may set channels 1..3 of bank 0 (the request); a send changes nothing.
void expectOnlyRequestedChannelsChanged(const MemoryImage &before, const MemoryImage &after, bool reading)
{
    auto inRequest = [reading](int bank, int channel) { return reading && bank == 0 && channel >= 1 && channel <= 3; };
    static const QRegularExpression fourFour(QStringLiteral("^[0-9]{4}\\.[0-9]{4}$"));
    for (int f = 0; f < FieldCount; ++f)
        for (int c = 0; c < ChannelSlots; ++c)
            for (int b = 0; b < BankSlots; ++b) {
                const QString &now = after.channels[f][c][b];
                if (!inRequest(b, c)) {
                    ASSERT_EQ(now, before.channels[f][c][b]) << "field " << f << " channel " << c << " bank " << b;
                } else if (f == Frequency && now != before.channels[f][c][b]) {
                    EXPECT_TRUE(now == QLatin1String("Empty") || fourFour.match(now).hasMatch()) << now.toStdString();
                }
            }
    for (int c = 0; c < ChannelSlots; ++c)
        for (int b = 0; b < BankSlots; ++b)
            if (!inRequest(b, c)) {
                ASSERT_EQ(after.comments[c][b], before.comments[c][b]);
            }
    EXPECT_EQ(after.bankTags, before.bankTags);
    EXPECT_EQ(after.trunkType, before.trunkType);
    EXPECT_EQ(after.trunkSystemSettings, before.trunkSystemSettings);
    EXPECT_EQ(after.trunkBankSettings, before.trunkBankSettings);
    EXPECT_EQ(after.idEntries, before.idEntries);
    EXPECT_EQ(after.idListTags, before.idListTags);
    EXPECT_EQ(after.searchData, before.searchData);
    EXPECT_EQ(after.scanBankActive, before.scanBankActive);
    for (int b = 0; b < 10; ++b)
        if (after.priorityChannels[b] != before.priorityChannels[b]) {
            EXPECT_GE(after.priorityChannels[b], b * 100 + 1);
            EXPECT_LE(after.priorityChannels[b], b * 100 + 100);
        }
}

TEST(HostilePeer, TransferEndsWithTheUsualMessageAndChangesOnlyItsChannels)
{
    const QString timeout =
        QStringLiteral("Communication Timeout. Please check if scanner is switched on/connected/in remote mode.");
    const QString crlf = QStringLiteral("CRLF timeout _ check baudrate / comport settings.");
    const QString noScanner = cmd::noScannerMessage(cmd::DetectPurpose::Read, QStringLiteral("hostile"), 19200);
    const QString noScannerSend = cmd::noScannerMessage(cmd::DetectPurpose::Send, QStringLiteral("hostile"), 19200);
    HostilePeer::Options noisy;
    HostilePeer::Options unterminated;
    unterminated.finalCrPercent = 0;
    HostilePeer::Options chatty; // always a reply, always ended, quickly
    chatty.finalCrPercent = 100;
    chatty.silentPercent = 0;
    chatty.maxDelayMs = 200;
    struct Case
    {
        TransferMode mode;
        bool identifies; // answers "SI" with the model, then turns hostile
        HostilePeer::Options options;
        QStringList messages; // the one message must be one of these
    };
    const Case cases[] = {
        {TransferMode::Read, false, noisy, {noScanner}},
        {TransferMode::Read, true, noisy, {timeout, crlf}},
        {TransferMode::Read, true, unterminated, {crlf, timeout}},
        {TransferMode::Read, true, chatty, {timeout}},
        {TransferMode::Send, false, noisy, {noScannerSend}},
        {TransferMode::Send, true, noisy, {timeout, crlf}},
        {TransferMode::Send, true, chatty, {timeout}},
    };
    int run = 0;
    for (const Case &c : cases) {
        for (quint32 seed : {1u, 7u, 42u}) {
            SCOPED_TRACE(testing::Message() << "case " << run << " seed " << seed);
            HostileLink link(seed, c.options);
            if (c.identifies)
                link.peer.answer("SI", "BC785D");
            fillImage(link.data.image);
            const auto before = std::make_unique<MemoryImage>(link.data.image);
            TransferRequest r;
            r.option = RangeOption::ChannelRange;
            r.start = QStringLiteral("1");
            r.end = QStringLiteral("3");
            link.env.prompter.answer(Prompter::Yes); // "Please confirm data upload."

            const auto start = link.clock.now();
            const Outcome o = c.mode == TransferMode::Read ? link.job.read(r) : link.job.send(r);
            const double seconds = std::chrono::duration<double>(link.clock.now() - start).count();

            EXPECT_EQ(o, c.identifies ? Outcome::Stopped : Outcome::NoScanner);
            // Ten time-outs of one second, each followed by the reopening pauses, and at most
            // one two-second line time-out: the ladder ends well within a minute.
            EXPECT_LT(seconds, 60.0);
            EXPECT_GT(link.peer.commands.size(), 0);
            const QStringList texts =
                link.env.prompter.texts().filter(QRegularExpression(QStringLiteral("^(?!Please confirm data upload)")));
            ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(c.messages.contains(texts.first())) << texts.first().toStdString();
            // The time-out message comes only at the top of the ladder.
            if (texts.first() == timeout) {
                EXPECT_EQ(link.ui.statuses.filter(QStringLiteral("retrycount")).value(7),
                          QStringLiteral("Error: retrycount: 10"));
            }
            expectOnlyRequestedChannelsChanged(*before, link.data.image, c.mode == TransferMode::Read);
        }
        ++run;
    }
}

} // namespace
} // namespace korvel::test
