// The range editor driven through its real widgets, on an in-process simulator.

#include "search/searchrangedialog.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Sets the model flags and delay1 and writes SEARCH.TXT before open() builds the dialog, so each
// test can change the image first. The file has three header lines and three presets; its first
// preset starts at 0, so the preset lists offer two.
struct EditorFixture
{
    // The simulator is shared because the line port given to the dialog holds it while the test
    // reads its transcript.
    explicit EditorFixture(Model model) : sim(std::make_shared<ScannerSimulator>(model))
    {
        env.session.settings.flags = ModelFlags::fromModel(model);
        env.session.settings.delay1 = 25;
        env.writeHomeFile(QStringLiteral("SEARCH.TXT"),
                          {"head 1", "head 2", "head 3", "0,0,FM,5,Empty one", "156.05,157.425,\"NFM\",12.5,Marine",
                           "108,137,AM,25,\"Air band, civil and more\""});
    }
    void open()
    {
        // The dialog takes ownership of the simulator port; waitForJob returns once the exchange
        // it starts on opening is over, and the first test checks that exchange.
        dialog = std::make_unique<SearchRangeDialog>(
            env.session, nullptr, nullptr, std::make_unique<SimulatorLinePort>(sim, QStringLiteral("test")));
        dialog->show();
        dialog->waitForJob();
    }
    template <typename T> T *child(const QString &name) { return dialog->findChild<T *>(name); }
    // Widget names end in a row number counted from 1, so row 2 shows searchData[1].
    QLineEdit *box(const char *name, int row) { return child<QLineEdit>(QLatin1String(name) + QString::number(row)); }
    QComboBox *list(const char *name, int row) { return child<QComboBox>(QLatin1String(name) + QString::number(row)); }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(QLatin1String(name)), Qt::LeftButton); }

    // Members are destroyed in reverse order, so the dialog goes before env, whose session it
    // uses.
    TestEnv env;
    std::shared_ptr<ScannerSimulator> sim;
    std::unique_ptr<SearchRangeDialog> dialog;
};

TEST(SearchRangeDialog, OpensWithTheImageAndTheWakeUp)
{
    EditorFixture f(Model::BC785D);
    // This goes into row 2; its mode code 1 shows as AM and its step code 5 as 25, and an empty
    // row shows "-".
    f.env.session.image.searchData[1] = {"0118.00000", "0137.00000", "1", "5", "Air"};
    f.open();
    EXPECT_EQ(f.dialog->windowTitle(), "Search Events:");
    EXPECT_EQ(f.box("startBox", 2)->text(), "0118.00000");
    EXPECT_EQ(f.box("tagBox", 2)->text(), "Air");
    EXPECT_EQ(f.list("modeList", 2)->currentText(), "AM");
    EXPECT_EQ(f.list("stepList", 2)->currentText(), "25");
    EXPECT_EQ(f.list("modeList", 1)->currentText(), "-");
    QStringList steps;
    for (int i = 0; i < f.list("stepList", 1)->count(); ++i)
        steps << f.list("stepList", 1)->itemText(i);
    EXPECT_EQ(steps, (QStringList{"-", "5", "7.5", "10", "12.5", "25", "50", "100", "Auto", ""}));
    // The empty preset is left out; the list item carries start, end and tag.
    QComboBox *presets = f.list("presetList", 1);
    // The preset starting at 0 is dropped, which leaves Marine at index 0 and the air band at
    // index 1.
    ASSERT_EQ(presets->count(), 2);
    EXPECT_EQ(presets->itemText(0), "0156.0500 - 0157.4250 - Marine");
    // Apply stays disabled until something is edited.
    EXPECT_FALSE(f.child<QPushButton>(QStringLiteral("applyButton"))->isEnabled());
    // A look at the window: KORVEL_SCREENSHOTS=DIR saves it there.
    if (const QString dir = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !dir.isEmpty()) {
        Q_EMIT f.list("presetList", 4)->activated(1);
        f.dialog->grab().save(dir + QStringLiteral("/sevent.png"));
    }
    const QVector<QByteArray> sent = f.sim->commands();
    // The commands the BC785D simulator received while the dialog opened, in order.
    EXPECT_EQ(sent, (QVector<QByteArray>{"MA001", "KEY09", "IDF", "CDF", "QUF"}));
}

