// The CSV Mapper's rows into a bank of the memory table, as a user meets it: a real list
// opened in the mapper, "Import Into Bank..." from the button or the File menu, the bank and
// the first channel chosen in its dialog, one undo step; and what each column's text becomes.

#include "support/modalwait.h"
#include "support/testenv.h"

#include "core/textfile.h"
#include "editor/window/mainwindow.h"
#include "exchange/csvmapperwindow.h"
#include "exchange/importintobankdialog.h"
#include "exchange/mapperimport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Chooses the bank (1..10 as shown) and the first channel in the dialog and presses Import.
void answerImportDialog(int bankShown, int firstChannel, QString *mapping = nullptr)
{
    onModal([=](QWidget *w) {
        auto *dialog = qobject_cast<ImportIntoBankDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import Into Bank"));
        if (mapping)
            *mapping = dialog->findChild<QLabel *>(QStringLiteral("mapping"))->text();
        dialog->findChild<QComboBox *>(QStringLiteral("bank"))->setCurrentIndex(bankShown - 1);
        dialog->findChild<QSpinBox *>(QStringLiteral("startChannel"))->setValue(firstChannel);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("import")), Qt::LeftButton);
    });
}

class MapperImport_ : public ::testing::Test
{
protected:
    TestEnv env;
    std::unique_ptr<MainWindow> win;
    QTemporaryDir dir;

    CsvMapperWindow *openMapper(Model model)
    {
        env.session.settings.flags = ModelFlags::fromModel(model);
        win = std::make_unique<MainWindow>(env.session);
        win->show();
        win->action(QStringLiteral("actImportCsvFile"))->trigger();
        return win->findChild<CsvMapperWindow *>();
    }
    // Lets the main window close the command (its undo step is settled on the event loop).
    static void settle() { QTest::qWait(20); }
};

TEST_F(MapperImport_, AListWithTagsAndModesGoesIntoTheChosenBankAsOneUndoStep)
{
    const QString list = fixturePath(QStringLiteral("frequency-lists/reband_uniden_bc125at_style.csv"));
    if (list.isEmpty())
        GTEST_SKIP() << "fixtures folder absent";
    CsvMapperWindow *mapper = openMapper(Model::BC796D);
    ASSERT_NE(mapper, nullptr);
    MemoryImage &image = env.session.image;
    image.clearBank(2);
    image.at(2, 20, Frequency) = QStringLiteral("0460.0000"); // past the list: stays
    image.at(2, 20, Tag) = QStringLiteral("Kept");
    win->redrawBank();
    settle();
    env.session.undo.reset(image); // the set-up above is no user's step
    const int stepsBefore = env.session.undo.undoCount();

    mapper->openPath(list);
    QString mapping;
    answerImportDialog(3, 5, &mapping);
    QTest::mouseClick(mapper->findChild<QPushButton *>(QStringLiteral("importIntoBank")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(mapping.startsWith(QStringLiteral("13 rows with a frequency.")));
    EXPECT_TRUE(mapping.contains(QStringLiteral("Frequency (MHz): column 3 -> Freq. (MHz)")));
    EXPECT_TRUE(mapping.contains(QStringLiteral("Tag/Name: column 2 -> Tag")));
    EXPECT_TRUE(mapping.contains(QStringLiteral("CTCSS: column 5 -> PL/DPL")));

    // Channels 5..17 of bank 3, in the list's order, each field as the table holds it.
    struct Row
    {
        int channel;
        const char *frequency, *tag, *mode, *plDpl, *lockout;
    };
    const Row rows[] = {
        {5, "0162.4000", "NOAA WX1", "0", "0", "0"},       // fm, none, unlocked
        {9, "0146.9400", "2m Repeater", "0", "12", "0"},   // ctcss_100.0
        {11, "0462.5500", "GMRS Ch1", "3", "25", "0"},     // nfm, ctcss_156.7
        {15, "0121.5000", "AM Aircraft", "2", "0", "0"},   // am
        {17, "0155.3400", "Locked Out", "3", "0", "1"},    // locked
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.channel);
        EXPECT_EQ(image.at(2, r.channel, Frequency), QLatin1String(r.frequency));
        EXPECT_EQ(image.at(2, r.channel, Tag), QLatin1String(r.tag));
        EXPECT_EQ(image.at(2, r.channel, Mode), QLatin1String(r.mode));
        EXPECT_EQ(image.at(2, r.channel, PlDpl), QLatin1String(r.plDpl));
        EXPECT_EQ(image.at(2, r.channel, Lockout), QLatin1String(r.lockout));
        EXPECT_EQ(image.at(2, r.channel, DelayTime), QStringLiteral("2"));
    }
    EXPECT_TRUE(image.isEmptyChannel(2, 4));
    EXPECT_TRUE(image.isEmptyChannel(2, 18));
    EXPECT_EQ(image.at(2, 20, Tag), QStringLiteral("Kept"));
    // The table shows the bank the rows went into; the user is told what went in.
    EXPECT_EQ(win->currentBank(), 2);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text, QStringLiteral("13 frequencies written."));
    EXPECT_EQ(env.prompter.shown[0].title, QStringLiteral("Import Into Bank"));
    EXPECT_EQ(env.prompter.shown[0].owner, mapper) << "the message opens over the mapper";
    EXPECT_TRUE(env.session.doc.modified);

    // One undo step, named after the command, takes the whole import back.
    EXPECT_EQ(env.session.undo.undoCount(), stepsBefore + 1);
    QAction *undo = win->action(QStringLiteral("actUndo"));
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Import Into Bank"));
    undo->trigger();
    settle();
    for (int c = 1; c <= 18; ++c)
        EXPECT_TRUE(image.isEmptyChannel(2, c)) << c;
    EXPECT_EQ(image.at(2, 20, Tag), QStringLiteral("Kept"));
}

