/*
 * Tests DocumentCommands' open, save, save as, new and Talmex import on a TestEnv session with a
 * fake prompter, a fake file dialog and FakeServices. Each test first queues answers on
 * env.prompter and env.files, then calls a command. It checks the questions shown, the dialog
 * requests, the session's document name and modified flag, and what ends up on disk. A dialog with
 * no answer left in the queue counts as cancelled, which several steps rely on.
 */
#include "corefixtures.h"
#include "support/testenv.h"

#include "core/documentcommands.h"
#include "core/memfile.h"
#include "core/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFile>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// The question shown before a command throws away a modified table. Its lines are separated by CR
// LF.
const QString SaveQuestion =
    QStringLiteral("This will clear your table.\r\nIf not saved, data is lost!\r\nSave data?");

class Documents : public ::testing::Test
{
protected:
    Documents() : docs(env.session, services) { env.session.settings.opendir = env.homeDir.path(); }
    Session &s() { return env.session; }
    // Writes m, by default filledImage, into the temporary home with the session settings and
    // returns the path.
    QString saved(const char *name, const MemoryImage &m = filledImage())
    {
        const QString p = env.home(QLatin1String(name));
        EXPECT_TRUE(writeMemFile(m, s().settings, p).ok);
        return p;
    }

    TestEnv env;
    FakeServices services;
    DocumentCommands docs;
};

TEST_F(Documents, OpenAsksDialogAndReads)
{
    const QString path = saved("a.mem");
    // A modified document makes open ask the save question. Answering No skips the save and goes
    // on to the file dialog.
    s().doc.modified = true;
    s().settings.option9 = 1;
    env.prompter.answer(Prompter::No);
    env.files.answers << path;
    ASSERT_TRUE(docs.open());

    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text, SaveQuestion);
    EXPECT_EQ(env.prompter.shown[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(env.prompter.shown[0].buttons, Prompter::Yes | Prompter::No | Prompter::Cancel);
    ASSERT_EQ(env.files.requests.size(), 1);
    EXPECT_EQ(env.files.requests[0].filter, QStringLiteral("KORVEL Data Files|*.mem|All Files|*.*"));
    // First use: the user's documents folder, not the program folder beside backup/.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expected folder is the documents folder when it exists, otherwise the home directory.
    EXPECT_EQ(env.files.requests[0].folder, QFileInfo(docs).isDir() ? docs : QDir::homePath());
    EXPECT_EQ(s().doc.name, path);
    EXPECT_EQ(s().image.at(4, 4, Tag), filledImage().at(4, 4, Tag));
    EXPECT_FALSE(s().doc.modified) << "a file just read is what is on disk, whatever came before";
    EXPECT_TRUE(s().easyTags.contains(filledImage().at(4, 4, Tag)));
    EXPECT_GE(services.redraws, 1);
    EXPECT_GE(services.captionRefreshes, 1);
    ASSERT_FALSE(services.progress.empty());
    // The last progress value is -1, which ends the progress display.
    EXPECT_EQ(services.progress.back(), -1);
}

TEST_F(Documents, OpenStopsOnCancelAndOnOtherNames)
{
    const QString path = saved("b.mem");
    // Cancel at the question: no dialog.
    s().doc.modified = true;
    env.prompter.answer(Prompter::Cancel);
    // Cancel at the question makes open return false before any dialog is requested.
    EXPECT_FALSE(docs.open());
    EXPECT_TRUE(env.files.requests.isEmpty());
    // A name without .mem / .MEM / .R3C does nothing.
    s().doc.modified = false;
    QFile::copy(path, env.home("b.txt"));
    env.files.answers << env.home("b.txt");
    EXPECT_FALSE(docs.open());
    EXPECT_TRUE(s().doc.isUntitled());
    // The dialog cancelled.
    EXPECT_FALSE(docs.open());
    EXPECT_TRUE(s().image.isEmptyChannel(0, 1));
}

TEST_F(Documents, OpenReportsBadFiles)
{
    s().doc.name = env.home("current.mem");
    s().image.at(0, 1, Frequency) = QStringLiteral("0155.0000");
    // An unreadable file gives one message with an OK button and no icon. The current image and
    // name stay as they were.
    env.writeHomeFile("x.mem", {"NOT A KORVEL FILE"});
    env.files.answers << env.home("x.mem");
    EXPECT_FALSE(docs.open());
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("File is not compatible with this version.")});
    EXPECT_EQ(env.prompter.shown.first().icon, Prompter::Icon::None);
    EXPECT_EQ(env.prompter.shown.first().buttons, Prompter::Ok);
    EXPECT_EQ(s().image.at(0, 1, Frequency), QStringLiteral("0155.0000"));
    EXPECT_EQ(s().doc.name, env.home("current.mem"));

    // The last file named by lastfile.ini has gone: message, Untitled, loadlast off.
    s().settings.loadlast = 1;
    // openPath of a missing file with loadlast on: the document becomes Untitled and loadlast is
    // switched off.
    EXPECT_FALSE(docs.openPath(env.home("gone.mem")));
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("Not a valid file! Line: 0 / 0 / 0 Error: 53"));
    EXPECT_TRUE(s().doc.isUntitled());
    EXPECT_EQ(s().settings.loadlast, 0);
}

