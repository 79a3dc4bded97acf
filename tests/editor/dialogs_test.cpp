// The editing dialogs driven through the main window's actions: real widgets, key and mouse
// events, prompts answered by the scripted prompter.

#include "windowfixture.h"

#include "support/modalwait.h"

#include "editor/dialogs/activebanksdialog.h"
#include "editor/dialogs/banktagsdialog.h"
#include "editor/dialogs/easyfilldialog.h"
#include "editor/dialogs/editmenudialog.h"
#include "editor/dialogs/finddialog.h"
#include "editor/table/memorytablemodel.h"
#include "editor/dialogs/optionsdialog.h"
#include "editor/dialogs/prioritydialog.h"
#include "editor/dialogs/replacedialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace korvel::test {

namespace {

// Looks up a descendant widget by object name. EXPECT_NE records a failure tagged with the name
// but lets the test go on, and the pointer is returned as found.
template <typename W> W *child(QWidget *parent, const char *name)
{
    W *w = parent->findChild<W *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Presses a named button with a real mouse click, so the dialog reacts as it would to a user. When
// the button is missing it returns quietly, since child has already recorded the failure.
void clickButton(QWidget *parent, const char *name)
{
    auto *b = child<QAbstractButton>(parent, name);
    if (!b)
        return;
    // Check boxes and radio buttons react to their indicator and caption, which sit on the left.
    const bool indicator = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
    // Check boxes and radio buttons are hit 8 pixels from the left edge, halfway down. On a
    // 20-pixel-high box that is QPoint(8, 10). Other buttons are hit at the centre of their rect.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
                      indicator ? QPoint(8, b->height() / 2) : b->rect().center());
}

// Picks a combo entry the way a user would. setCurrentIndex alone does not emit activated, so the
// signal is raised by hand to run the dialog slots connected to it.
void chooseEntry(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

} // namespace

// Fixture for driving dialogs from the main window's menu actions and reading back the memory
// image and selection they change.
class DialogsTest : public WindowTest
{
protected:
    // Finds the window action by its object name and triggers it. A dialog it opens runs modally,
    // so its whenShown callback must be registered before the call.
    void trigger(const char *action) { win->action(QLatin1String(action))->trigger(); }
    // A single click selects the first row. For a range, a Shift-click on the last row extends the
    // selection, and both clicks land in column f.
    void selectRows(int first, int last, Field f = Frequency)
    {
        click(first, f);
        if (last != first)
            click(last, f, Qt::ShiftModifier);
    }
    // Returns an empty string for an empty channel, so concatenating several rows shows at once
    // which of them are filled.
    QString freqOf(int row, int bank = 0) { return image().isEmptyChannel(bank, row) ? QString() : image().at(bank, row, Frequency); }
};

TEST_F(DialogsTest, ShiftChannelSwapsOnceForMenuAndGridKeys)
{
    // "Shift Channel Up" moves the channel one row up, "Down" one row down; the Reverse
    // Channel Shift option swaps the two, for the menu and the keys alike.
    const struct
    {
        // Value written into settings().shiftdir: 0 keeps the normal directions and 1 swaps them.
        int shiftdir;
        bool viaKey;
        bool up;
        // Row where the channel starting at row 5 must end up: 4 for a move up, 6 for a move down.
        int expectedRow;
    } cases[] = {
        {0, false, true, 4}, {0, false, false, 6}, {1, false, true, 6}, {1, false, false, 4},
        {0, true, true, 4},  {0, true, false, 6},  {1, true, true, 6},  {1, true, false, 4},
    };
    openWindow();
    // Menu shortcuts only fire in the active window.
    QApplication::setActiveWindow(win.get());
    // Waits until the window is really active so that Ctrl+U and Ctrl+D reach the grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    for (const auto &c : cases) {
        // Labels any failure with the case, because all eight cases share one window.
        SCOPED_TRACE(testing::Message() << "shiftdir " << c.shiftdir << (c.viaKey ? " key " : " menu ")
                                        << (c.up ? "up" : "down"));
        settings().shiftdir = c.shiftdir;
        // Each case starts from an empty bank 0 with a single channel in row 5, so the moves never
        // pile up across cases.
        image().clearBank(0);
        // comments is indexed [row][bank], the reverse of image().at(bank, row, field). The
        // comment is expected to stay on row 5 while the channel moves.
        image().comments[5][0] = QStringLiteral("row five");
        putChannel(5, QStringLiteral("0151.0000"));
        // Clicking the Tag cell of row 5 makes it the selected row that the shift acts on.
        click(5, Tag);
        if (c.viaKey)
            QTest::keyClick(grid(), c.up ? Qt::Key_U : Qt::Key_D, Qt::ControlModifier);
        else
            trigger(c.up ? "actShiftChannelUp" : "actShiftChannelDown");
        EXPECT_EQ(stored(c.expectedRow, Frequency), QStringLiteral("0151.0000"));
        // The selection is expected to follow the moved channel to its new row.
        EXPECT_EQ(win->selection().anchorRow, c.expectedRow);
        EXPECT_EQ(image().comments[5][0], QStringLiteral("row five"));
    }
}