TEST_F(MapperImport_, FromTheMenuSkipsWhatTheScannerCannotHoldAndSaysSo)
{
    CsvMapperWindow *mapper = openMapper(Model::BC250D);
    ASSERT_NE(mapper, nullptr);
    const QString path = dir.filePath(QStringLiteral("tower.csv"));
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("Name,Frequency,Mode,Comment"),
                                      QStringLiteral("Tower,118.700,AM,VTS tower"),
                                      QStringLiteral("Offset,0.600,FM,"),
                                      QStringLiteral("Ground,121.900,Tone->Tone,"),
                                      QStringLiteral("Wi-Fi,2400.500,FM,"),
                                      QStringLiteral("Marina,156.800,FM,")})
                    .ok);
    mapper->openPath(path);
    EXPECT_EQ(mapper->grid().cell(0, 4), QString()) << "a comment column is no step";
    env.session.image.clearBank(0);
    win->redrawBank();
    answerImportDialog(1, 99);
    mapper->findChild<QAction *>(QStringLiteral("actImportIntoBank"))->trigger();
    settle();
    const MemoryImage &image = env.session.image;
    EXPECT_EQ(image.at(0, 99, Frequency), QStringLiteral("0118.7000"));
    EXPECT_EQ(image.at(0, 99, Tag), QStringLiteral("Tower"));
    EXPECT_EQ(image.at(0, 99, Mode), QStringLiteral("2"));
    EXPECT_EQ(image.at(0, 100, Frequency), QStringLiteral("0121.9000"));
    EXPECT_EQ(image.at(0, 100, Tag), QStringLiteral("Ground"));
    EXPECT_NE(image.at(0, 100, Mode), QStringLiteral("Tone->Tone"));
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text,
              QStringLiteral("2 frequencies written; 2 skipped (outside 25-1300 MHz); 1 did not fit in the bank. "
                             "Cells left as they were (no channel field takes their text): 1."));

    // Without a frequency column there is nothing to import, and the user is told how to name it.
    env.prompter.shown.clear();
    mapper->setCaption(2, QStringLiteral("Unknown"));
    mapper->importIntoBank();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].text.startsWith(QStringLiteral("No column is captioned \"Frequency (MHz)\".")));
}