TEST_F(Documents, SaveUntitledRunsSaveAsAndAppendsMem)
{
    s().image.at(0, 1, Frequency) = QStringLiteral("162.55");
    s().doc.modified = true;
    env.files.answers << env.home("new");
    ASSERT_TRUE(docs.save());
    ASSERT_EQ(env.files.requests.size(), 1);
    EXPECT_EQ(env.files.requests[0].kind, QStringLiteral("save"));
    EXPECT_EQ(env.files.requests[0].filter, QStringLiteral("KORVEL data files|*.mem"));
    EXPECT_EQ(s().doc.name, env.home("new.mem"));
    EXPECT_FALSE(s().doc.modified);
    // A save commits the grid exactly once before writing.
    EXPECT_EQ(services.commits, 1);
    MemoryImage back;
    ASSERT_EQ(readMemFile(back, env.home("new.mem")).status, MemReadResult::Ok);
    EXPECT_EQ(back.at(0, 1, Frequency), QStringLiteral("0162.5500")) << "the table check ran before writing";

    // A named document is saved in place without a dialog.
    s().image.at(0, 2, Frequency) = QStringLiteral("0155.0000");
    ASSERT_TRUE(docs.save());
    EXPECT_EQ(env.files.requests.size(), 1);
    ASSERT_EQ(readMemFile(back, env.home("new.mem")).status, MemReadResult::Ok);
    EXPECT_EQ(back.at(0, 2, Frequency), QStringLiteral("0155.0000"));

    // Save As keeps an explicit .MEM and cancelling it makes the document Untitled.
    env.files.answers << env.home("UPPER.MEM");
    ASSERT_TRUE(docs.saveAs());
    EXPECT_EQ(s().doc.name, env.home("UPPER.MEM"));
    // No answer is queued, so this Save As is cancelled. It returns false and the name becomes
    // "Untitled".
    EXPECT_FALSE(docs.saveAs());
    EXPECT_EQ(s().doc.name, QStringLiteral("Untitled"));
}

TEST_F(Documents, FailedSaveKeepsOldFileAndDocumentModified)
{
    // The old file holds an empty image, so filledImage needs far more than half its size and the
    // write must fail under the limit.
    const QString path = saved("keep.mem", MemoryImage());
    const QByteArray before = fileBytes(path);
    s().doc.name = path;
    s().image = filledImage();
    s().doc.modified = true;
    {
        FileSizeLimit limit(before.size() / 2);
        EXPECT_FALSE(docs.save());
    }
    EXPECT_TRUE(docs.lastSaveFailed());
    EXPECT_TRUE(s().doc.modified);
    // The failed save must leave the old file byte for byte as it was.
    EXPECT_EQ(fileBytes(path), before);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].text.contains(path)) << env.prompter.shown[0].text.toStdString();
    EXPECT_TRUE(env.prompter.shown[0].text.contains(QStringLiteral("Reason: ")));

    // Save As into a folder that does not exist: message, old name kept.
    env.files.answers << env.home("no/such/folder/x.mem");
    // The message names the path that failed, and the document keeps its previous name.
    EXPECT_FALSE(docs.saveAs());
    EXPECT_EQ(s().doc.name, path);
    EXPECT_TRUE(env.prompter.shown.last().text.contains(env.home("no/such/folder/x.mem")));

    // Open, answered "Yes, save" while saving fails, does not clear the table.
    env.files.answers << env.home("other.mem");
    {
        FileSizeLimit limit(before.size() / 2);
        env.prompter.answer(Prompter::Yes);
        // Answering Yes while saving fails stops open before its dialog, so the queued "other.mem"
        // answer is never taken.
        EXPECT_FALSE(docs.open());
    }
    EXPECT_EQ(s().image.at(3, 3, Tag), filledImage().at(3, 3, Tag));
    EXPECT_EQ(env.files.requests.size(), 1) << "no open dialog after the failed save";
}

