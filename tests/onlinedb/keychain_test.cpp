// The password in a real Secret Service: a private D-Bus session with an unlocked
// gnome-keyring daemon, the program's own QtKeychain path, and no copy of the password in any
// file of the program, settings, cache or log folders.

#include "fakeservice.h"

#include "core/editorservices.h"
#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"
#include "onlinedb/importbrowserwindow.h"
#include "onlinedb/onlinedbsettings.h"
#include "onlinedb/passwordstore.h"
#include "support/testenv.h"
#include "testpaths.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QThread>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

// GLib's D-Bus headers name struct members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

using namespace korvel;
using namespace korvel::test;

namespace {

class NoServices : public EditorServices
{
public:
    void commitGrid() override {}
    void redrawBank() override {}
    void saveUndo() override {}
    void markModified() override {}
    int currentBank() const override { return 0; }
    void setCurrentBank(int) override {}
    GridSelection selection() const override { return {}; }
    void setSelection(const GridSelection &) override {}
    void setProgress(int) override {}
    void refreshBankCaptions() override {}
    void refreshModelCaption() override {}
};

// The Secret Service client (libsecret, loaded by QtKeychain) talks over GLib's shared
// session-bus connection, which by default raises SIGTERM in this process when the bus goes
// away. Before the private bus ends, that connection is told not to and is closed, so the
// tests after this one run on.
void releaseGlibSessionBus()
{
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return;
    }
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
}