// What a cell's text becomes in each channel field: the table's values, whatever the list's
// spelling; a text no field value matches gives nothing.
TEST(MapperFieldCode, ListSpellingsBecomeTheTablesValues)
{
    struct Case
    {
        Field field;
        const char *caption;
        const char *cell;
        int family;
        Model model;
        const char *code;
    };
    const Case cases[] = {
        {Mode, "Mode", "nfm", 1, Model::BC796D, "3"},
        {Mode, "Mode", "FM", 1, Model::BC796D, "0"},
        {Mode, "Mode", "FMN", 1, Model::BC796D, "3"},
        {Mode, "Mode", "Tone->Tone", 1, Model::BC796D, ""},
        {PlDpl, "CTCSS", "ctcss_100.0", 1, Model::BC796D, "12"},
        {PlDpl, "CTCSS", "103.5Hz", 1, Model::BC796D, "13"},
        {PlDpl, "CTCSS", "none", 1, Model::BC796D, "0"},
        {PlDpl, "CTCSS", "69.3", 1, Model::BC796D, ""},
        {PlDpl, "DCS", "D023N", 1, Model::BC796D, "39"},
        {PlDpl, "Subtone", "23", 1, Model::BC796D, "39"},
        {PlDpl, "Subtone", "88.5", 1, Model::BC796D, "8"},
        {PlDpl, "Subtone", "CSQ", 1, Model::BC796D, "0"},
        {PlDpl, "DCS", "999", 1, Model::BC796D, ""},
        {Lockout, "LockOut", "locked", 1, Model::BC796D, "1"},
        {Lockout, "LockOut", "unlocked", 1, Model::BC796D, "0"},
        {Lockout, "LockOut", "S", 1, Model::BC796D, "1"},
        {Lockout, "LockOut", "maybe", 1, Model::BC796D, ""},
        {Attenuator, "Attenuator On/Off", "On", 0, Model::BC250D, "1"},
        {DelayTime, "Delay Time (Sec.)", "2", 1, Model::BC796D, "2"},
        {DelayTime, "Delay Time (Sec.)", "Inf", 1, Model::BC796D, "4"},
        {DelayTime, "Delay Time (Sec.)", "-5", 1, Model::BC796D, "6"},
        {DelayTime, "Delay Time (Sec.)", "3", 1, Model::BC796D, ""},
        {DelayTime, "Delay Time (Sec.)", "2", 0, Model::BC250D, "2"},
        {DelayTime, "Delay Time (Sec.)", "0", 0, Model::BC250D, "0"},
        {DelayTime, "Delay On/Off", "On", 1, Model::BC796D, "2"},
        {Step, "Step", "12.5", 1, Model::BC796D, "3"},
        {Step, "Step", "25.00", 1, Model::BC796D, "4"},
        {Step, "Step", "6.25", 0, Model::BC250D, ""}, // not a step the BC250D has
        {Step, "Step", "6.25", 1, Model::BC796D, "8"},
        {Step, "Step", "Auto", 0, Model::BC250D, "7"},
        {Tag, "Tag/Name", "Caf\u00e9 \"North\" Dispatch Center", 1, Model::BC796D, "Caf North Dispat"},
        {Tag, "Tag/Name", "  ", 1, Model::BC796D, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mapperFieldCode(c.field, QLatin1String(c.caption), QString::fromUtf8(c.cell), c.family, c.model),
                  QLatin1String(c.code))
            << c.caption << " " << c.cell << " family " << c.family;
}

// Caption guessing on the real lists: a column of CTCSS tones is no frequency column, and a
// comment column whose text happens to hold "TS" or "AM" is no step or mode.
TEST(MapperCaptions, TonesAndCommentsAreNotTakenForFrequenciesOrSteps)
{
    struct Case
    {
        const char *file;
        int column;
        const char *caption;
    };
    const Case cases[] = {
        {"chirp_US_Marine_VHF_Channels.csv", 3, "Frequency (MHz)"},
        {"chirp_US_Marine_VHF_Channels.csv", 7, ""},  // rToneFreq, 88.5 in every row
        {"chirp_US_Marine_VHF_Channels.csv", 8, ""},  // cToneFreq
        {"chirp_US_Marine_VHF_Channels.csv", 15, "LockOut"}, // Skip
        {"chirp_US_Marine_VHF_Channels.csv", 17, ""}, // Comment: "... VTS in Seattle"
        {"seattleacs_RTSystems_2m.csv", 2, "Frequency (MHz)"},
        {"seattleacs_RTSystems_2m.csv", 10, "CTCSS"}, // 103.5 under the heading CTCSS
        {"seattleacs_RTSystems_2m.csv", 13, "Step"},
        {"seattleacs_RTSystems_2m.csv", 18, ""},      // Comment: "... NTS; SATERN"
        {"reband_uniden_bc125at_style.csv", 2, "Tag/Name"},
        {"reband_uniden_bc125at_style.csv", 4, "Mode"},
        {"reband_uniden_bc125at_style.csv", 5, "CTCSS"},
        {"reband_uniden_bc125at_style.csv", 6, "Delay Time (Sec.)"},
        {"reband_uniden_bc125at_style.csv", 7, "LockOut"},
    };
    const QString lists = fixturePath(QStringLiteral("frequency-lists"));
    if (lists.isEmpty())
        GTEST_SKIP() << "fixtures folder absent";
    MapperGrid grid;
    QString opened;
    for (const Case &c : cases) {
        if (opened != QLatin1String(c.file)) {
            QFile f(lists + QLatin1Char('/') + QLatin1String(c.file));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
            grid.open(mapperLinesFromBytes(f.readAll()), MapperFilters());
            opened = QLatin1String(c.file);
        }
        EXPECT_EQ(grid.cell(0, c.column), QLatin1String(c.caption)) << c.file << " column " << c.column;
    }
    // Values alone: mostly frequencies make a frequency column, tones alone do not.
    EXPECT_EQ(MapperGrid::guessFrequencyByValues({"146.52", "147.0", "x"}), QStringLiteral("Frequency (MHz)"));
    EXPECT_EQ(MapperGrid::guessFrequencyByValues({"88.5", "103.5", "156.7"}), QString());
}

} // namespace
