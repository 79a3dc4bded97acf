// The import browser window's login: Connect needs a user and a password, the password's
// home (keychain, or this run's memory, never a file), the connect retry ladder on the
// window's own timers, a bad cached service description replaced, and the question before
// a password goes out over plain http.

#include "importbrowserwindowfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace korvel;
using namespace korvel::test;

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
    // Unticking "debug" deletes the log and says so.
    const QString log = data.filePath(QStringLiteral("docs/soaplog.txt"));
    EXPECT_TRUE(QFile::exists(log));
    child<QCheckBox>(again, "Check10")->setChecked(false);
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("Log file deleted."));
    EXPECT_FALSE(QFile::exists(log));
    again->close();
}

TEST_F(ImportBrowserTest, StoredLoginConnectsAfterTwoSecondsAndRetriesNineTimesEveryThirty)
{
    // The service knows the user but gives no subscription: never logged in.
    QByteArray noSubscription = FakeService::readFixture(QStringLiteral("dsdneo_user_data.xml"));
    noSubscription.replace("11-24-2026", "");
    fake.answerWith(QStringLiteral("getUserData"), noSubscription);
    const QString noResponse = QStringLiteral("No Response From Web Service.");
    sessionPasswords.byUser.insert(QStringLiteral("user"), QString::fromLatin1(Password));

    ImportBrowserWindow *w = open();
    auto *autoConnect = w->findChild<QTimer *>(QStringLiteral("Timer2"));
    auto *retry = w->findChild<QTimer *>(QStringLiteral("Timer5"));
    ASSERT_TRUE(autoConnect && retry);
    EXPECT_TRUE(autoConnect->isActive());
    EXPECT_TRUE(autoConnect->isSingleShot());
    EXPECT_EQ(autoConnect->interval(), 2000);
    EXPECT_FALSE(retry->isActive());
    EXPECT_EQ(retry->interval(), 30000);
    EXPECT_TRUE(retry->isSingleShot());

    fire(autoConnect);
    EXPECT_TRUE(retry->isActive());
    ASSERT_TRUE(waitUntil([&] { return shownCount(noResponse) == 1; }));
    for (int attempt = 1; attempt <= 9; ++attempt) {
        fire(retry);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("t5"));
        EXPECT_TRUE(retry->isActive()) << attempt;
        ASSERT_TRUE(waitUntil([&] { return shownCount(noResponse) == attempt + 1; })) << attempt;
    }
    EXPECT_EQ(fake.calls(QStringLiteral("getUserData")).size(), 10);
    // The tenth time-out gives up.
    fire(retry);
    EXPECT_FALSE(retry->isActive());
    EXPECT_EQ(w->statusText(), QStringLiteral("Error, no response from webservice, check firewall/username/password"));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(fake.calls(QStringLiteral("getUserData")).size(), 10);
    EXPECT_FALSE(w->loggedIn());
    w->close();

    // A later attempt that logs in ends the ladder.
    int answered = 0;
    fake.answerWith(QStringLiteral("getUserData"), [&](const HttpRequest &) {
        return HttpAnswer{200, ++answered < 3 ? noSubscription : FakeService::readFixture(QStringLiteral("dsdneo_user_data.xml"))};
    });
    env.prompter.shown.clear();
    w = open();
    retry = w->findChild<QTimer *>(QStringLiteral("Timer5"));
    fire(w->findChild<QTimer *>(QStringLiteral("Timer2")));
    ASSERT_TRUE(waitUntil([&] { return shownCount(noResponse) == 1; }));
    fire(retry);
    ASSERT_TRUE(waitUntil([&] { return shownCount(noResponse) == 2; }));
    fire(retry);
    ASSERT_TRUE(waitUntil([&] { return w->loggedIn(); }));
    EXPECT_FALSE(retry->isActive());
    EXPECT_EQ(answered, 3);
    ASSERT_TRUE(waitUntil([&] { return child<QComboBox>(w, "CboState")->count() > 1; }));
    w->close();
}

