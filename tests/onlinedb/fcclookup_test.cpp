// The FCC lookup window: Go opens the licence search with the state and the frequency
// encoded, and the state chosen is remembered.

#include "onlinedb/fcclookupdialog.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

TEST(FccLookup, GoOpensTheEncodedSearchAndTheStateIsRemembered)
{
    TestEnv env;
    QList<QUrl> opened;
    // The dialog hands every address it would open to this callback, so the test collects them in
    // opened instead of launching anything; both dialogs append to the same list.
    auto *dialog = new FccLookupDialog(env.session.paths, [&](const QUrl &u) { opened.append(u); });
    dialog->show();
    auto *states = dialog->findChild<QComboBox *>(QStringLiteral("Combo1"));
    auto *freq = dialog->findChild<QLineEdit *>(QStringLiteral("Text1"));
    ASSERT_TRUE(states && freq);
    // Before any choice the combo shows AR, and Go with an empty frequency opens nothing, so
    // opened stays empty.
    EXPECT_EQ(states->currentText(), QStringLiteral("AR"));
    dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    EXPECT_TRUE(opened.isEmpty());

    states->setCurrentIndex(states->findText(QStringLiteral("pa")));
    // The frequency holds &, a second state=, a space, # and +; the checks below show each of
    // these stays inside the freq value instead of adding a query item, a second state or a
    // fragment.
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
    // Only when KORVEL_SCREENSHOTS names a folder is a picture of the dialog saved there;
    // otherwise nothing is written.
    if (qEnvironmentVariableIsSet("KORVEL_SCREENSHOTS"))
        dialog->grab().save(qEnvironmentVariable("KORVEL_SCREENSHOTS") + QStringLiteral("/fcclookup.png"));
    dialog->close();

    // A new dialog on the same paths reads back the state chosen before, pa, without being shown.
    auto *reopened = new FccLookupDialog(env.session.paths, [&](const QUrl &u) { opened.append(u); });
    EXPECT_EQ(reopened->findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("pa"));
    reopened->close();
}
