#pragma once
// The import browser window against the loopback service: each test opens its windows on its
// own program, settings, cache and log folders and a memory password store, and drives the
// real widgets (found by their names), the window's timers by hand, and the cascade down to
// a county.

#include "fakeservice.h"
#include "recordingservices.h"

#include "onlinedb/importbrowserwindow.h"
#include "onlinedb/onlinedbsettings.h"
#include "onlinedb/passwordstore.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace korvel::test {

inline constexpr const char *Password = "Brows3r&Pw";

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

    // The windows go with the test: a closed one waits for an event loop that never comes
    // back, and must not outlive the services, store and session it was given.
    ~ImportBrowserTest() override
    {
        for (const QPointer<ImportBrowserWindow> &w : windows)
            delete w.data();
    }

    ImportBrowserWindow *open()
    {
        auto *w = new ImportBrowserWindow(env.session, services, store, sessionPasswords, environment);
        windows.append(w);
        w->show();
        return w;
    }

    template <typename T> static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    static QTreeWidget *listView(QWidget *w, int n)
    {
        return child<QTreeWidget>(w, QStringLiteral("ListView%1").arg(n).toLatin1().constData());
    }

    static int tickedRows(QTreeWidget *list)
    {
        int n = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            n += list->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
        return n;
    }

    // The window's timers are driven by hand: a stopped timer's time-out is delivered at once.
    static void fire(QTimer *timer)
    {
        ASSERT_NE(timer, nullptr);
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout");
    }

    int shownCount(const QString &text) const { return int(env.prompter.texts().count(text)); }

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
    QList<QPointer<ImportBrowserWindow>> windows;
};

} // namespace korvel::test
