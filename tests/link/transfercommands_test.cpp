// The main window's Read, Send and Direct Tune commands: checks before, bookkeeping after.

#include "link/transfer/transfercommands.h"
#include "link/transfer/transferjob.h"
#include "sim/scannersimulator.h"
#include "sim/simulatorlineport.h"
#include "support/testenv.h"

#include "core/editorservices.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// These stub editor services count commits, redraws and caption refreshes, and they log redraws
// and text-box updates in the order they happen. The other methods do nothing.
struct CountingServices : EditorServices
{
    void commitGrid() override { ++commits; }
    void redrawBank() override
    {
        ++redraws;
        after << QStringLiteral("redraw");
    }
    void saveUndo() override {}
    void markModified() override {}
    int currentBank() const override { return 0; }
    void setCurrentBank(int) override {}
    GridSelection selection() const override { return {}; }
    void setSelection(const GridSelection &) override {}
    void setProgress(int) override {}
    void refreshBankCaptions() override { ++bankCaptions; }
    void refreshModelCaption() override { ++modelCaptions; }
    void showFirstFrequencyInTextBox() override { after << QStringLiteral("text box"); }
    int commits = 0, redraws = 0, bankCaptions = 0, modelCaptions = 0;
    QStringList after; // redraws and text-box updates in the order they happened
};

struct CommandsFixture
{
    // The dialog callback records which mode was opened and returns the shared result. The save
    // callback counts saves and reports success.
    CommandsFixture()
        : commands(
              env.session, services,
              [this](TransferMode mode) {
                  opened << mode;
                  // The dialog reads a channel (a read that reads none keeps the document).
                  if (mode == TransferMode::Read)
                      env.session.image.at(0, 1, Frequency) = QStringLiteral("0151.0000");
                  return result;
              },
              [this]() {
                  ++saves;
                  return true;
              })
    {
        // This bank tag shows whether a read replaces the document's own names.
        env.session.image.bankTags[0] = QStringLiteral("Mine");
        result.wholeRead = true; // every bank was read: the scanner's memory is the new document
    }
    TestEnv env;
    CountingServices services;
    TransferCommands::DialogResult result;
    QList<TransferMode> opened;
    int saves = 0;
    TransferCommands commands;
};