// A private session bus and an unlocked keyring on it; everything lives in a temporary folder
// and ends with the bus (the keyring daemon leaves when its bus goes). While it runs this
// process's DBUS_SESSION_BUS_ADDRESS names it; the old value comes back when it ends.
class PrivateSecretService
{
public:
    bool start(QString *why)
    {
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (dbus.isEmpty() || keyring.isEmpty()) {
            *why = QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed (see scripts/packages.txt)");
            return false;
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile conf(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!conf.open(QIODevice::WriteOnly)) {
            *why = QStringLiteral("cannot write the bus configuration");
            return false;
        }
        conf.write("<busconfig><type>session</type><listen>unix:tmpdir=" + m_dir.path().toUtf8()
                   + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                     "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        conf.close();
        QProcess bus;
        bus.start(dbus, {QStringLiteral("--config-file=") + conf.fileName(), QStringLiteral("--fork"),
                         QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
        if (!bus.waitForFinished(10000) || bus.exitCode() != 0) {
            *why = QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(bus.readAllStandardError());
            return false;
        }
        const QList<QByteArray> lines = bus.readAllStandardOutput().split('\n');
        m_address = QString::fromUtf8(lines.value(0).trimmed());
        m_busPid = lines.value(1).trimmed().toLongLong();
        if (m_address.isEmpty() || m_busPid <= 0) {
            *why = QStringLiteral("dbus-daemon gave no address");
            return false;
        }

        QProcess daemon;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        daemon.setProcessEnvironment(env);
        daemon.start(keyring, {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!daemon.waitForStarted(10000)) {
            *why = QStringLiteral("gnome-keyring-daemon did not start");
            return false;
        }
        daemon.write("keyring-test-unlock");
        daemon.closeWriteChannel();
        if (!daemon.waitForFinished(15000) || daemon.exitCode() != 0) {
            *why = QStringLiteral("gnome-keyring-daemon failed: ") + QString::fromLocal8Bit(daemon.readAllStandardError());
            return false;
        }
        // This process talks to the private bus from now on.
        m_hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        m_oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        m_addressSet = true;
        return true;
    }

    ~PrivateSecretService()
    {
        if (m_addressSet) {
            releaseGlibSessionBus();
            if (m_hadAddress)
                qputenv("DBUS_SESSION_BUS_ADDRESS", m_oldAddress);
            else
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        if (m_busPid > 0 && ::kill(pid_t(m_busPid), SIGTERM) == 0) {
            // The bus forked away from us, so it cannot be waited for: poll until it is gone.
            QDeadlineTimer deadline(5000);
            while (::kill(pid_t(m_busPid), 0) == 0 && !deadline.hasExpired())
                QThread::msleep(20);
        }
    }

    QString keyringFolder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_address;
    qint64 m_busPid = 0;
    bool m_addressSet = false, m_hadAddress = false;
    QByteArray m_oldAddress;
};

PasswordStore::Result wait(PasswordStore &store, const std::function<void(PasswordStore &, PasswordStore::Done)> &op)
{
    PasswordStore::Result result;
    bool done = false;
    op(store, [&](const PasswordStore::Result &r) {
        result = r;
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; }, 20000));
    return result;
}

const char *Secret = "Keyring-Only-Pw#42";

} // namespace

TEST(Keychain, PasswordLivesInTheSecretServiceOnly)
{
    PrivateSecretService secrets;
    QString why;
    if (!secrets.start(&why))
        GTEST_SKIP() << "No private Secret Service: " << why.toStdString();

    KeychainPasswordStore keychain;
    // The daemon puts its name on the bus a moment after it forks: wait until the service
    // answers (an unknown entry is "not found", not "no keychain").
    PasswordStore::Result ready;
    QDeadlineTimer deadline(20000);
    do {
        ready = wait(keychain, [](PasswordStore &s, PasswordStore::Done d) { s.read(QStringLiteral("ready-probe"), d); });
        if (ready.ok || ready.notFound)
            break;
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    if (!ready.ok && !ready.notFound)
        GTEST_SKIP() << "The private Secret Service does not answer: " << ready.error.toStdString();

    // The store itself: write, read back, remove.
    PasswordStore::Result r = wait(keychain, [](PasswordStore &s, PasswordStore::Done d) {
        s.write(QStringLiteral("probe"), QStringLiteral("probe-pw"), d);
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    r = wait(keychain, [](PasswordStore &s, PasswordStore::Done d) { s.read(QStringLiteral("probe"), d); });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.password, QStringLiteral("probe-pw"));
    wait(keychain, [](PasswordStore &s, PasswordStore::Done d) { s.remove(QStringLiteral("probe"), d); });
    r = wait(keychain, [](PasswordStore &s, PasswordStore::Done d) { s.read(QStringLiteral("probe"), d); });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.notFound);

    // The browser with "Remember password" stores it there on a successful Connect.
    TestEnv env;
    QTemporaryDir data;
    FakeService fake;
    fake.serveCaptures();
    BrowserSettings settings;
    settings.endpoint = fake.endpoint();
    settings.user = QStringLiteral("user");
    settings.debug = true;
    settings.save(env.session.paths);
    NoServices services;
    SessionPasswords sessionPasswords;
    ImportBrowserWindow::Environment environment;
    environment.cacheFolder = data.filePath(QStringLiteral("vandrelsoap/KORVEL"));
    environment.logFolder = data.filePath(QStringLiteral("docs"));
    // Both windows go before the keychain, services and session they were given.
    struct Windows
    {
        QList<QPointer<QWidget>> list;
        ~Windows()
        {
            for (const QPointer<QWidget> &w : list)
                delete w.data();
        }
    } windows;
    auto *w = new ImportBrowserWindow(env.session, services, keychain, sessionPasswords, environment);
    windows.list << w;
    w->show();
    w->findChild<QLineEdit *>(QStringLiteral("UPassTxt"))->setText(QString::fromLatin1(Secret));
    w->findChild<QPushButton *>(QStringLiteral("LogInBtn"))->click();
    ASSERT_TRUE(waitUntil([&] { return w->loggedIn(); }));
    r = PasswordStore::Result();
    ASSERT_TRUE(waitUntil([&] {
        r = wait(keychain, [](PasswordStore &s, PasswordStore::Done d) { s.read(QStringLiteral("user"), d); });
        return r.ok;
    }, 20000));
    EXPECT_EQ(r.password, QString::fromLatin1(Secret));
    EXPECT_TRUE(sessionPasswords.byUser.isEmpty());
    w->close();

    // A new window takes it from the keychain and connects by itself.
    auto *again = new ImportBrowserWindow(env.session, services, keychain, sessionPasswords, environment);
    windows.list << again;
    again->show();
    ASSERT_TRUE(waitUntil([&] { return again->loggedIn(); }, 20000));
    EXPECT_EQ(again->findChild<QLineEdit *>(QStringLiteral("UPassTxt"))->text(), QString::fromLatin1(Secret));
    again->close();

    int files = 0;
    for (const QString &root : {env.homeDir.path(), env.configDir.path(), data.path()}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            ++files;
            EXPECT_FALSE(f.readAll().contains(Secret)) << it.filePath().toStdString();
        }
    }
    EXPECT_GE(files, 3); // settings, RR_Soap.wsdl, soaplog.txt

    // korvel-cli rr-import without KORVEL_RR_PASSWORD takes the same password from the keychain.
    const QString in = data.filePath(QStringLiteral("in.mem")), out = data.filePath(QStringLiteral("out.mem"));
    ASSERT_TRUE(writeMemFile(MemoryImage(), Settings(), in).ok);
    QProcess cli;
    QProcessEnvironment cliEnv = QProcessEnvironment::systemEnvironment(); // names the private bus
    cliEnv.remove(QStringLiteral("KORVEL_RR_PASSWORD"));
    cli.setProcessEnvironment(cliEnv);
    cli.start(QStringLiteral(KORVEL_BIN_DIR "/src/korvel-cli"),
              {QStringLiteral("--home"), data.filePath(QStringLiteral("prog")), QStringLiteral("--user-config"),
               data.filePath(QStringLiteral("cfg")), QStringLiteral("rr-import"), QStringLiteral("--endpoint"),
               fake.endpoint(), QStringLiteral("--user"), QStringLiteral("user"), QStringLiteral("--system"),
               QStringLiteral("220"), QStringLiteral("--bank"), QStringLiteral("3"), in, out});
    ASSERT_TRUE(cli.waitForStarted());
    // The service answers from this process's event loop: wait without blocking it.
    ASSERT_TRUE(waitUntil([&] { return cli.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(cli.readAllStandardOutput()),
              QStringLiteral("Imported Hillsborough County (EDACS) into bank 3: 15 channels, 100 IDs\n"));
    const QList<HttpRequest> users = fake.calls(QStringLiteral("getUserData"));
    ASSERT_FALSE(users.isEmpty());
    EXPECT_TRUE(users.last().body.contains(Secret));

    wait(keychain, [](PasswordStore &s, PasswordStore::Done d) { s.remove(QStringLiteral("user"), d); });
}