TEST_F(DialogsTest, LineCommandsFromTheMenu)
{
    openWindow();
    putChannel(2, QStringLiteral("0151.0000"));
    putChannel(5, QStringLiteral("0152.0000"));
    putChannel(9, QStringLiteral("0153.0000"));
    trigger("actRemoveAllEmptyLines");
    // The three channels at rows 2, 5 and 9 are packed into rows 1 to 3 in their original order.
    EXPECT_EQ(freqOf(1) + freqOf(2) + freqOf(3), QStringLiteral("0151.00000152.00000153.0000"));
    EXPECT_TRUE(env.session.doc.modified);
    // Lets queued events run before the undo stack is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(env.session.undo.canUndo());

    // Insert with data in channel 100: the question names it; No leaves everything.
    putChannel(100, QStringLiteral("0155.2200"));
    selectRows(2, 2);
    env.prompter.answer(Prompter::No);
    trigger("actInsertEmptyLine");
    EXPECT_EQ(env.prompter.texts().last(),
              QStringLiteral("Channel 100 contains data.\r\nThis data will be lost.\r\nContinue?"));
    // After the No answer, row 2 still holds the channel that the packing moved there.
    EXPECT_EQ(stored(2, Frequency), QStringLiteral("0152.0000"));

    // Clear selected lines asks first and shrinks the selection to the cursor cell.
    selectRows(1, 2, Tag);
    env.prompter.answer(Prompter::Yes);
    trigger("actClearSelectedLines");
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("Are you sure?"));
    EXPECT_EQ(freqOf(1) + freqOf(2), QString());
    // Only the cursor cell stays selected afterwards.
    EXPECT_EQ(win->selection().rowCount(), 1);
    EXPECT_EQ(stored(3, Frequency), QStringLiteral("0153.0000"));
}

