// The import browser driven through its real widgets against the loopback service: connect,
// the country -> state -> county -> system cascade, ticking, Import into a bank, the
// conventional tree, the clipboard, the password's home; and the FCC lookup window.

#include "fakeservice.h"

#include "core/editorservices.h"
#include "core/memoryimage.h"
#include "onlinedb/fcclookupdialog.h"
#include "onlinedb/importbrowserwindow.h"
#include "onlinedb/onlinedbsettings.h"
#include "onlinedb/passwordstore.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

class RecordingServices : public EditorServices
{
public:
    void commitGrid() override { ++commits; }
    void redrawBank() override { ++redraws; }
    void saveUndo() override {}
    void markModified() override { ++modified; }
    int currentBank() const override { return 0; }
    void setCurrentBank(int) override {}
    GridSelection selection() const override { return {}; }
    void setSelection(const GridSelection &) override {}
    void setProgress(int) override {}
    void refreshBankCaptions() override { ++captions; }
    void refreshModelCaption() override {}
    int commits = 0, redraws = 0, modified = 0, captions = 0;
};

const char *Password = "Brows3r&Pw";

} // namespace

class ImportBrowserTest : public ::testing::Test
{
protected:
    ImportBrowserTest()
    {
        fake.serveCaptures();
        BrowserSettings s;
        s.endpoint = fake.endpoint();
        s.user = QStringLiteral("user");
        s.save(env.session.paths);
        environment.cacheFolder = data.filePath(QStringLiteral("vandrelsoap/KORVEL"));
        environment.logFolder = data.filePath(QStringLiteral("docs"));
        environment.openUrl = [this](const QUrl &u) { opened.append(u); };
    }

    ImportBrowserWindow *open()
    {
        auto *w = new ImportBrowserWindow(env.session, services, store, sessionPasswords, environment);
        w->show();
        return w;
    }

    template <typename T> static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    static void choose(QComboBox *box, int data)
    {
        const int i = box->findData(data);
        ASSERT_GE(i, 0) << data;
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }

    // Connect and walk to Iowa / Linn.
    void connectAndChooseCounty(ImportBrowserWindow *w)
    {
        child<QLineEdit>(w, "UPassTxt")->setText(QString::fromLatin1(Password));
        child<QPushButton>(w, "LogInBtn")->click();
        auto *state = child<QComboBox>(w, "CboState");
        ASSERT_TRUE(waitUntil([&] { return state->count() > 1; }));
        EXPECT_EQ(state->itemText(0), QStringLiteral(">>>  Select State <<<"));
        EXPECT_TRUE(w->loggedIn());
        choose(state, 19);
        auto *county = child<QComboBox>(w, "CboCounty");
        ASSERT_TRUE(waitUntil([&] { return county->count() > 1; }));
        EXPECT_EQ(w->statusText(), QStringLiteral("Please select County or Agency"));
        // Iowa has agencies: "Agencies" is chosen by itself.
        EXPECT_TRUE(child<QRadioButton>(w, "TypeOpt2")->isChecked());
        choose(county, 841);
        ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done"); }));
        EXPECT_TRUE(child<QRadioButton>(w, "TypeOpt0")->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done"); })) << w->statusText().toStdString() << " | " << env.prompter.texts().join(QLatin1Char('|')).toStdString();
    }

    TestEnv env;
    QTemporaryDir data;
    FakeService fake;
    RecordingServices services;
    MemoryPasswordStore store;
    SessionPasswords sessionPasswords;
    ImportBrowserWindow::Environment environment;
    QList<QUrl> opened;
};

TEST_F(ImportBrowserTest, ConnectBrowseToATrunkSystemTickAndImport)
{
    ImportBrowserWindow *w = open();
    connectAndChooseCounty(w);

    child<QRadioButton>(w, "TypeOpt0")->click();
    auto *system = child<QComboBox>(w, "CboSystem");
    EXPECT_EQ(system->itemText(0), QStringLiteral("   >>> Select <<<"));
    EXPECT_EQ(system->itemText(system->findData(6673)), QStringLiteral("Project 25 / SARA Network"));
    choose(system, 6673);
    // The window keeps answering while the 64 talk-group categories are fetched.
    ASSERT_TRUE(waitUntil([&] { return w->statusText().startsWith(QStringLiteral("Wait retrieving data from database")); }));
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done..."); }, 60000));
    EXPECT_EQ(child<QLabel>(w, "infoType")->text(), QStringLiteral("Project 25"));
    EXPECT_EQ(child<QLabel>(w, "infoFlavor")->text(), QStringLiteral("Phase II"));
    EXPECT_EQ(child<QLabel>(w, "infoFleet")->text(), QStringLiteral(" - - - - - - - - "));
    auto *tv1 = child<QTreeWidget>(w, "TV1");
    auto *tv2 = child<QTreeWidget>(w, "tv2");
    EXPECT_TRUE(tv2->isVisible());
    ASSERT_EQ(tv1->topLevelItemCount(), 1);
    EXPECT_EQ(tv1->topLevelItem(0)->text(0), QStringLiteral("Sites: 35"));
    EXPECT_EQ(w->talkgroupRows().size(), 1793);

    // Tick one category in tv2: its leaves follow, and the counter shows them a second later.
    QTreeWidgetItem *root = tv2->topLevelItem(0);
    QTreeWidgetItem *cat = root->child(0);
    cat->setCheckState(0, Qt::Checked);
    EXPECT_EQ(cat->child(0)->checkState(0), Qt::Checked);
    ASSERT_TRUE(waitUntil([&] { return w->counterText() == QStringLiteral("%1 / 1793").arg(cat->childCount()); }, 3000));

    child<QPushButton>(w, "selectAll1")->click();
    child<QPushButton>(w, "selectAll2")->click();
    child<QComboBox>(w, "Combo7")->setCurrentIndex(3);
    child<QPushButton>(w, "Command2")->click();
    EXPECT_TRUE(env.prompter.texts().contains(QStringLiteral(
        "WARNING: You are importing more than 100 trunk id's but your scanner can only store 100 TG id's per system!")));
    const MemoryImage &image = env.session.image;
    EXPECT_EQ(image.trunkType[3], QStringLiteral("1"));
    EXPECT_EQ(image.bankTags[3], QStringLiteral("SARANetwork"));
    EXPECT_EQ(image.at(3, 1, Trunk), QStringLiteral("1"));
    EXPECT_FALSE(image.isEmptyChannel(3, 50));
    EXPECT_FALSE(image.idEntries[3][99][0].isEmpty());
    EXPECT_TRUE(env.session.doc.modified);
    EXPECT_EQ(services.commits, 1);
    ASSERT_TRUE(waitUntil([&] { return services.redraws == 1; }));
    EXPECT_EQ(child<QComboBox>(w, "Combo7")->itemText(3), QStringLiteral("Bank 4: SARANetwork"));

    // The clipboard text in trunk mode is the talk-group list.
    const QStringList lines = w->clipboardText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("#\tTalkgroup:\tDescription:\tDisplay:\tGroup:\tSubfleet:\t"));
    EXPECT_EQ(lines.size(), 1 + 1793);