TEST_F(Documents, NewClearsTheDocument)
{
    // Starts from a full, named, modified document with cleartag on, so new must ask, clear the
    // tags and take one undo snapshot.
    s().image = filledImage();
    s().doc.name = env.home("x.mem");
    s().doc.modified = true;
    s().easyTags << QStringLiteral("a");
    s().settings.cleartag = 1;
    env.prompter.answer(Prompter::No);
    docs.newDocument();
    EXPECT_EQ(env.prompter.texts(), QStringList{SaveQuestion});
    const MemoryImage &m = s().image;
    EXPECT_EQ(services.undoSnapshots, 1);
    EXPECT_EQ(s().doc.name, QStringLiteral("Untitled"));
    EXPECT_FALSE(s().doc.modified);
    EXPECT_TRUE(s().easyTags.isEmpty());
    EXPECT_EQ(m.at(0, 1, Frequency), QStringLiteral("0"));
    EXPECT_EQ(m.at(DummyBank, 100, Tag), QStringLiteral(" "));
    EXPECT_EQ(m.comments[50][9], QStringLiteral(" "));
    EXPECT_EQ(m.trunkType[4], QStringLiteral("0"));
    // Entry 110 lies past the 100 entries filledImage sets, so it must be empty after new as well.
    EXPECT_TRUE(m.idEntries[2][110][4].isEmpty());
    EXPECT_TRUE(m.idListTags[2][3].isEmpty());
    EXPECT_TRUE(m.trunkBankSettings[9][2][7].isEmpty());
    EXPECT_TRUE(m.searchData[5][4].isEmpty());
    // new clears searchData[5][4] but leaves searchData[5][5] as filledImage set it.
    EXPECT_EQ(m.searchData[5][5], filledImage().searchData[5][5]);
    EXPECT_EQ(m.bankTags[0], QStringLiteral("Bank 1"));
    EXPECT_EQ(m.bankTags[10], QStringLiteral("Dummy"));
    EXPECT_EQ(m.scanBankActive[1], 0);
    // Bank 9 gets 901, where filledImage had 916.
    EXPECT_EQ(m.priorityChannels[9], 901);

    // cleartag = 0 keeps the tags; an unmodified document asks nothing.
    s().settings.cleartag = 0;
    s().image.bankTags[0] = QStringLiteral("Kept");
    docs.newDocument();
    // The document is no longer modified, so no second question is shown and the count stays 1.
    EXPECT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(s().image.bankTags[0], QStringLiteral("Kept"));
}

TEST_F(Documents, OpenTalmex)
{
    // Picking a Korvel file by mistake leaves the open document as it was, so a later Save
    // cannot write an emptied table over it.
    const QString current = saved("current.mem");
    s().image = filledImage();
    s().doc.name = current;
    // A file with a Korvel header, chosen in the Talmex open.
    env.writeHomeFile("k.mem", {"KORVEL MEM V1.02"});
    env.files.answers << env.home("k.mem");
    EXPECT_FALSE(docs.openTalmex());
    EXPECT_EQ(env.files.requests[0].filter, QStringLiteral("Bank Files|*.mem|All Files|*.*"));
    EXPECT_EQ(
        env.prompter.texts(),
        QStringList{QStringLiteral("This is not an TALMEX file! For KORVEL mem files select FILE _ OPEN")});
    EXPECT_EQ(s().doc.name, current);
    EXPECT_EQ(s().image.at(6, 6, Frequency), filledImage().at(6, 6, Frequency));
}

} // namespace