TEST_F(DialogsTest, CopyMoveSwapChannelsAndBanks)
{
    openWindow();
    image().comments[1][0] = QStringLiteral("stays");
    putChannel(1, QStringLiteral("0155.2200"));
    // Clears the modified flag so that the later check proves the dialog set it.
    env.session.doc.modified = false;

    bool ran = false;
    // The callback runs once the dialog is on screen. ran lets the test assert that it actually
    // ran before the results are checked.
    whenShown<EditMenuDialog>([](EditMenuDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Memory Data"));
        auto *apply = child<QPushButton>(d, "apply");
        // Apply stays disabled until a source, a target and an operation have been chosen.
        EXPECT_FALSE(apply->isEnabled());
        auto *target = child<QComboBox>(d, "target");
        // Caption format: channel number, then frequency, then tag, which is empty here.
        EXPECT_EQ(child<QComboBox>(d, "source")->itemText(0), QStringLiteral("1 : 0155.2200 - "));
        chooseEntry(target, 2);
        clickButton(d, "opMove");
        EXPECT_TRUE(apply->isEnabled());
        clickButton(d, "ok"); // Ok applies the pending choice
    }, &ran);
    trigger("actCopyMoveSwapChannels");
    ASSERT_TRUE(ran);
    EXPECT_EQ(freqOf(1), QString());
    EXPECT_EQ(stored(3, Frequency), QStringLiteral("0155.2200"));
    // Comments are expected to stay with their row and not follow the moved channel.
    EXPECT_EQ(image().comments[1][0], QStringLiteral("stays"));
    EXPECT_TRUE(env.session.doc.modified);

    // All Banks scope: a swap across banks; Ok after Apply does not swap back.
    image().at(5, 3, Frequency) = QStringLiteral("0460.0000");
    image().comments[3][5] = QStringLiteral("bank 6 note");
    ran = false;
    whenShown<EditMenuDialog>([](EditMenuDialog *d) {
        clickButton(d, "scopeAllBanks");
        auto *source = child<QComboBox>(d, "source");
        auto *target = child<QComboBox>(d, "target");
        // All Banks scope lists 1100 absolute channels, and index i names channel i + 1. So 502 is
        // channel 503, which sits in bank 6 (bank index 5, row 3).
        EXPECT_EQ(source->count(), 1100);
        EXPECT_EQ(source->currentIndex(), 0);
        chooseEntry(source, 2);
        chooseEntry(target, 502);
        clickButton(d, "opSwap");
        clickButton(d, "apply");
        // After Apply the captions already show the swapped contents, with each side now holding
        // the other's frequency.
        EXPECT_EQ(source->currentText(), QStringLiteral("Bank 1 - 3 : 0460.0000 - "));
        EXPECT_EQ(target->currentText(), QStringLiteral("Bank 6 - 503 : 0155.2200 - "));
        clickButton(d, "ok");
    }, &ran);
    trigger("actCopyMoveSwapChannels");
    ASSERT_TRUE(ran);
    EXPECT_EQ(stored(3, Frequency), QStringLiteral("0460.0000"));
    EXPECT_EQ(image().at(5, 3, Frequency), QStringLiteral("0155.2200"));
    EXPECT_EQ(image().comments[3][5], QStringLiteral("bank 6 note"));
    EXPECT_EQ(image().comments[1][0], QStringLiteral("stays"));
    // Restores bank 0 row 3 and empties bank 6 by hand, then redraws, so that the bank-mode part
    // starts from a known state.
    image().at(0, 3, Frequency) = QStringLiteral("0155.2200");
    image().at(5, 3, Frequency).clear();
    win->redrawBank();

    // Bank mode: a move with the bank tag empties the source tag and re-captions the tabs.
    image().bankTags[0] = QStringLiteral("Police");
    ran = false;
    whenShown<EditMenuDialog>([](EditMenuDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Memory Banks"));
        // In bank mode, target index 4 is bank 5.
        chooseEntry(child<QComboBox>(d, "target"), 4);
        clickButton(d, "opMove");
        // Ticked directly rather than clicked. The ticked state is expected to be remembered as
        // settings copytags = 1.
        child<QCheckBox>(d, "includeTag")->setChecked(true);
        clickButton(d, "apply");
        EXPECT_EQ(child<QComboBox>(d, "target")->currentText(), QStringLiteral("5: Police "));
        // With its tag and channels moved, bank 1 is listed as EMPTY.
        EXPECT_EQ(child<QComboBox>(d, "source")->itemText(0), QStringLiteral("1:   -  EMPTY"));
        clickButton(d, "cancel"); // earlier Applies stay done
    }, &ran);
    trigger("actCopyMoveSwapBanks");
    ASSERT_TRUE(ran);
    EXPECT_EQ(image().bankTags[4], QStringLiteral("Police"));
    EXPECT_EQ(image().bankTags[0], QString());
    EXPECT_EQ(image().at(4, 3, Frequency), QStringLiteral("0155.2200"));
    EXPECT_EQ(env.session.settings.copytags, 1);
    // The tab caption is built as the bank number, a colon, a space and the tag.
    EXPECT_EQ(win->bankTabs()->tabText(4), QStringLiteral("5: Police"));
    EXPECT_EQ(freqOf(3), QString()); // the grid shows bank 1 again, now empty
}

