// Scanner > Compare With Scanner...: the differences with another MEM file and with the demo
// scanner, taking and keeping values, and the whole visit undone as one step.

#include "windowfixture.h"

#include "support/modalwait.h"

#include "core/memfile.h"
#include "link/windows/comparewindow.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace korvel::test {
namespace {

// Joins the first five cells of each row with '|', giving bank, channel, field, the document's
// value and the other source's value; column 5, the choice made, is read on its own.
QStringList rowTexts(QTableWidget *t)
{
    QStringList rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << t->item(r, c)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The button must exist and be enabled before it is clicked; a failed ASSERT ends only this
// helper, and the caller goes on.
void press(CompareWindow *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(QLatin1String(name));
    ASSERT_TRUE(b) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Reuses WindowTest's fixture under its own suite name.
class CompareWindowTest : public WindowTest
{
};

TEST_F(CompareWindowTest, DifferencesWithAnotherFileTakenKeptAndUndoneAsOneStep)
{
    openWindow(Model::BC785D);
    image().at(0, 5, Frequency) = QStringLiteral("0162.5500");
    image().at(0, 5, Tag) = QStringLiteral("Weather");
    image().at(0, 5, Mode) = QStringLiteral("0");
    win->redrawBank();
    // The other file starts as a copy of the document, so only the four values changed below
    // differ.
    auto other = std::make_unique<MemoryImage>(image());
    other->at(0, 5, Tag) = QStringLiteral("NOAA");
    other->at(0, 5, Mode) = QStringLiteral("3");
    other->at(1, 1, Frequency) = QStringLiteral("0155.2200");
    other->bankTags[2] = QStringLiteral("Fire");
    const QString path = env.homeDir.filePath(QStringLiteral("other.mem"));
    ASSERT_TRUE(writeMemFile(*other, settings(), path).ok);
    env.files.answers << path;

    bool ran = false;
    whenShown<CompareWindow>(
        [&](CompareWindow *w) {
            w->findChild<QComboBox *>(QStringLiteral("source"))->setCurrentIndex(CompareWindow::MemFile);
            press(w, "compareButton");
            auto *table = w->findChild<QTableWidget *>(QStringLiteral("differences"));
            // Banks are shown from 1 and channels as bank index × 100 + channel, so bank 0 channel
            // 5 is 5 and bank 1 channel 1 is 101; a bank tag row has no channel, and Bank: 3 is
            // the document's tag for bank index 2.
            EXPECT_EQ(rowTexts(table), (QStringList{"1|5|tag|Weather|NOAA", "1|5|mode|0|3",
                                                    "2|101|frequency||0155.2200", "3|-|bankTags|Bank: 3|Fire"}));
            EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("other.mem"));
            // Take row 1 (mode), then all, then keep the tag row again.
            table->selectRow(1);
            press(w, "takeButton");
            EXPECT_EQ(image().at(0, 5, Mode), QStringLiteral("3"));
            EXPECT_EQ(image().at(0, 5, Tag), QStringLiteral("Weather"));
            press(w, "takeAllButton");
            // Keeping row 0 after Take All puts the document's tag back, and the last column
            // records each row's choice.
            table->selectRow(0);
            press(w, "keepButton");
            EXPECT_EQ(image().at(0, 5, Tag), QStringLiteral("Weather"));
            EXPECT_EQ(image().at(1, 1, Frequency), QStringLiteral("0155.2200"));
            EXPECT_EQ(image().bankTags[2], QStringLiteral("Fire"));
            EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("file's value"));
            EXPECT_EQ(table->item(2, 5)->text(), QStringLiteral("scanner's value"));
        },
        &ran);
    win->action(QStringLiteral("actCompareWithScanner"))->trigger();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(env.session.doc.modified);
    // Pending events run before the undo action is read, so its state reflects the closed window.
    QCoreApplication::processEvents();
    QTest::qWait(100);
    QAction *undo = win->action(QStringLiteral("actUndo"));
    ASSERT_TRUE(undo->isEnabled());
    // Everything the window changed is one step, named after its command.
    EXPECT_EQ(env.session.undo.undoName(), QStringLiteral("Compare With Scanner"));
    const int steps = env.session.undo.undoCount();
    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(image().at(0, 5, Mode), QStringLiteral("0"));
    // The empty frequency of bank 1 channel 1 comes back as a value that parses to 0, not a
    // particular text.
    EXPECT_EQ(parseNumber(image().at(1, 1, Frequency)), 0.0);
    EXPECT_EQ(image().bankTags[2], QStringLiteral("Bank: 3"));
    // One undo removes exactly one step from the history.
    EXPECT_EQ(env.session.undo.undoCount(), steps - 1);
}

TEST_F(CompareWindowTest, TheRecordIsNeededAndAnUnreadableFileIsSaid)
{
    openWindow(Model::BC785D);
    const QString bad = env.homeDir.filePath(QStringLiteral("bad.mem"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a mem file\r\n");
    f.close();
    // A file that is not a MEM file, answered to the file picker when the MemFile source is
    // compared.
    env.files.answers << bad;
    bool ran = false;
    whenShown<CompareWindow>(
        [&](CompareWindow *w) {
            auto *source = w->findChild<QComboBox *>(QStringLiteral("source"));
            // With no record of the BC785D kept yet, comparing with Record only shows a message;
            // the bad file then gives the second message and no differences.
            source->setCurrentIndex(CompareWindow::Record);
            press(w, "compareButton");
            source->setCurrentIndex(CompareWindow::MemFile);
            press(w, "compareButton");
            EXPECT_TRUE(w->differences().empty());
        },
        &ran);
    win->action(QStringLiteral("actCompareWithScanner"))->trigger();
    ASSERT_TRUE(ran);
    ASSERT_EQ(env.prompter.shown.size(), 2);
    EXPECT_EQ(env.prompter.shown[0].text,
              QStringLiteral("There is no record of the BC785D yet: it is kept from the first read or send of all banks."));
    EXPECT_EQ(env.prompter.shown[1].text, QStringLiteral("File is not compatible with this version."));
    // Neither failed comparison changes the document.
    EXPECT_FALSE(env.session.doc.modified);
}

TEST_F(CompareWindowTest, ReadsOneBankOfTheDemoScannerWithoutTouchingTheDocument)
{
    auto sim = demoScanner(Model::UBC3300);
    sim->clearFaults();
    sim->speakAgain();
    sim->clearMemory();
    SimChannel c;
    c.frequency = 1554750;
    c.tag = "Scanner";
    // Channel 903 is bank index 9, channel 3; its frequency 1554750 matches the document's
    // 0155.4750, so only the tag differs.
    sim->setChannel(903, c); // bank 10, channel 3
    settings().device = QStringLiteral("demo:UBC3300");
    settings().delay1 = 25;
    openWindow(Model::UBC3300);
    image().at(9, 3, Frequency) = QStringLiteral("0155.4750");
    image().at(9, 3, Tag) = QStringLiteral("File");
    const MemoryImage before = image();
    bool ran = false;
    whenShown<CompareWindow>(
        [&](CompareWindow *w) {
            // ScannerBank1 + 9 picks the scanner's bank 10, bank index 9.
            w->findChild<QComboBox *>(QStringLiteral("source"))->setCurrentIndex(CompareWindow::ScannerBank1 + 9);
            press(w, "compareButton");
            // Waits up to 600 × 25 ms, 15 s, for the read of the bank to end.
            for (int i = 0; i < 600 && w->jobRunning(); ++i)
                QTest::qWait(25);
            ASSERT_FALSE(w->jobRunning());
            auto *table = w->findChild<QTableWidget *>(QStringLiteral("differences"));
            const QStringList rows = rowTexts(table);
            EXPECT_TRUE(rows.contains(QStringLiteral("10|903|tag|File|Scanner"))) << rows.join(QLatin1Char('\n')).toStdString();
            for (const QString &r : rows)
                EXPECT_FALSE(r.contains(QStringLiteral("|frequency|"))) << r.toStdString();
        },
        &ran);
    win->action(QStringLiteral("actCompareWithScanner"))->trigger();
    ASSERT_TRUE(ran);
    // Reading from the scanner for the comparison leaves the document's tag and modified mark as
    // they were.
    EXPECT_EQ(image().at(9, 3, Tag), before.at(9, 3, Tag));
    EXPECT_FALSE(env.session.doc.modified);
}

} // namespace
} // namespace korvel::test