// A cache that holds something else than the description (left by an earlier run behind a
// hotspot) is replaced from the Service tab.
TEST_F(ImportBrowserTest, ReloadingTheDescriptionReplacesABadCache)
{
    ImportBrowserWindow *w = open();
    ASSERT_TRUE(QDir().mkpath(environment.cacheFolder));
    const QString cache = QDir(environment.cacheFolder).filePath(QStringLiteral("RR_Soap.wsdl"));
    {
        QFile f(cache);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>Please log in to the hotel WiFi</body></html>\n");
    }
    child<QLineEdit>(w, "UPassTxt")->setText(QString::fromLatin1(Password));
    child<QPushButton>(w, "LogInBtn")->click();
    // Without a description the first call cannot be made: it ends in the error message.
    auto failed = [&] {
        for (const QString &t : env.prompter.texts())
            if (t.startsWith(QStringLiteral("Oeps, an error occurred: ")))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return failed() && !w->client().isBusy(); }))
        << env.prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->loggedIn());
    EXPECT_EQ(fake.wsdlDownloads(), 0);

    child<QPushButton>(w, "reloadDescription")->click();
    ASSERT_TRUE(waitUntil([&] { return w->loggedIn(); }));
    EXPECT_EQ(fake.wsdlDownloads(), 1);
    QFile f(cache);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), FakeService::readLocal(QStringLiteral("rr_rpc.wsdl")) + "\n");
    w->close();
}

TEST(PlainHttp, OnlyPlainHttpToAnotherMachineCarriesThePasswordInTheClear)
{
    const struct
    {
        const char *endpoint;
        bool clear;
    } cases[] = {
        {"https://api.radioreference.com/soap2/", false}, {"http://api.radioreference.com/soap2/", true},
        {"HTTP://Example.org/soap2/", true},               {"http://192.168.1.5:8080/soap2/", true},
        {"http://127.0.0.1:8080/soap2/", false},           {"http://127.0.0.2/soap2/", false},
        {"http://localhost/soap2/", false},                {"http://[::1]:80/soap2/", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sendsPasswordInTheClear(QLatin1String(c.endpoint)), c.clear) << c.endpoint;
}

// Connect to another machine over plain http asks first; "No" sends nothing, "Yes" goes on
// and is not asked again for that address.
TEST_F(ImportBrowserTest, PlainHttpToAnotherMachineAsksBeforeSendingThePassword)
{
    ImportBrowserWindow *w = open();
    auto *endpoint = child<QLineEdit>(w, "endpoint");
    endpoint->setText(QStringLiteral("http://192.0.2.1/soap2/"));
    Q_EMIT endpoint->editingFinished();
    child<QLineEdit>(w, "UPassTxt")->setText(QString::fromLatin1(Password));
    const QString question = plainHttpQuestion(QStringLiteral("http://192.0.2.1/soap2/"));
    EXPECT_EQ(question, QStringLiteral("The service address http://192.0.2.1/soap2/ is not encrypted (http): your "
                                       "password would be sent in the clear.\nConnect anyway?"));

    env.prompter.answer(Prompter::No);
    child<QPushButton>(w, "LogInBtn")->click();
    ASSERT_EQ(shownCount(question), 1);
    EXPECT_EQ(env.prompter.shown.last().title, QStringLiteral("Warning"));
    EXPECT_FALSE(w->client().isBusy());
    EXPECT_EQ(w->statusText(), QStringLiteral("Not connected."));

    env.prompter.answer(Prompter::Yes);
    child<QPushButton>(w, "LogInBtn")->click();
    EXPECT_EQ(shownCount(question), 2);
    EXPECT_TRUE(w->client().isBusy());
    child<QPushButton>(w, "cancelTransfer")->click();
    child<QPushButton>(w, "LogInBtn")->click();
    EXPECT_EQ(shownCount(question), 2);
    child<QPushButton>(w, "cancelTransfer")->click();
    EXPECT_TRUE(waitUntil([&] { return !w->client().isBusy(); }));
    w->close();
}
