/*
 * Checks the steps a session runs at startup and shutdown: the periodic automatic backup, the
 * questions asked before the program closes and what each answer saves, and a settings round trip
 * across a restart. Prompts and Save As answers are scripted through TestEnv, whose prompter
 * records each message shown with its title, buttons and icon. FakeServices counts commits.
 */
#include "corefixtures.h"
#include "support/testenv.h"

#include "core/documentcommands.h"
#include "core/memfile.h"
#include "core/startup.h"

#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

TEST(Startup, AutomaticBackup)
{
    TestEnv env;
    FakeServices services;
    Session &s = env.session;
    s.settings.backdir = env.homeDir.path();
    s.settings.backupdelay = 3;
    s.image = filledImage();
    s.doc.modified = true;
    const QDir backup(env.home("backup"));

    // The counter counts ticks, and with backupdelay 3 the third tick writes. Traced: 0 becomes 1,
    // then 2, then the third tick writes and resets the counter to 0.
    int counter = 0;
    EXPECT_TRUE(automaticBackupTick(s, services, counter).isEmpty());
    EXPECT_TRUE(backup.exists()) << "the folder is made on the first tick";
    EXPECT_TRUE(automaticBackupTick(s, services, counter).isEmpty());
    const QString written = automaticBackupTick(s, services, counter);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(counter, 0);
    // A written backup goes with exactly one commit through the services.
    EXPECT_EQ(services.commits, 1);
    // The file lands in the backup folder under backdir and can be read back as an image.
    EXPECT_TRUE(written.endsWith(QStringLiteral(" membackup.mem")));
    EXPECT_EQ(QFileInfo(written).absolutePath(), backup.absolutePath());
    MemoryImage back;
    ASSERT_EQ(readMemFile(back, written).status, MemReadResult::Ok);
    EXPECT_EQ(back.at(7, 7, Tag), s.image.at(7, 7, Tag));
    EXPECT_TRUE(s.doc.modified) << "a backup does not stand in for saving the document";

    // Paused while disabled or while another window holds the image.
    struct Case
    {
        int backena;
        bool transfer, editor, panel;
    };
    // Each case pauses the backup: backena 0, or an open transfer window, an editor holding the
    // image or a running panel.
    const Case paused[] = {
        {0, false, false, false}, {1, true, false, false}, {1, false, true, false}, {1, false, false, true}};
    for (const Case &c : paused) {
        s.settings.backena = c.backena;
        s.transferOpen = c.transfer;
        s.editorHoldsImage = c.editor;
        s.panelRunning = c.panel;
        // With the counter at 2 a running tick would write. It stays 2, so a paused tick neither
        // writes nor advances.
        int n = 2;
        EXPECT_TRUE(automaticBackupTick(s, services, n).isEmpty());
        EXPECT_EQ(n, 2);
    }

    // A backup that cannot be written is silent and leaves nothing behind.
    s.settings.backena = 1;
    s.transferOpen = s.editorHoldsImage = s.panelRunning = false;
    const QStringList before = backup.entryList(QDir::Files);
    counter = 2;
    {
        // The size limit applies only inside this scope and makes the write fail. The counter is
        // set to 2 so that this is the writing tick.
        FileSizeLimit limit(1000);
        EXPECT_TRUE(automaticBackupTick(s, services, counter).isEmpty());
    }
    EXPECT_EQ(backup.entryList(QDir::Files), before);
    EXPECT_TRUE(env.prompter.shown.isEmpty());

    // The name comes from the date and time. It holds no path separator or colon, and it contains
    // an underscore.
    const QString name = backupFileName(QDateTime(QDate(2024, 3, 9), QTime(14, 5)));
    EXPECT_TRUE(name.endsWith(QStringLiteral(" membackup.mem")));
    EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(':')) ||
                 name.contains(QLatin1Char('\\')));
    EXPECT_TRUE(name.contains(QLatin1Char('_')));
}