TEST(SearchRangeDialog, PresetsFillARowAndOkStoresTheRules)
{
    EditorFixture f(Model::UBC3300);
    f.open();
    // Preset index 1 is the air band, so row 3 receives 108, AM and 25; its tag is cut to its
    // first 16 characters.
    QComboBox *presets = f.list("presetList", 3);
    presets->setCurrentIndex(1);
    Q_EMIT presets->activated(1); // "108,137,AM,25,..."
    EXPECT_EQ(f.box("startBox", 3)->text(), "0108.0000");
    EXPECT_EQ(f.box("tagBox", 3)->text(), "Air band, civil ");
    EXPECT_EQ(f.list("modeList", 3)->currentText(), "AM");
    EXPECT_EQ(f.list("stepList", 3)->currentText(), "25");
    Q_EMIT f.list("presetList", 4)->activated(0); // Marine, NFM 12.5
    EXPECT_EQ(f.list("modeList", 4)->currentText(), "NFM");
    EXPECT_EQ(f.list("stepList", 4)->currentText(), "12.5");
    // Filling rows from presets counts as an edit and enables Apply.
    EXPECT_TRUE(f.child<QPushButton>(QStringLiteral("applyButton"))->isEnabled());

    // Typed limits go through the clamps; a row with start 0 is emptied.
    QTest::keyClicks(f.box("startBox", 5), "600");
    QTest::keyClicks(f.box("endBox", 5), "1000x"); // the letter is not taken
    QTest::keyClicks(f.box("endBox", 6), "150");
    f.list("stepList", 6)->setCurrentText("20");
    QTest::keyClicks(f.box("tagBox", 5), "Say \"hi\"");
    f.click("okButton");
    EXPECT_EQ(f.dialog->result(), QDialog::Accepted);
    const MemoryImage &m = f.env.session.image;
    EXPECT_EQ(m.searchData[2][0], "0108.00000");
    EXPECT_EQ(m.searchData[2][2], "1");
    EXPECT_EQ(m.searchData[2][3], "5");  // 25 kHz
    EXPECT_EQ(m.searchData[3][3], "4");  // 12.5 kHz
    EXPECT_EQ(m.searchData[3][2], "4");  // NFM
    EXPECT_EQ(m.searchData[4][0], "0512.00000");
    EXPECT_EQ(m.searchData[4][1], "0956.00000");
    // The quotes typed into the tag are gone from the stored tag.
    EXPECT_EQ(m.searchData[4][4], "Say hi");
    EXPECT_EQ(m.searchData[5][0], "0000.00000");
    EXPECT_EQ(m.searchData[5][1], "0000.00000");
    EXPECT_EQ(m.searchData[5][3], "10"); // 20 kHz on the UBC3300
    // channels[1], column SearchRangeBank, repeats the start of searchData[4], which is row 5.
    EXPECT_EQ(m.channels[1][4][SearchRangeBank], "0512.00000");
    EXPECT_TRUE(f.env.session.doc.modified);
}

TEST(SearchRangeDialog, RefusesAStepTheModelLacks)
{
    // The BC796D lacks the 20 kHz step, which is stored as code 10, yet the step list still shows
    // 20 so that the value is not silently replaced.
    EditorFixture f(Model::BC796D);
    f.env.session.image.searchData[2] = {"0420.00000", "0450.00000", "2", "10", "70cm"};
    f.open();
    EXPECT_EQ(f.list("stepList", 3)->currentText(), "20"); // kept visible, not lost
    f.sim->clearTranscript();
    f.click("sendButton");
    f.dialog->waitForJob();
    f.click("okButton");
    const QString refusal =
        QStringLiteral("Search bank 3: the BC796D has no 20 kHz search step. Please choose another step.");
    // Send and OK each show the same refusal, which names bank 3 counted from 1; the dialog stays
    // open and the image keeps code 10.
    EXPECT_EQ(f.env.prompter.texts(), (QStringList{refusal, refusal}));
    EXPECT_TRUE(f.dialog->isVisible());
    // The transcript was cleared before Send, so an empty list means the refusal came before any
    // command.
    EXPECT_TRUE(f.sim->commands().isEmpty()); // nothing sent
    EXPECT_EQ(f.env.session.image.searchData[2][3], "10");

    // Another step is accepted.
    f.list("stepList", 3)->setCurrentText("6.25");
    f.click("applyButton");
    // 6.25 kHz is stored as code 9, and a successful Apply disables Apply again.
    EXPECT_EQ(f.env.session.image.searchData[2][3], "9");
    EXPECT_FALSE(f.child<QPushButton>(QStringLiteral("applyButton"))->isEnabled());
    f.click("cancelButton");
}

TEST(SearchRangeDialog, ClearAndCancel)
{
    EditorFixture f(Model::BC250D);
    f.env.session.image.searchData[0] = {"0118.00000", "0137.00000", "1", "5", "Air"};
    f.open();
    // Clear empties the row widgets only; the image changes just on OK or Apply.
    f.click("clearButton");
    EXPECT_TRUE(f.box("startBox", 1)->text().isEmpty());
    EXPECT_EQ(f.list("modeList", 1)->currentText(), "-");
    EXPECT_EQ(f.list("stepList", 1)->currentText(), "-");
    f.click("cancelButton");
    // Cancel keeps the image as it was and leaves the document unmodified.
    EXPECT_EQ(f.env.session.image.searchData[0][0], "0118.00000");
    EXPECT_FALSE(f.env.session.doc.modified);
}

} // namespace
} // namespace korvel::test