    child<QPushButton>(w, "viewSystem")->click();
    EXPECT_EQ(opened.value(0), QUrl(QStringLiteral("https://www.radioreference.com/modules.php?name=TRSDB&sid=6673")));

    if (qEnvironmentVariableIsSet("KORVEL_SCREENSHOTS"))
        w->grab().save(qEnvironmentVariable("KORVEL_SCREENSHOTS") + QStringLiteral("/importbrowser.png"));
    w->close();
}

TEST_F(ImportBrowserTest, ConventionalTreeIsReusedAndTheBankQuestionGuardsData)
{
    env.session.image.at(0, 2, Frequency) = QStringLiteral("0162.5500");
    ImportBrowserWindow *w = open();
    connectAndChooseCounty(w);
    child<QRadioButton>(w, "TypeOpt1")->click();
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done."); }, 30000));
    const qsizetype calls = fake.calls(QStringLiteral("getSubcatFreqs")).size();
    EXPECT_GT(calls, 0);
    EXPECT_EQ(w->conventionalRows().size(), 5 * calls);
    ASSERT_TRUE(waitUntil([&] { return w->counterText() == QStringLiteral("0 / %1").arg(5 * calls); }, 3000));

    // Trunk mode and back: the tree is rebuilt without asking the service again.
    child<QRadioButton>(w, "TypeOpt0")->click();
    EXPECT_EQ(w->counterText(), QStringLiteral("0 / 0"));
    child<QRadioButton>(w, "TypeOpt1")->click();
    ASSERT_TRUE(waitUntil([&] { return w->statusText() == QStringLiteral("Done."); }));
    EXPECT_EQ(fake.calls(QStringLiteral("getSubcatFreqs")).size(), calls);

    auto *tv1 = child<QTreeWidget>(w, "TV1");
    QTreeWidgetItem *sub = tv1->topLevelItem(0)->child(0);
    EXPECT_TRUE(sub->text(0).endsWith(QStringLiteral(" / 5 Frequencies")));
    QStringList leaves;
    for (int i = 0; i < sub->childCount(); ++i)
        leaves << sub->child(i)->text(0);
    EXPECT_TRUE(leaves.contains(QStringLiteral("154.43") + QString(9, QLatin1Char(' ')) + QStringLiteral("FM  CT: 156.7 PL  [FIRE DISP N]  / Fire Dispatch; North")))
        << leaves.join(QLatin1Char('|')).toStdString();

    // Bank 1 holds data: "No" leaves it alone, "Yes" imports around the occupied channel.
    child<QPushButton>(w, "selectAll1")->click();
    env.prompter.answer(Prompter::No);
    child<QPushButton>(w, "Command2")->click();
    EXPECT_TRUE(env.session.image.isEmptyChannel(0, 1));
    EXPECT_EQ(env.prompter.shown.last().title, QStringLiteral("Warning"));
    env.prompter.answer(Prompter::Yes);
    child<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(env.session.image.at(0, 1, Frequency), QStringLiteral("0154.4300"));
    EXPECT_EQ(env.session.image.at(0, 2, Frequency), QStringLiteral("0162.5500"));
    EXPECT_EQ(env.session.image.at(0, 3, Frequency), QStringLiteral("0155.1300"));
    EXPECT_EQ(env.session.image.bankTags[0], QStringLiteral("Linn"));

    child<QPushButton>(w, "viewCounty")->click();
    EXPECT_EQ(opened.value(0), QUrl(QStringLiteral("https://www.radioreference.com/modules.php?name=RR&ctid=841")));
    w->close();
}

