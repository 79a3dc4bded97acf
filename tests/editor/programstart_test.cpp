// Start-up around the main window: options, the settings gate, the file argument and the
// re-open timer of the last file.

#include "support/testenv.h"

#include "app/programstart.h"
#include "core/startup.h"
#include "link/windows/comsetupdialog.h"
#include "core/memfile.h"
#include "editor/window/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test {

TEST(StartOptions, ParsesFoldersFileAndErrors)
{
    struct Case
    {
        QStringList args;
        const char *home;
        const char *config;
        const char *file;
        bool splash;
        bool error;
    };
    // Each row holds the arguments, the expected home folder, user config and file, the splash
    // flag, and whether an error is reported; for example, `--home /h a.mem` takes `/h` as the
    // value and `a.mem` as the file, while two file names keep the first and report an error.
    const Case cases[] = {
        {{}, "", "", "", true, false},
        {{"--home", "/h", "a.mem"}, "/h", "", "a.mem", true, false},
        {{"--user-config=/c", "--no-splash", "--home=/h"}, "/h", "/c", "", false, false},
        {{"--home"}, "", "", "", true, true},
        {{"--bogus"}, "", "", "", true, true},
        {{"a.mem", "b.mem"}, "", "", "a.mem", true, true},
        // Qt's own options stay QApplication's, values and all; "--" ends the options.
        {{"-platform", "offscreen", "-style=fusion", "--reverse", "a.mem"}, "", "", "a.mem", true, false},
        {{"--", "-odd.mem"}, "", "", "-odd.mem", true, false},
        {{"--help", "--version"}, "", "", "", true, false},
    };
    for (const Case &c : cases) {
        // Labels any failure with the argument list joined by spaces, since every row runs in one
        // test.
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const StartOptions o = parseStartOptions(c.args);
        EXPECT_EQ(o.home, QLatin1String(c.home));
        EXPECT_EQ(o.userConfig, QLatin1String(c.config));
        EXPECT_EQ(o.file, QLatin1String(c.file));
        EXPECT_EQ(o.splash, c.splash);
        // The error is a message text, and only whether it is empty is compared.
        EXPECT_EQ(!o.error.isEmpty(), c.error);
    }
}

TEST(StartOptions, HelpAndVersionAreSeenAnywhere)
{
    // `-h` after a file name still sets `help`, and a bare file name leaves it unset.
    EXPECT_TRUE(parseStartOptions({QStringLiteral("a.mem"), QStringLiteral("-h")}).help);
    EXPECT_FALSE(parseStartOptions({QStringLiteral("a.mem")}).help);
    EXPECT_TRUE(parseStartOptions({QStringLiteral("--no-splash"), QStringLiteral("--version")}).version);
    // After `--`, `--version` is taken as a file name and no longer sets `version`.
    EXPECT_FALSE(parseStartOptions({QStringLiteral("--"), QStringLiteral("--version")}).version);
}

// Every test gets a fresh `TestEnv` whose home folder already holds a communication set-up, so
// `startProgram` goes straight to the window.
class ProgramStart : public ::testing::Test
{
protected:
    TestEnv env;

    // A program folder that has been set up before (no first-start set-up).
    ProgramStart() { writeComSetup(); }
    void writeComSetup()
    {
        // Port 1 at 19200 baud with `usbc=0`, a set-up the start-up accepts, unlike the port 25 of
        // the wrong-port test.
        env.writeHomeFile(QStringLiteral("com250.ini"), {QStringLiteral("[com]"), QStringLiteral("port=1"),
                                                         QStringLiteral("baud=19200"), QStringLiteral("usbc=0")});
    }

    // Writes a MEM file into the home folder whose only frequency is bank 0 channel 1 and whose
    // first bank tag is `tag`, then returns its path; a failed write fails the calling test.
    QString writeSample(const QString &name, const QString &tag)
    {
        MemoryImage image;
        image.clearAllChannels();
        image.resetBankTables();
        // Each frequency is given the code `0`, the code an empty frequency cell commits to, so
        // the file holds no blank frequencies.
        for (int b = 0; b < ScannerBanks; ++b)
            for (int c = 1; c <= ChannelsPerBank; ++c)
                image.at(b, c, Frequency) = QStringLiteral("0");
        image.at(0, 1, Frequency) = QStringLiteral("0146.5200");
        image.bankTags[0] = tag;
        const QString path = env.home(name);
        // `EXPECT_TRUE` rather than `ASSERT_TRUE`, because an assertion that returns cannot be
        // used in a function returning `QString`.
        EXPECT_TRUE(writeMemFile(image, env.session.settings, path).ok);
        return path;
    }
};

TEST_F(ProgramStart, FileArgumentOpensOnceTheWindowShows)
{
    StartOptions o;
    o.splash = false;
    o.file = writeSample(QStringLiteral("start.mem"), QStringLiteral("Marine"));
    auto window = startProgram(env.session, o);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // `startProgram` returns with the window shown but the file not yet opened; the short wait
    // lets the event loop open it.
    EXPECT_TRUE(env.session.doc.isUntitled()); // opened from the event loop, not before
    QTest::qWait(20);
    EXPECT_EQ(env.session.doc.name, o.file);
    // The first tab reads `1: Marine`: bank number 1 followed by the tag written into the sample
    // file.
    EXPECT_EQ(window->bankTabs()->tabText(0), QStringLiteral("1: Marine"));
}