TEST(Startup, ShutdownQuestions)
{
    struct Case
    {
        const char *name;
        int option4;
        QList<Prompter::Button> answers;
        QStringList saveAs; // Save As dialog answers
        bool untitled;
        int loadlast;
        bool closes;
        QStringList texts;
        bool lastUsedWritten;
        bool lastFileWritten;
    };
    const QStringList both{QStringLiteral("Exit Korvel?"), QStringLiteral("Save data?")};
    // Unless option4 is 1, "Exit Korvel?" comes first, and Cancel there stops everything. "Save
    // data?" follows, where Cancel refuses to close and No closes without saving. Yes on an
    // untitled document opens Save As. A cancelled Save As still closes but writes no
    // lastfile.ini. lastused.sav is written whenever the program closes. lastfile.ini also needs
    // loadlast 1, which is why the option4 case with loadlast 0 writes none.
    const Case cases[] = {
        {"cancel at exit",
         0,
         {Prompter::Cancel},
         {},
         false,
         1,
         false,
         {QStringLiteral("Exit Korvel?")},
         false,
         false},
        {"cancel at save", 0, {Prompter::Ok, Prompter::Cancel}, {}, false, 1, false, both, false, false},
        {"no save", 0, {Prompter::Ok, Prompter::No}, {}, false, 1, true, both, true, true},
        {"option4 skips exit",
         1,
         {Prompter::No},
         {},
         false,
         0,
         true,
         {QStringLiteral("Save data?")},
         true,
         false},
        {"untitled, save as",
         0,
         {Prompter::Ok, Prompter::Yes},
         {QStringLiteral("named")},
         true,
         1,
         true,
         both,
         true,
         true},
        {"untitled, save as cancelled",
         0,
         {Prompter::Ok, Prompter::Yes},
         {QString()},
         true,
         1,
         true,
         both,
         true,
         false},
    };
    for (const Case &c : cases) {
        TestEnv env;
        FakeServices services;
        Session &s = env.session;
        DocumentCommands docs(s, services);
        s.settings.option4 = c.option4;
        s.settings.loadlast = c.loadlast;
        s.image.at(0, 1, Frequency) = QStringLiteral("155");
        s.doc.name = c.untitled ? QStringLiteral("Untitled") : env.home("doc.mem");
        s.doc.modified = true;
        env.prompter.answers = c.answers;
        for (const QString &a : c.saveAs)
            env.files.answers << (a.isEmpty() ? a : env.home(a));
        int closed = 0;
        // The callback counts how many times the close step ran.
        EXPECT_EQ(confirmShutdown(s, services, docs, [&] { ++closed; }), c.closes) << c.name;
        EXPECT_EQ(env.prompter.texts(), c.texts) << c.name;
        for (const ScriptedPrompter::Shown &q : env.prompter.shown) {
            const bool exit = q.text == QStringLiteral("Exit Korvel?");
            EXPECT_EQ(q.title, exit ? QStringLiteral("Exit") : QStringLiteral("Warning")) << c.name;
            EXPECT_EQ(q.buttons, exit ? Prompter::Ok | Prompter::Cancel
                                      : Prompter::Yes | Prompter::No | Prompter::Cancel);
            EXPECT_EQ(q.icon, exit ? Prompter::Icon::None : Prompter::Icon::Critical) << c.name;
        }
        // The close callback runs once the exit question is passed or skipped, even when the save
        // question is then cancelled.
        EXPECT_EQ(closed, c.texts.size() == 2 || c.option4 == 1 ? 1 : 0) << c.name;
        EXPECT_EQ(QFile::exists(env.home("lastused.sav")), c.lastUsedWritten) << c.name;
        EXPECT_EQ(QFile::exists(env.home("lastfile.ini")), c.lastFileWritten) << c.name;
        if (c.lastUsedWritten) {
            MemoryImage back;
            ASSERT_EQ(readMemFile(back, env.home("lastused.sav")).status, MemReadResult::Ok);
            // The "155" placed in the image is saved as "0155.0000", so the image is checked
            // before lastused.sav is written.
            EXPECT_EQ(back.at(0, 1, Frequency), QStringLiteral("0155.0000")) << "checked before writing";
        }
        if (c.lastFileWritten) {
            EXPECT_EQ(lastFilePath(s), s.doc.name) << c.name;
        }
    }
}

// The save goes to a folder that does not exist and fails. Shutdown is refused, the document stays
// modified, and a third message follows the two questions. No lastused.sav is written.
TEST(Startup, ShutdownStaysWhenTheSaveFails)
{
    TestEnv env;
    FakeServices services;
    Session &s = env.session;
    DocumentCommands docs(s, services);
    s.doc.name = env.home("no/such/dir/doc.mem");
    s.doc.modified = true;
    env.prompter.answers = {Prompter::Ok, Prompter::Yes};
    EXPECT_FALSE(confirmShutdown(s, services, docs));
    EXPECT_TRUE(s.doc.modified);
    EXPECT_EQ(env.prompter.shown.size(), 3);
    EXPECT_FALSE(QFile::exists(env.home("lastused.sav")));
}

TEST(Startup, SettingsSurviveARestart)
{
    TestEnv env;
    Session &s = env.session;
    ASSERT_TRUE(loadSettings(s));
    s.settings.zero = 1;
    s.settings.backupdelay = 12;
    s.settings.flags = ModelFlags::fromModel(Model::BC785D);
    s.settings.opendir = QStringLiteral("/srv/mem");
    s.image.bankTags[2] = QStringLiteral("Rail");
    saveAllSettings(s);

    TestEnv next;
    // The second environment uses the first one's paths, so it reads the files the first one
    // saved.
    next.session.paths = s.paths;
    ASSERT_TRUE(loadSettings(next.session));
    // Bank tags come back from the program-folder data, which loadSettings alone does not restore.
    loadProgramFolderData(next.session);
    EXPECT_EQ(next.session.settings.zero, 1);
    EXPECT_EQ(next.session.settings.backupdelay, 12);
    EXPECT_EQ(next.session.settings.scannerModel(), Model::BC785D);
    EXPECT_EQ(next.session.settings.opendir, QStringLiteral("/srv/mem"));
    EXPECT_EQ(next.session.image.bankTags[2], QStringLiteral("Rail"));
    // The document itself is not reopened, and its name starts as Untitled.
    EXPECT_EQ(next.session.doc.name, QStringLiteral("Untitled"));
}
