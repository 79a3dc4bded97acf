// Trunk > System Settings and ID List from the main window, and the bank copy dialog each
// editor opens with only its own data ticked.

#include "windowfixture.h"

#include "support/modalwait.h"

#include "editor/dialogs/editmenudialog.h"
#include "trunk/idlistdialog.h"
#include "trunk/idsmalldialog.h"
#include "trunk/trunkconfigdialog.h"

#include <QComboBox>
#include <QRadioButton>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace korvel::test {
namespace {

// Only the three data checkboxes, matched by label, are collected. This reports which data the
// bank copy dialog preselects, whatever other checkboxes it holds.
QStringList tickedData(QWidget *dialog)
{
    QStringList ticked;
    for (QCheckBox *c : dialog->findChildren<QCheckBox *>())
        if (c->isChecked() && (c->text() == QLatin1String("Frequencies") || c->text() == QLatin1String("Trunk id's") ||
                               c->text() == QLatin1String("Trunk sett.")))
            ticked << c->text();
    return ticked;
}

class TrunkWiring : public WindowTest
{
};

TEST_F(TrunkWiring, SystemSettingsOpensTheEditorAndItsBankCopy)
{
    openWindow(Model::BC785D);
    image().trunkType[0] = QStringLiteral("6");
    bool editorShown = false, copyShown = false;
    QStringList copyTicks;
    // The handler for the copy dialog is registered inside the editor's handler, before the click
    // that opens it. Rejecting the copy dialog leaves the image untouched before the editor is
    // closed.
    whenShown<TrunkConfigDialog>(
        [&](TrunkConfigDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Trunk Configuration"));
            whenShown<EditMenuDialog>(
                [&](EditMenuDialog *copy) {
                    copyTicks = tickedData(copy);
                    copy->reject();
                },
                &copyShown);
            d->findChild<QPushButton *>(QStringLiteral("copyBanks"))->click();
            d->findChild<QPushButton *>(QStringLiteral("close"))->click();
        },
        &editorShown);
    win->action(QStringLiteral("actSystemSettings"))->trigger();
    EXPECT_TRUE(editorShown);
    EXPECT_TRUE(copyShown);
    EXPECT_EQ(copyTicks, QStringList{QStringLiteral("Trunk sett.")});
    // Once the settings editor is closed, the session no longer reports the editor as holding the
    // image.
    EXPECT_FALSE(env.session.editorHoldsImage);
}

TEST_F(TrunkWiring, IdListOpensOnTheCurrentBankAndOkWritesBack)
{
    openWindow(Model::BC785D);
    image().trunkType[0] = QStringLiteral("8");
    bool shown = false;
    whenShown<IdListDialog>(
        [&](IdListDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Trunk Id's:"));
            // The ID list holds the image while it is open, unlike the state checked after the
            // settings editor closes.
            EXPECT_TRUE(env.session.editorHoldsImage);
            d->grid()->setCurrentCell(0, IdListDialog::IdColumn);
            QTest::keyClicks(d->grid(), QStringLiteral("5"));
            d->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        },
        &shown);
    win->action(QStringLiteral("actIdList"))->trigger();
    EXPECT_TRUE(shown);
    // The stored value is "001005", not the typed "5", so the dialog rewrites the entered id on
    // Ok.
    EXPECT_EQ(image().idEntries[0][1][0], QStringLiteral("001005"));
}

// Every way the trunk editors and the dialogs they open change the image marks the document,
// so New, Open and Read Data ask before the edits go; opening and closing without a change
// leaves it unmarked.
TEST_F(TrunkWiring, EveryImageChangeFromTheTrunkEditorsMarksTheDocument)
{
    // Bank 1 shows in both editors; bank 6 holds other values, so an "All" changes it.
    auto setUp = [this] {
        // Trunk system settings 2, 4 and 5 are "0" in bank index 0 and "1", "2", "3" in bank index
        // 5. Each "All" button therefore finds a differing value to overwrite.
        MemoryImage &m = image();
        m.trunkType[0] = QStringLiteral("1");
        m.trunkType[5] = QStringLiteral("1");
        m.trunkSystemSettings[0][2] = m.trunkSystemSettings[0][4] = m.trunkSystemSettings[0][5] = QStringLiteral("0");
        m.trunkSystemSettings[5][2] = QStringLiteral("1");
        m.trunkSystemSettings[5][4] = QStringLiteral("2");
        m.trunkSystemSettings[5][5] = QStringLiteral("3");
        m.idEntries[0][1][0] = QStringLiteral("001200");
        m.idEntries[0][1][1] = QStringLiteral("First");
    };
    auto click = [](QWidget *d, const char *name) { d->findChild<QPushButton *>(QLatin1String(name))->click(); };
    // The bank copy dialog: bank 1 onto bank 6 with the editor's own data, Ok.
    auto copyBankOneToSix = [](EditMenuDialog *copy) {
        // Source index 0 is bank 1 and target index 5 is bank 6. setCurrentIndex does not emit
        // activated, so it is emitted by hand to run the dialog's reaction to a user choice.
        copy->findChild<QComboBox *>(QStringLiteral("source"))->setCurrentIndex(0);
        auto *target = copy->findChild<QComboBox *>(QStringLiteral("target"));
        target->setCurrentIndex(5);
        Q_EMIT target->activated(5);
        copy->findChild<QPushButton *>(QStringLiteral("apply"))->click();
        copy->findChild<QPushButton *>(QStringLiteral("ok"))->click();
    };
    struct Case
    {
        const char *name;
        const char *action;
        std::function<void(QDialog *)> drive; // on the editor, which is closed afterwards
        bool changes;
    };
    // Each case names the editor to open, what to do in it and whether the image must change. The
    // "nothing changed" cases catch an editor that marks the document merely by opening and
    // closing.
    const Case cases[] = {
        {"settings: nothing changed", "actSystemSettings", [](QDialog *) {}, false},
        {"settings: Delay All", "actSystemSettings", [&](QDialog *d) { click(d, "delayAll"); }, true},
        {"settings: I-Call All", "actSystemSettings", [&](QDialog *d) { click(d, "iCallAll"); }, true},
        {"settings: End Code All", "actSystemSettings", [&](QDialog *d) { click(d, "endCodeAll"); }, true},
        {"settings: ID Format All", "actSystemSettings",
         [&](QDialog *d) {
             image().trunkType[5] = QStringLiteral("6");
             auto *type = d->findChild<QComboBox *>(QStringLiteral("trunkType"));
             type->setCurrentIndex(6); // bank 1 becomes EDACS wide: the format row shows
             d->findChild<QComboBox *>(QStringLiteral("idFormat"))->setCurrentIndex(1);
             click(d, "idFormatAll");
         },
         true},
        {"settings: Copy/Move/Swap Banks", "actSystemSettings",
         [&](QDialog *d) {
             bool shown = false;
             whenShown<EditMenuDialog>(copyBankOneToSix, &shown);
             click(d, "copyBanks");
             EXPECT_TRUE(shown);
         },
         true},
        {"ID list: nothing changed", "actIdList", [&](QDialog *d) { click(d, "cancel"); }, false},
        {"ID list: Copy/Move/Swap Banks, then Cancel", "actIdList",
         [&](QDialog *d) {
             bool shown = false;
             whenShown<EditMenuDialog>(copyBankOneToSix, &shown);
             // The slot is called directly instead of clicking a button; the nested handler
             // answers the copy dialog it opens.
             static_cast<IdListDialog *>(d)->copyBanks();
             EXPECT_TRUE(shown);
             click(d, "cancel");
         },
         true},
        {"ID list: Copy/Move/Swap ID's, then Cancel", "actIdList",
         [&](QDialog *d) {
             bool shown = false;
             whenShown<IdCopyDialog>(
                 [](IdCopyDialog *copy) {
                     copy->findChild<QComboBox *>(QStringLiteral("from"))->setCurrentIndex(1);
                     copy->findChild<QComboBox *>(QStringLiteral("to"))->setCurrentIndex(7);
                     // Apply writes to the image before the copy dialog is rejected. Cancelling
                     // the ID list afterwards does not undo that, which is why this case expects a
                     // change.
                     copy->apply();
                     copy->reject();
                 },
                 &shown);
             static_cast<IdListDialog *>(d)->copyIds();
             EXPECT_TRUE(shown);
             click(d, "cancel");
         },
         true},
    };
    openWindow(Model::BC785D);
    // Storing a bank brings its fields into the editor's form, and the ID list names every
    // bank's dummy list; one pass through each without a change first, so that only what a
    // case does is left to change the image.
    auto normalise = [&] {
        bool shown = false;
        whenShown<TrunkConfigDialog>([&](TrunkConfigDialog *d) { click(d, "close"); }, &shown);
        win->action(QStringLiteral("actSystemSettings"))->trigger();
        ASSERT_TRUE(shown);
        shown = false;
        whenShown<IdListDialog>([&](IdListDialog *d) { click(d, "cancel"); }, &shown);
        win->action(QStringLiteral("actIdList"))->trigger();
        ASSERT_TRUE(shown);
    };
    // Every case starts from the same setup and a normalised image, clears the modified flag and
    // snapshots the image. The modified flag and a real difference in the four trunk-related parts
    // must then both match changes, so marking without changing, or changing without marking,
    // fails.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUp();
        normalise();
        env.session.doc.modified = false;
        const MemoryImage before = image();
        bool shown = false;
        const bool settings = QLatin1String(c.action) == QLatin1String("actSystemSettings");
        // Settings cases are closed here with the close button. ID list cases close themselves
        // with cancel inside drive.
        auto drive = [&](QDialog *d) {
            c.drive(d);
            if (settings)
                click(d, "close");
        };
        if (settings)
            whenShown<TrunkConfigDialog>([&](TrunkConfigDialog *d) { drive(d); }, &shown);
        else
            whenShown<IdListDialog>([&](IdListDialog *d) { drive(d); }, &shown);
        win->action(QLatin1String(c.action))->trigger();
        ASSERT_TRUE(shown);
        EXPECT_EQ(env.session.doc.modified, c.changes);
        EXPECT_EQ(image().trunkSystemSettings != before.trunkSystemSettings ||
                      image().trunkType != before.trunkType || image().idEntries != before.idEntries ||
                      image().idListTags != before.idListTags,
                  c.changes)
            << "the case must change the image exactly when it says so";
    }

    // An "All" button followed by New asks to save.
    setUp();
    normalise();
    env.session.doc.modified = false;
    bool shown = false;
    whenShown<TrunkConfigDialog>(
        [&](TrunkConfigDialog *d) {
            click(d, "delayAll");
            click(d, "close");
        },
        &shown);
    win->action(QStringLiteral("actSystemSettings"))->trigger();
    ASSERT_TRUE(shown);
    // Earlier prompts are cleared so first() is the question raised by New. No is preset so New is
    // answered without a user.
    env.prompter.shown.clear();
    env.prompter.answer(Prompter::No);
    win->action(QStringLiteral("actNew"))->trigger();
    ASSERT_FALSE(env.prompter.shown.isEmpty());
    // The question offering Yes shows that New asks to save the change made by Delay All.
    EXPECT_TRUE(env.prompter.shown.first().buttons & Prompter::Yes) << qPrintable(env.prompter.shown.first().text);
}

} // namespace
} // namespace korvel::test