TEST_F(DialogsTest, BankModeForOneDataKind)
{
    openWindow();
    image().trunkType[0] = QStringLiteral("3");
    image().trunkType[1] = QStringLiteral("5");
    putChannel(1, QStringLiteral("0851.0000"));
    bool ran = false;
    whenShown<EditMenuDialog>([](EditMenuDialog *d) {
        // Opening for one data kind pre-ticks only that kind, here trunk settings.
        EXPECT_FALSE(child<QCheckBox>(d, "dataFrequencies")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "dataTrunkIds")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "dataTrunkSettings")->isChecked());
        chooseEntry(child<QComboBox>(d, "target"), 1);
        clickButton(d, "opSwap");
        clickButton(d, "ok");
    }, &ran);
    // Opens the bank dialog directly for trunk settings rather than through a menu action. It
    // returns true after the Ok.
    EXPECT_TRUE(EditMenuDialog::runForBankData(env.session, CopyMoveSwap::TrunkSettings, win.get()));
    ASSERT_TRUE(ran);
    EXPECT_EQ(image().trunkType[0], QStringLiteral("5"));
    EXPECT_EQ(image().trunkType[1], QStringLiteral("3"));
    // Frequencies are not part of the chosen kind, so bank 1 row 1 keeps its channel through the
    // swap.
    EXPECT_EQ(image().at(0, 1, Frequency), QStringLiteral("0851.0000"));
}

TEST_F(DialogsTest, FindNextAndStoredChoices)
{
    openWindow();
    image().at(0, 100, Frequency) = QStringLiteral("0155.2200");
    image().at(0, 100, Tag) = QStringLiteral("Fire North");
    image().at(1, 1, Frequency) = QStringLiteral("0155.2250");
    image().at(1, 1, Tag) = QStringLiteral("fire south");
    win->redrawBank();
    bool ran = false;
    whenShown<FindDialog>([this](FindDialog *d) {
        auto *text = child<QLineEdit>(d, "Text1");
        auto *channel = child<QLabel>(d, "resultChannel");
        auto *bank = child<QLabel>(d, "resultBank");
        clickButton(d, "fieldComments");
        clickButton(d, "scopeAllBanks");
        // Typing "FIRE" matches both "Fire North" and "fire south", so the search ignores case.
        QTest::keyClicks(text, QStringLiteral("FIRE"));
        QTest::keyClick(text, Qt::Key_Return);
        // The result labels read channel/bank, both counted from 1.
        EXPECT_EQ(channel->text() + "/" + bank->text(), QStringLiteral("100/1"));
        EXPECT_EQ(env.session.currentBank, 0); // the table shows each hit
        EXPECT_EQ(win->selection().anchorRow, 100);
        clickButton(d, "findNext");
        // The channel label gives the absolute channel number: bank 2, row 1 shows as 101.
        EXPECT_EQ(channel->text() + "/" + bank->text(), QStringLiteral("101/2"));
        EXPECT_EQ(env.session.currentBank, 1);
        EXPECT_EQ(win->selection().anchorRow, 1);
        clickButton(d, "findNext");
        // Both labels are cleared once no further hit is left.
        EXPECT_EQ(channel->text() + bank->text(), QString());
        clickButton(d, "findNext"); // starts over at channel 1
        EXPECT_EQ(channel->text(), QStringLiteral("100"));
        d->reject();
    }, &ran);
    trigger("actFind");
    ASSERT_TRUE(ran);
    // The field and scope radio choices are saved to the settings as findoptie0 and findoptie1
    // when the dialog closes.
    EXPECT_EQ(settings().findoptie0, 1);
    EXPECT_EQ(settings().findoptie1, 1);
    EXPECT_EQ(env.session.currentBank, 0); // the cursor stays on the last hit
    EXPECT_EQ(win->selection().anchorRow, 100);

    ran = false;
    // A second opening restores the saved field and scope choices.
    whenShown<FindDialog>([](FindDialog *d) {
        EXPECT_TRUE(child<QRadioButton>(d, "fieldComments")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "scopeAllBanks")->isChecked());
        d->reject();
    }, &ran);
    trigger("actFind");
    EXPECT_TRUE(ran);
}

