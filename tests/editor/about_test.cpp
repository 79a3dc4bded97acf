// Help > About names the program and the version the build carries (the project version,
// the same that --version prints).

#include "windowfixture.h"
#include "korvel/version.h"

#include <QAction>

namespace korvel::test {

TEST_F(WindowTest, AboutShowsTheProjectVersion)
{
    openWindow();
    env.prompter.shown.clear();
    win->action(QStringLiteral("actAbout"))->trigger();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].title, QStringLiteral("About Korvel"));
    const QStringList lines = env.prompter.shown[0].text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Version " KORVEL_VERSION))) << env.prompter.shown[0].text.toStdString();
    EXPECT_TRUE(QStringLiteral(KORVEL_VERSION).contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));
}

} // namespace korvel::test