TEST_F(ImportBrowserTest, PasswordStaysOutOfFilesAndWithoutAKeychainLivesForTheSession)
{
    store.simulateNoKeychain = true;
    ImportBrowserWindow *w = open();
    child<QCheckBox>(w, "Check10")->setChecked(true); // debug: the logs are written
    connectAndChooseCounty(w);
    EXPECT_TRUE(env.prompter.texts().contains(noKeychainMessage() + QStringLiteral("\n(No keychain service available)")));
    w->close();
    EXPECT_TRUE(sessionPasswords.byUser.value(QStringLiteral("user")) == QString::fromLatin1(Password));

    // Nothing under the program, settings, cache or log folders holds the password.
    int files = 0;
    for (const QString &root : {env.homeDir.path(), env.configDir.path(), data.path()}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray content = f.readAll();
            ++files;
            EXPECT_FALSE(content.contains(Password)) << it.filePath().toStdString();
            EXPECT_FALSE(content.contains(QString::fromLatin1(Password).toHtmlEscaped().toLatin1()));
        }
    }
    EXPECT_GE(files, 3);
    const BrowserSettings saved = BrowserSettings::load(env.session.paths);
    EXPECT_EQ(saved.user, QStringLiteral("user"));
    EXPECT_TRUE(saved.debug);

    // Reopening in the same run takes the session's password and connects by itself.
    env.prompter.shown.clear();
    const qsizetype before = fake.calls(QStringLiteral("getUserData")).size();
    ImportBrowserWindow *again = open();
    EXPECT_EQ(child<QLineEdit>(again, "UPassTxt")->text(), QString::fromLatin1(Password));
    ASSERT_TRUE(waitUntil([&] { return again->loggedIn(); }, 5000));
    EXPECT_EQ(fake.calls(QStringLiteral("getUserData")).size(), before + 1);
    EXPECT_TRUE(env.prompter.texts().contains(QStringLiteral("Warning running debug mode!")));
    again->close();
}

TEST_F(ImportBrowserTest, ConnectNeedsUserAndPassword)
{
    ImportBrowserWindow *w = open();
    child<QPushButton>(w, "LogInBtn")->click();
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("Please enter your radioreference.com password.")});
    child<QLineEdit>(w, "UNameTxt")->clear();
    child<QPushButton>(w, "LogInBtn")->click();
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("Please enter your radioreference.com username."));
    EXPECT_TRUE(fake.requests.isEmpty());
    w->close();
}

TEST(FccLookup, GoOpensTheEncodedSearchAndTheStateIsRemembered)
{
    TestEnv env;
    QList<QUrl> opened;
    auto *dialog = new FccLookupDialog(env.session.paths, [&](const QUrl &u) { opened.append(u); });
    dialog->show();
    auto *states = dialog->findChild<QComboBox *>(QStringLiteral("Combo1"));
    auto *freq = dialog->findChild<QLineEdit *>(QStringLiteral("Text1"));
    ASSERT_TRUE(states && freq);
    EXPECT_EQ(states->currentText(), QStringLiteral("AR"));
    dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    EXPECT_TRUE(opened.isEmpty());

    states->setCurrentIndex(states->findText(QStringLiteral("pa")));
    freq->setText(QStringLiteral("154.43&state=NY #x+y"));
    dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    ASSERT_EQ(opened.size(), 1);
    const QUrl url = opened[0];
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("gullfoss2.fcc.gov"));
    EXPECT_EQ(url.path(), QStringLiteral("/cgi-bin/ws.exe/genmen/uls/freq_st_res.hts"));
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("db_id")), QStringLiteral("19"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded), QStringLiteral("pa"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("freq"), QUrl::FullyDecoded), QStringLiteral("154.43&state=NY #x+y"));
    EXPECT_EQ(q.allQueryItemValues(QStringLiteral("state")).size(), 1);
    EXPECT_FALSE(url.hasFragment());
    if (qEnvironmentVariableIsSet("KORVEL_SCREENSHOTS"))
        dialog->grab().save(qEnvironmentVariable("KORVEL_SCREENSHOTS") + QStringLiteral("/fcclookup.png"));
    dialog->close();

    auto *reopened = new FccLookupDialog(env.session.paths, [&](const QUrl &u) { opened.append(u); });
    EXPECT_EQ(reopened->findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("pa"));
    reopened->close();
}