TEST(TransferCommands, ReadChecksBeforeOpeningTheDialog)
{
    struct Case
    {
        const char *name;
        bool panelRunning;
        bool modified;
        QList<Prompter::Button> answers;
        bool opens;
        int saves;
        QStringList texts;
    };
    // A running panel stops the read outright. An unsaved document asks first: Cancel stops, Yes
    // saves and then opens the dialog, and No opens it without saving.
    const Case cases[] = {
        {"panel runs", true, false, {}, false, 0, {"Not possible while Virtual Control is running"}},
        {"cancel", false, true, {Prompter::Cancel}, false, 0, {"Data is not saved. Save it now?"}},
        {"save first", false, true, {Prompter::Yes}, true, 1, {"Data is not saved. Save it now?"}},
        {"don't save", false, true, {Prompter::No}, true, 0, {"Data is not saved. Save it now?"}},
        {"saved document", false, false, {}, true, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommandsFixture f;
        f.env.session.panelRunning = c.panelRunning;
        f.env.session.doc.modified = c.modified;
        f.env.session.doc.name = QStringLiteral("/tmp/a.mem");
        f.env.prompter.answers = c.answers;
        f.commands.readFromScanner();
        EXPECT_EQ(f.env.prompter.texts(), c.texts);
        EXPECT_EQ(f.opened.size(), c.opens ? 1 : 0);
        EXPECT_EQ(f.saves, c.saves);
        if (!c.texts.isEmpty() && c.modified) {
            EXPECT_EQ(f.env.prompter.shown.first().title, "Not Saved");
        }
        // Every read that opens the dialog here renames the document to "Untitled" and marks it
        // modified, because the fixture's whole read makes the scanner's memory the new document.
        EXPECT_EQ(f.env.session.doc.name, c.opens ? "Untitled" : "/tmp/a.mem");
        EXPECT_EQ(f.env.session.doc.modified, c.opens || c.modified);
    }
}

TEST(TransferCommands, ReadCopiesScannerBankNamesWhenAsked)
{
    struct Case
    {
        int synctagsr;
        bool namesReadOk;
        QString tag0, tag1;
    };
    // Names are copied only when synctagsr is 1 and the names were read. Then bank 0 takes
    // "Police" and bank 1, which has no name, becomes a single space. Otherwise bank 0 keeps
    // "Mine" and bank 1 reads "Bank: 2".
    const Case cases[] = {
        {1, true, "Police", " "}, {0, true, "Mine", "Bank: 2"}, {1, false, "Mine", "Bank: 2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.synctagsr << c.namesReadOk);
        CommandsFixture f;
        f.env.session.settings.synctagsr = c.synctagsr;
        f.result.namesReadOk = c.namesReadOk;
        f.result.bankNames[0] = QStringLiteral("Police");
        f.commands.readFromScanner();
        EXPECT_EQ(f.env.session.image.bankTags[0], c.tag0);
        EXPECT_EQ(f.env.session.image.bankTags[1], c.tag1);
        EXPECT_EQ(f.services.bankCaptions, c.synctagsr == 1 && c.namesReadOk ? 1 : 0);
        EXPECT_EQ(f.services.modelCaptions, 1);
        EXPECT_EQ(f.services.commits, 1);
        // The read ends on the redrawn bank with channel 1's frequency in the text box.
        EXPECT_EQ(f.services.after, QStringList({"redraw", "text box"}));
    }
}

TEST(TransferCommands, SendLeavesTheDocumentStateAlone)
{
    CommandsFixture f;
    f.env.session.doc.modified = false;
    f.env.session.doc.name = QStringLiteral("/tmp/a.mem");
    // A send opens the Send dialog, keeps the document's name and saved state, and redraws without
    // touching the text box.
    f.commands.sendToScanner();
    EXPECT_EQ(f.opened, QList<TransferMode>({TransferMode::Send}));
    EXPECT_FALSE(f.env.session.doc.modified);
    EXPECT_EQ(f.env.session.doc.name, "/tmp/a.mem");
    EXPECT_EQ(f.services.modelCaptions, 1);
    EXPECT_EQ(f.services.after, QStringList({"redraw"})); // the text box is left alone

    f.env.session.panelRunning = true;
    f.commands.sendToScanner();
    // With the panel running, the second send opens no dialog and shows only the message.
    EXPECT_EQ(f.opened.size(), 1);
    EXPECT_EQ(f.env.prompter.texts(), QStringList({"Not possible while Virtual Control is running"}));
}

TEST(TransferCommands, DirectTuneSendsTheSelectedChannel)
{
    auto sim = demoScanner(Model::BC796D);
    CommandsFixture f;
    f.env.session.settings.device = QStringLiteral("demo:BC796D");
    struct Case
    {
        int bank, row;
        QByteArray command;
    };
    // Bank and row give the channel number: bank 0 row 5 is 005, bank 3 row 42 is 342, and bank 9
    // row 100 is 1000, sent as "MA000".
    const Case cases[] = {{9, 100, "MA000"}, {0, 5, "MA005"}, {3, 42, "MA342"}};
    f.commands.setDirectTune(true);
    for (const Case &c : cases) {
        // The transcript is cleared first, so each check sees only the command for that one
        // selection.
        sim->clearTranscript();
        f.commands.selectionChanged(c.bank, c.row);
        EXPECT_EQ(sim->commands(), QVector<QByteArray>({c.command}));
    }
    f.commands.setDirectTune(false);
    sim->clearTranscript();
    // With direct tune off, a new selection sends nothing.
    f.commands.selectionChanged(1, 1);
    EXPECT_TRUE(sim->commands().isEmpty());
}

} // namespace
} // namespace korvel::test
