// Long transfers say where they are and how they ended: the position line with the time left,
// and the verdict of a verified send, through the real transfer dialog and the demo scanner.

#include "support/testenv.h"

#include "link/windows/transferdialog.h"
#include "link/transfer/transferprogress.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Each expected text fits the time per finished channel, elapsedMs / (n - 1), times the channels
// still to go, total - n + 1: for channel 101 of 1000 after 27000 ms that is 270 ms × 900 = 243 s,
// shown as 4 min 3 s.
TEST(TransferProgressText, ChannelOfTotalAndTimeLeft)
{
    struct Case
    {
        int n, total;
        qint64 elapsedMs;
        const char *text;
    };
    // The first two rows have fewer than two channels started, so no time left is shown; 200 ms
    // left rounds down to 0 s, and a time of an hour drops the seconds.
    const Case cases[] = {
        {1, 1000, 0, "channel 1 of 1000"},
        {2, 1000, 250, "channel 2 of 1000"}, // one channel says too little
        {101, 1000, 27000, "channel 101 of 1000, about 4 min 3 s left"},
        {3, 3, 400, "channel 3 of 3, about 0 s left"},
        {501, 1000, 3600000, "channel 501 of 1000, about 1 h 0 min left"},
        {11, 20, 20000, "channel 11 of 20, about 20 s left"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TransferProgress::position(c.n, c.total, c.elapsedMs), QLatin1String(c.text)) << c.n;
}

TEST(TransferProgressDialog, VerifiedSendEndsWithItsVerdict)
{
    // The demo scanner's faults and memory are cleared first, so the verify after the send meets
    // only what this send writes.
    auto sim = demoScanner(Model::BC785D);
    sim->clearFaults();
    sim->clearMemory();
    TestEnv env;
    env.session.settings.device = QStringLiteral("demo:BC785D");
    env.session.settings.delay1 = 25;
    env.session.settings.expert = 1;
    env.session.settings.flags = ModelFlags::fromModel(Model::BC785D);
    for (int c = 1; c <= 3; ++c) {
        // Bank 0, channels 1 to 3 get 0155.1000, 0155.2000 and 0155.3000, the channels the range 1
        // to 3 below covers.
        env.session.image.at(0, c, Frequency) = QStringLiteral("0155.%1000").arg(c);
        env.session.image.at(0, c, Tag) = QStringLiteral("Ch %1").arg(c);
    }
    LinkMemory memory;
    TransferDialog dialog(env.session, TransferMode::Send, memory);
    // Polls for up to 400 × 25 ms, 10 s, until the dialog's job ends; it is used once for the
    // opening the dialog runs when shown and once for the send.
    auto wait = [&dialog] {
        for (int i = 0; i < 400 && dialog.jobRunning(); ++i)
            QTest::qWait(25);
    };
    dialog.show();
    wait();
    dialog.findChild<QCheckBox *>(QStringLiteral("verifyAfterSend"))->setChecked(true);
    QTest::mouseClick(dialog.findChild<QRadioButton *>(QStringLiteral("Option3D2_2")), Qt::LeftButton);
    dialog.findChild<QLineEdit *>(QStringLiteral("Text10_0"))->setText(QStringLiteral("1"));
    dialog.findChild<QLineEdit *>(QStringLiteral("Text10_1"))->setText(QStringLiteral("3"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("sendButton")), Qt::LeftButton);
    wait();
    EXPECT_EQ(dialog.lastOutcome(), Outcome::Done);
    ASSERT_FALSE(env.prompter.shown.isEmpty());
    EXPECT_EQ(env.prompter.shown.last().title, QStringLiteral("Verify"));
    EXPECT_EQ(env.prompter.shown.last().text, QStringLiteral("Verified: 3 channels match"));
    const QString position = dialog.findChild<QLabel *>(QStringLiteral("positionText"))->text();
    EXPECT_EQ(position, QStringLiteral("channel 3 of 3")) << "no estimate of the time left once the send has ended";
}

} // namespace
} // namespace korvel::test