TEST_F(DialogsTest, ReplaceOncePerApplyWithAllBanksMessages)
{
    openWindow();
    // Both tags contain "Di" twice, which shows that one Apply replaces only the first match in
    // each tag.
    putChannel(4, QStringLiteral("0155.2200"), Tag, QStringLiteral("Police Dispatch1"));
    image().at(3, 1, Frequency) = QStringLiteral("0160.0000");
    image().at(3, 1, Tag) = QStringLiteral("DiDi");
    env.session.doc.modified = false;
    bool ran = false;
    whenShown<ReplaceDialog>([](ReplaceDialog *d) {
        QTest::keyClicks(child<QLineEdit>(d, "findWhat"), QStringLiteral("Di"));
        QTest::keyClicks(child<QLineEdit>(d, "replaceWith"), QStringLiteral("Central"));
        clickButton(d, "scopeAllBanks");
        clickButton(d, "apply");
        clickButton(d, "close");
    }, &ran);
    trigger("actReplace");
    ASSERT_TRUE(ran);
    // The replaced text "Police Centralspatch1" is cut to the 16 characters the tag holds.
    EXPECT_EQ(stored(4, Tag), QStringLiteral("Police Centralsp"));
    EXPECT_EQ(image().at(3, 1, Tag), QStringLiteral("CentralDi"));
    // In All Banks scope, every replacement is reported by a prompt with the full replaced text,
    // shown before it is cut to 16 characters.
    EXPECT_EQ(env.prompter.texts(), QStringList({"Police Centralspatch1", "CentralDi"}));
    EXPECT_TRUE(env.session.doc.modified);
}

TEST_F(DialogsTest, EasyFillFromTheSelection)
{
    openWindow(Model::BC785D);
    selectRows(3, 5);
    bool ran = false;
    whenShown<EasyFillDialog>([](EasyFillDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Easy Fill BC785D"));
        // The fill range starts out as the selected rows, 3 to 5.
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("3"));
        EXPECT_EQ(child<QLineEdit>(d, "Text2")->text(), QStringLiteral("5"));
        // The Record box is shown for this model.
        EXPECT_TRUE(child<QCheckBox>(d, "checkRecord")->isVisibleTo(d));
        auto *apply = child<QPushButton>(d, "apply");
        // Apply becomes enabled only once some field to fill is ticked.
        EXPECT_FALSE(apply->isEnabled());
        child<QCheckBox>(d, "checkFrequency")->setChecked(true);
        EXPECT_TRUE(apply->isEnabled());
        auto *start = child<QLineEdit>(d, "start");
        start->clear();
        QTest::keyClicks(start, QStringLiteral("88.00x"));  // letters are refused
        EXPECT_EQ(start->text(), QStringLiteral("88.00"));
        auto *step = child<QComboBox>(d, "frequencyStep");
        // The step is in kHz: 100 gives 88.0, 88.1 and 88.2 MHz over the three rows.
        step->setCurrentText(QStringLiteral("100"));
        child<QCheckBox>(d, "checkTag")->setChecked(true);
        auto *tag = child<QLineEdit>(d, "tagText");
        QTest::keyClicks(tag, QStringLiteral("Unit <07>"));  // < and > are refused
        EXPECT_EQ(tag->text(), QStringLiteral("Unit 07"));
        // The length label counts the characters kept after the refused ones are dropped.
        EXPECT_EQ(child<QLabel>(d, "tagLength")->text(), QStringLiteral("7"));
        child<QCheckBox>(d, "fillSeries")->setChecked(true);
        child<QCheckBox>(d, "checkMode")->setChecked(true);
        // The mode is stored as the chosen list index, so index 1 is stored as "1".
        child<QComboBox>(d, "modeList")->setCurrentIndex(1);
        clickButton(d, "ok");
    }, &ran);
    trigger("actEasyFill");
    ASSERT_TRUE(ran);
    EXPECT_EQ(QStringList({stored(3, Frequency), stored(4, Frequency), stored(5, Frequency)}),
              QStringList({"0088.0000", "0088.1000", "0088.2000"}));
    EXPECT_EQ(QStringList({stored(3, Tag), stored(4, Tag), stored(5, Tag)}),
              QStringList({"Unit 7", "Unit 8", "Unit 9"}));
    EXPECT_EQ(stored(4, Mode), QStringLiteral("1"));
    // Row 6 lies past the range and stays empty.
    EXPECT_EQ(freqOf(6), QString());
    EXPECT_TRUE(env.session.doc.modified);

    // One selected row: the whole bank; Cancel changes nothing.
    click(7, Tag);
    ran = false;
    whenShown<EasyFillDialog>([](EasyFillDialog *d) {
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), QStringLiteral("1"));
        EXPECT_EQ(child<QLineEdit>(d, "Text2")->text(), QStringLiteral("100"));
        clickButton(d, "allChannels");
        EXPECT_EQ(child<QLineEdit>(d, "Text2")->text(), QStringLiteral("1000"));
        child<QCheckBox>(d, "checkMode")->setChecked(true);
        clickButton(d, "cancel");
    }, &ran);
    trigger("actEasyFill");
    ASSERT_TRUE(ran);
    // Row 4 still holds the mode from the first fill, so Cancel wrote nothing.
    EXPECT_EQ(stored(4, Mode), QStringLiteral("1"));
}

