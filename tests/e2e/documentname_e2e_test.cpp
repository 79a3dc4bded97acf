// The open file's name and modified mark through reads that do not replace the document, a
// fresh open after an unsaved one, and Save against the undo history; driven through the real
// main window, the real transfer dialog and the demo scanner.

#include "support/modalwait.h"
#include "support/testenv.h"

#include "core/memfile.h"
#include "editor/window/mainwindow.h"
#include "link/windows/transferdialog.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Waits for the modal transfer dialog and lets its opening finish, then runs what.
void whenDialogReady(std::function<void(TransferDialog *)> what, bool *reached)
{
    QTimer::singleShot(50, [what, reached] {
        TransferDialog *d = waitForReadyTransferDialog();
        if (!d)
            return;
        what(d);
        *reached = true;
    });
}

struct DocumentWindow
{
    DocumentWindow()
    {
        env.session.settings.device = QStringLiteral("demo:BC796D");
        env.session.settings.delay1 = 25;
        env.session.settings.flags = ModelFlags::fromModel(Model::BC796D);
        path = env.home(QStringLiteral("paste.mem"));
        env.session.image.at(1, 1, Frequency) = QStringLiteral("0154.4300");
        env.session.image.at(1, 1, Tag) = QStringLiteral("Fire");
        if (!writeMemFile(env.session.image, env.session.settings, path).ok)
            ADD_FAILURE() << "fixture file not written";
        win = std::make_unique<MainWindow>(env.session);
        win->show();
        env.files.answers << path;
        win->action(QStringLiteral("actOpen"))->trigger();
    }
    TestEnv env;
    QString path;
    std::unique_ptr<MainWindow> win;
};

TEST(DocumentName, ReadsThatDoNotReplaceTheDocumentKeepItsName)
{
    struct Case
    {
        const char *name;
        bool escape;   // Escape right after the dialog's opening
        int singleBank; // else a single-bank read of this bank
    };
    const Case cases[] = {{"escape", true, -1}, {"single bank", false, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentWindow w;
        ASSERT_EQ(w.env.session.doc.name, w.path);
        ASSERT_FALSE(w.env.session.doc.modified);
        bool reached = false;
        whenDialogReady(
            [&c](TransferDialog *d) {
                if (c.escape) {
                    QTest::keyClick(d, Qt::Key_Escape);
                    return;
                }
                d->findChild<QRadioButton *>(QStringLiteral("Option3D2_1"))->setChecked(true);
                d->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(c.singleBank);
                QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("command1")), Qt::LeftButton);
            },
            &reached);
        w.win->action(QStringLiteral("actReadDataFromScanner"))->trigger();
        ASSERT_TRUE(reached);
        EXPECT_EQ(w.env.session.doc.name, w.path);
        EXPECT_TRUE(w.win->windowTitle().startsWith(QStringLiteral("paste.mem[*]")))
            << w.win->windowTitle().toStdString();
        if (c.singleBank >= 0) {
            // The bank came from the scanner: the file is changed, not replaced.
            EXPECT_TRUE(w.env.session.doc.modified);
            EXPECT_FALSE(w.env.session.image.isEmptyChannel(c.singleBank, 1));
        }
        EXPECT_EQ(w.env.session.image.at(1, 1, Tag), "Fire");
    }
}

TEST(DocumentName, AFileOpenedAfterAnUnsavedOneIsNotModified)
{
    DocumentWindow w;
    w.env.session.image.at(1, 2, Frequency) = QStringLiteral("0155.0000");
    w.env.session.doc.modified = true;
    w.env.prompter.answers << Prompter::No; // "Save data?" for the edited document
    w.env.files.answers << w.path;
    w.win->action(QStringLiteral("actOpen"))->trigger();
    ASSERT_EQ(w.env.prompter.shown.size(), 1);
    EXPECT_EQ(w.env.session.doc.name, w.path);
    EXPECT_FALSE(w.env.session.doc.modified);
    EXPECT_FALSE(w.win->isWindowModified());
    EXPECT_TRUE(w.env.session.image.isEmptyChannel(1, 2));
}

TEST(DocumentName, SaveAndSaveAsLeaveNoUndoStep)
{
    DocumentWindow w;
    QAction *undo = w.win->action(QStringLiteral("actUndo"));
    // A value the table check rewrites when the file is written.
    w.env.session.image.at(1, 2, Frequency) = QStringLiteral("155.1");
    w.win->redrawBank();
    w.win->action(QStringLiteral("actClearAllLockoutChannels"))->trigger();
    QTest::qWait(100);
    const QString before = undo->text();
    const int steps = w.env.session.undo.undoCount();
    for (const char *name : {"actSave", "actSaveAs"}) {
        SCOPED_TRACE(name);
        if (QLatin1String(name) == QLatin1String("actSaveAs"))
            w.env.files.answers << w.env.home(QStringLiteral("copy.mem"));
        w.win->action(QLatin1String(name))->trigger();
        QTest::qWait(100);
        EXPECT_FALSE(w.env.session.doc.modified);
        EXPECT_EQ(w.env.session.undo.undoCount(), steps);
        EXPECT_EQ(undo->text(), before);
    }
    EXPECT_EQ(w.env.session.doc.name, w.env.home(QStringLiteral("copy.mem")));
}

} // namespace
} // namespace korvel::test