TEST_F(ProgramStart, LastFileReopensWhenLoadlastIsOnUnlessAFileIsNamed)
{
    const QString last = writeSample(QStringLiteral("last.mem"), QStringLiteral("Air"));
    const QString named = writeSample(QStringLiteral("named.mem"), QStringLiteral("Rail"));
    // `loadlast=1` turns on the re-open, and `lastfile.ini` holds the path of the last file.
    env.writeHomeFile(QStringLiteral("setup.ini"), {QStringLiteral("[setup]"), QStringLiteral("loadlast=1")});
    env.writeHomeFile(QStringLiteral("lastfile.ini"), {last});
    struct Case
    {
        QString argument;
        QString expectedDocument;
        QString expectedTab;
    };
    const Case cases[] = {{QString(), last, QStringLiteral("1: Air")},
                          {named, named, QStringLiteral("1: Rail")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        // Resets the document so a file opened in the previous case cannot satisfy this case.
        env.session.doc = Document();
        StartOptions o;
        o.splash = false;
        o.file = c.argument;
        auto window = startProgram(env.session, o);
        ASSERT_TRUE(window);
        // Only without a file argument is the untitled state checked, since the named file may
        // follow another path.
        if (c.argument.isEmpty()) {
            EXPECT_TRUE(env.session.doc.isUntitled()); // the re-open waits for its timer
        }
        // 400 ms outlasts the re-open timer; in the named case the document must still be the
        // named file, so the last file did not replace it.
        QTest::qWait(400);
        EXPECT_EQ(env.session.doc.name, c.expectedDocument);
        EXPECT_EQ(window->bankTabs()->tabText(0), c.expectedTab);
    }
}

TEST_F(ProgramStart, WrongComPortEndsBeforeTheWindow)
{
    // Port 25 replaces the fixture's valid set-up, and start-up must refuse it.
    env.writeHomeFile(QStringLiteral("com250.ini"), {QStringLiteral("[com]"), QStringLiteral("port=25")});
    StartOptions o;
    o.splash = false;
    // The null window shows the program stopped before any window, after exactly one message.
    EXPECT_FALSE(startProgram(env.session, o));
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].text.startsWith(QStringLiteral("The comport setting")));
}

// The first start (no communication set-up saved) opens the set-up once the window shows,
// with a line saying what to choose; a demo port chooses its model; a set-up program folder
// starts straight into the window.
TEST_F(ProgramStart, FirstStartLeadsIntoTheCommunicationSetup)
{
    struct Case
    {
        const char *name;
        bool setUp;
        bool ok; // else Cancel
    };
    const Case cases[] = {{"set-up folder", true, true}, {"first start, demo chosen", false, true},
                          {"first start, cancelled", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh environment without the fixture's `com250.ini`, so a first start unless the case
        // writes one.
        TestEnv fresh;
        if (c.setUp)
            fresh.writeHomeFile(QStringLiteral("com250.ini"), {QStringLiteral("[com]"), QStringLiteral("port=2")});
        ASSERT_EQ(isFirstStart(fresh.session.paths), !c.setUp);
        QString intro;
        bool modelFollowed = false;
        bool opened = false;
        // The set-up dialog opens some time after the window shows, so a 20 ms poll waits for it;
        // `opened` makes the handling happen once.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *d = qobject_cast<ComSetupDialog *>(QApplication::activeModalWidget());
            if (!d || opened)
                return;
            opened = true;
            auto *label = d->findChild<QLabel *>(QStringLiteral("intro"));
            // The intro is recorded only when its label exists and is visible, otherwise it is
            // empty.
            intro = label && label->isVisible() ? label->text() : QString();
            QComboBox *ports = d->systemPortList();
            const int demo = ports->findData(QStringLiteral("demo:BC796D"));
            ports->setCurrentIndex(demo);
            // `setCurrentIndex` does not emit `activated`, which Qt emits only on user choice, so
            // the test emits it by hand to reach the model-following code.
            emit ports->activated(demo);
            // `modelFollowed` holds only if choosing the demo port checked the model option at
            // index 3, labelled `BC796D`.
            modelFollowed = d->modelOption(3)->isChecked() && d->modelOption(3)->text() == "BC796D";
            QTest::mouseClick(c.ok ? d->okButton() : d->cancelButton(), Qt::LeftButton);
        });
        poll.start();
        StartOptions o;
        o.splash = false;
        auto window = startProgram(fresh.session, o);
        ASSERT_TRUE(window);
        // The wait runs the event loop long enough for the poll to find the dialog and click its
        // button.
        QTest::qWait(300);
        poll.stop();
        EXPECT_EQ(opened, !c.setUp);
        if (c.setUp) {
            // The set-up folder case never shows the dialog; its port comes from the written
            // `com250.ini`.
            EXPECT_EQ(fresh.session.settings.port, 2);
            continue;
        }
        EXPECT_EQ(intro, firstStartIntro());
        EXPECT_TRUE(intro.contains(QStringLiteral("demo:BC796D")));
        EXPECT_TRUE(modelFollowed);
        // `com250.ini` is written only on OK; Cancel leaves none, so the next start is a first
        // start again.
        EXPECT_EQ(QFile::exists(fresh.home(QStringLiteral("com250.ini"))), c.ok);
        if (c.ok) {
            EXPECT_EQ(fresh.session.settings.device, QStringLiteral("demo:BC796D"));
            EXPECT_EQ(fresh.session.settings.scannerModel(), Model::BC796D);
            // The scanner menu title follows the chosen model, with `&` marking its keyboard
            // accelerator.
            EXPECT_EQ(window->scannerMenu()->title(), QStringLiteral("&BC796D"));
            EXPECT_FALSE(isFirstStart(fresh.session.paths));
        } else {
            // After Cancel the model stays `UBC3300`, the model used without a saved set-up.
            EXPECT_EQ(fresh.session.settings.scannerModel(), Model::UBC3300);
        }
    }
}

} // namespace korvel::test