TEST_F(DialogsTest, EasyFillApplyShowsTheRangeAndStepUsed)
{
    // Apply puts a reversed range in order, holds range and step to their limits, shows what
    // it used in the boxes and disables itself until the next change.
    const struct
    {
        const char *from, *to, *step;
        const char *shownFrom, *shownTo, *shownStep;
        // Absolute channel numbers that the fill is expected to cover, after ordering and
        // clamping.
        int firstFilled, lastFilled;
        // Frequency of the second filled channel. It shows the step that was used: 5 kHz for "2",
        // 10000 kHz for "20000", 12.5 kHz as typed.
        const char *secondFrequency;
    } cases[] = {
        {"150", "120", "2", "120", "150", "5", 120, 150, "0400.0050"},
        {"0", "2", "20000", "1", "2", "10000", 1, 2, "0410.0000"},
        {"1099", "1200", "12.5", "1099", "1100", "12.5", 1099, 1100, "0400.0125"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        // Each case starts from empty channels, so the checks just outside the range see only this
        // fill.
        image().clearAllChannels();
        // Built on the stack and never shown, so apply() can be called and the boxes read back
        // straight away.
        EasyFillDialog d(env.session, 1, 1);
        child<QLineEdit>(&d, "Text1")->setText(QLatin1String(c.from));
        child<QLineEdit>(&d, "Text2")->setText(QLatin1String(c.to));
        child<QComboBox>(&d, "frequencyStep")->setEditText(QLatin1String(c.step));
        child<QCheckBox>(&d, "checkFrequency")->setChecked(true);
        auto *apply = child<QPushButton>(&d, "apply");
        // Apply is already enabled, because ticking checkFrequency counts as a change.
        ASSERT_TRUE(apply->isEnabled());
        d.apply();
        EXPECT_EQ(child<QLineEdit>(&d, "Text1")->text(), QLatin1String(c.shownFrom));
        EXPECT_EQ(child<QLineEdit>(&d, "Text2")->text(), QLatin1String(c.shownTo));
        EXPECT_EQ(child<QComboBox>(&d, "frequencyStep")->currentText(), QLatin1String(c.shownStep));
        EXPECT_FALSE(apply->isEnabled());
        // Maps an absolute channel number to its bank and row in the image.
        const auto freqAt = [this](int n) {
            return image().at(bankOfAbsolute(n), channelOfAbsolute(n), Frequency);
        };
        // The first channel gets the start frequency the dialog offers by default.
        EXPECT_EQ(freqAt(c.firstFilled), QStringLiteral("0400.0000"));
        EXPECT_EQ(freqAt(c.firstFilled + 1), QLatin1String(c.secondFrequency));
        EXPECT_FALSE(freqAt(c.lastFilled).isEmpty());
        // The channels next to the range are checked only where they exist, that is above 1 and
        // below 1100.
        if (c.firstFilled > 1) {
            EXPECT_TRUE(freqAt(c.firstFilled - 1).isEmpty());
        }
        if (c.lastFilled < 1100) {
            EXPECT_TRUE(freqAt(c.lastFilled + 1).isEmpty());
        }
    }
}

TEST_F(DialogsTest, BankTagsKeysButtonsAndCaptions)
{
    openWindow();
    bool ran = false;
    whenShown<BankTagsDialog>([](BankTagsDialog *d) {
        QLineEdit *first = d->box(0);
        first->selectAll();
        // The comma and the double quote are refused as they are typed.
        QTest::keyClicks(first, QStringLiteral("AB,\"CD"));
        // The existing text was selected, so the typing replaced it.
        EXPECT_EQ(first->text(), QStringLiteral("ABCD"));
        EXPECT_EQ(child<QLabel>(d, "count0")->text(), QStringLiteral("4"));
        QTest::keyClick(first, Qt::Key_Return); // ignored: the dialog stays open
        EXPECT_TRUE(d->isVisible());
        d->box(1)->setText(QStringLiteral("ABCDE"));
        d->box(2)->clear();
        // Box 11 exists but is hidden.
        EXPECT_FALSE(d->box(11)->isVisibleTo(d));
        EXPECT_TRUE(child<QPushButton>(d, "updateScanner")->isEnabled());
        clickButton(d, "center");
        // Centring pads on the left with floor((16 − length) / 2) spaces: 4 characters get 6
        // spaces and 5 characters get 5.
        EXPECT_EQ(first->text(), QStringLiteral("      ABCD"));
        EXPECT_EQ(d->box(1)->text(), QStringLiteral("     ABCDE"));
        clickButton(d, "ok");
    }, &ran);
    trigger("actBankTags");
    ASSERT_TRUE(ran);
    EXPECT_EQ(image().bankTags[0], QStringLiteral("      ABCD"));
    // An empty box is stored as a single space.
    EXPECT_EQ(image().bankTags[2], QStringLiteral(" "));
    // Bank 12's tag is expected to keep the value "Search".
    EXPECT_EQ(image().bankTags[11], QStringLiteral("Search"));
    EXPECT_EQ(win->bankTabs()->tabText(0), QStringLiteral("1:       ABCD"));

    ran = false;
    whenShown<BankTagsDialog>([](BankTagsDialog *d) {
        clickButton(d, "defaults");
        clickButton(d, "cancel");
    }, &ran);
    trigger("actBankTags");
    ASSERT_TRUE(ran);
    // Cancel discards the defaults that were loaded in the dialog.
    EXPECT_EQ(image().bankTags[0], QStringLiteral("      ABCD"));
}

TEST_F(DialogsTest, ActiveBanksAndPriorityChannels)
{
    openWindow();
    image().scanBankActive[3] = 1;
    bool ran = false;
    whenShown<ActiveBanksDialog>([](ActiveBanksDialog *d) {
        EXPECT_TRUE(d->scanBox(3)->isChecked());
        // scanClr clears every scan box, including box 3, and searchAll ticks every search box.
        // Only box 7 is then ticked by hand.
        clickButton(d, "scanClr");
        clickButton(d, "searchAll");
        QTest::mouseClick(d->scanBox(7), Qt::LeftButton, Qt::NoModifier, QPoint(8, d->scanBox(7)->height() / 2));
        clickButton(d, "ok");
    }, &ran);
    trigger("actActiveBanks");
    ASSERT_TRUE(ran);
    EXPECT_EQ(image().scanBankActive, (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(image().searchBankActive, (std::array<int, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

    ran = false;
    whenShown<PriorityDialog>([](PriorityDialog *d) {
        // The tooltip names the bank's channel range, which box 4 shows as 401-500.
        EXPECT_EQ(d->box(4)->toolTip(), QStringLiteral("401-500"));
        EXPECT_TRUE(child<QPushButton>(d, "read")->isEnabled());
        const struct
        {
            int bank;
            const char *typed;
        } typing[] = {{0, "250"}, {1, "1x50"}, {2, "205"}};
        for (const auto &t : typing) {
            d->box(t.bank)->clear();
            QTest::keyClicks(d->box(t.bank), QLatin1String(t.typed));
        }
        // The letter in "1x50" is refused, leaving 150.
        EXPECT_EQ(d->box(1)->text(), QStringLiteral("150"));
        d->box(3)->setText(QStringLiteral("0005"));
        clickButton(d, "close");
        // On close, an out-of-range value becomes the bank's first channel and is shown with three
        // digits: 250 in bank 1 becomes "001".
        EXPECT_EQ(d->box(0)->text(), QStringLiteral("001"));
    }, &ran);
    trigger("actPriorityChannels");
    ASSERT_TRUE(ran);
    EXPECT_EQ(image().priorityChannels[0], 1);
    EXPECT_EQ(image().priorityChannels[1], 150);
    EXPECT_EQ(image().priorityChannels[2], 205);
    // "0005" is outside bank 4's range of 301 to 400, so 301 is stored.
    EXPECT_EQ(image().priorityChannels[3], 301);
}

TEST_F(DialogsTest, SoftwareOptionsOkAndCancel)
{
    openWindow();
    image().trunkType[2] = QStringLiteral("4");
    settings().round = 1;
    settings().backdir = QStringLiteral("/data/backups");
    // File-dialog answers are used in order: an empty answer for the first browse stands for
    // Cancel, and a path for the second.
    env.files.answers << QString() << QStringLiteral("/home/me/mem");

    bool ran = false;
    whenShown<OptionsDialog>([](OptionsDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Software Setup:"));
        EXPECT_EQ(d->pages()->count(), 6);
        EXPECT_EQ(d->pages()->currentIndex(), 0);
        EXPECT_FALSE(d->check(1)->isVisibleTo(d));
        EXPECT_FALSE(d->check(14)->isVisibleTo(d)); // BC250D family
        // The trunk reset writes the image at once, so Cancel does not undo it.
        clickButton(d, "resetTrunk");
        // Check 10 maps to shiftdir. Cancel is expected to leave it at 0.
        d->check(10)->setChecked(true);
        clickButton(d, "cancel");
    }, &ran);
    trigger("actSoftwareOptions");
    ASSERT_TRUE(ran);
    EXPECT_EQ(image().trunkType[2], QStringLiteral("0")); // the reset is not undone
    EXPECT_EQ(settings().shiftdir, 0);

    ran = false;
    whenShown<OptionsDialog>([](OptionsDialog *d) {
        d->check(0)->setChecked(true);
        d->check(12)->setChecked(true);
        // Ticking check 12 clears check 0.
        EXPECT_FALSE(d->check(0)->isChecked());
        d->check(10)->setChecked(true);
        child<QComboBox>(d, "bandplanList")->setCurrentIndex(0);
        child<QComboBox>(d, "alignList")->setCurrentIndex(2);
        child<QScrollBar>(d, "backupDelay")->setValue(45);
        EXPECT_EQ(child<QLabel>(d, "backupMinutes")->text(), QStringLiteral("45"));
        // Takes the empty answer, so the backup folder stays unchanged.
        clickButton(d, "backupDirBrowse"); // cancelled: the folder stays
        clickButton(d, "openDirBrowse");
        clickButton(d, "ok");
    }, &ran);
    trigger("actSoftwareOptions");
    ASSERT_TRUE(ran);
    EXPECT_EQ(settings().option2, 1);
    EXPECT_EQ(settings().khz9, 0);
    EXPECT_EQ(settings().shiftdir, 1);
    EXPECT_EQ(settings().bandplan, 0);
    EXPECT_EQ(settings().round, 0);
    EXPECT_EQ(settings().align, 2);
    EXPECT_EQ(settings().backupdelay, 45);
    EXPECT_EQ(settings().backdir, QStringLiteral("/data/backups"));
    EXPECT_EQ(settings().opendir, QStringLiteral("/home/me/mem"));
    // Each browse button made exactly one folder request.
    ASSERT_EQ(env.files.requests.size(), 2);
    EXPECT_EQ(env.files.requests[0].title, QStringLiteral("Choose a folder:"));
    // The grid shows the new alignment.
    const QVariant a = grid()->model()->data(grid()->model()->index(0, 0), Qt::TextAlignmentRole);
    // Align index 2 is expected to give right alignment in the grid cells.
    EXPECT_TRUE(a.value<Qt::Alignment>() & Qt::AlignRight);
}

} // namespace korvel::test
