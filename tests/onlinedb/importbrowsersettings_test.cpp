// The import browser window's settings: the options and the country kept the registry way
// (never the password), and the window's place, height and fixed width.

#include "importbrowserwindowfixture.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

using namespace korvel;
using namespace korvel::test;

TEST_F(ImportBrowserTest, OptionsAndCountryAreKeptTheRegistryWayWithoutThePassword)
{
    // The INI file that holds the browser's settings; the block below writes into its settings
    // group before the window opens.
    const QString file = browserStoreFile(env.session.paths);
    {
        QSettings store(file, QSettings::IniFormat);
        store.beginGroup(QStringLiteral("settings"));
        store.setValue(QStringLiteral("pass"), QStringLiteral("OldPlainPwx")); // left by an older version
        // Stored values end in x; with 2x the country combo shows Canada.
        store.setValue(QStringLiteral("country"), QStringLiteral("2x"));
        store.setValue(QStringLiteral("useroptc5"), QStringLiteral("1x"));
        store.setValue(QStringLiteral("ccpri"), QStringLiteral("0x"));
        store.remove(QStringLiteral("useroptc2")); // missing: its default "1x"
    }
    ImportBrowserWindow *w = open();
    EXPECT_EQ(child<QComboBox>(w, "cmb_country")->currentText(), QStringLiteral("Canada"));
    EXPECT_TRUE(child<QCheckBox>(w, "Check7")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "Check8_0")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "Check3")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(w, "UPassTxt")->text().isEmpty()); // a stored plain password is not taken
    EXPECT_FALSE(child<QCheckBox>(w, "Check2")->isVisible());       // "Use Tag Filters" stays hidden

    // Chosen by item data 16, which is written back as 16x on close.
    child<QComboBox>(w, "cmb_country")->setCurrentIndex(child<QComboBox>(w, "cmb_country")->findData(16));
    child<QCheckBox>(w, "Check6")->setChecked(false);
    child<QCheckBox>(w, "Check8_4")->setChecked(true);
    w->close();
    {
        QSettings store(file, QSettings::IniFormat);
        store.beginGroup(QStringLiteral("settings"));
        // On close the user is written with the x suffix and the older pass key is gone.
        EXPECT_EQ(store.value(QStringLiteral("user")).toString(), QStringLiteral("userx"));
        EXPECT_FALSE(store.contains(QStringLiteral("pass")));
        EXPECT_EQ(store.value(QStringLiteral("country")).toString(), QStringLiteral("16x"));
        // useroptc2, missing before, is written with its default 1x.
        EXPECT_EQ(store.value(QStringLiteral("useroptc2")).toString(), QStringLiteral("1x"));
        EXPECT_EQ(store.value(QStringLiteral("useroptc3")).toString(), QStringLiteral("0x"));
        EXPECT_EQ(store.value(QStringLiteral("useroptc5")).toString(), QStringLiteral("1x"));
        EXPECT_EQ(store.value(QStringLiteral("renslc")).toString(), QStringLiteral("1x"));
        EXPECT_EQ(store.value(QStringLiteral("ccpri")).toString(), QStringLiteral("0x"));
        // The width is kept in twips with the x suffix; chopped(1) drops the x before the number
        // is read.
        const QString width = store.value(QStringLiteral("window_width")).toString();
        EXPECT_TRUE(width.endsWith(QLatin1Char('x')));
        EXPECT_NEAR(width.chopped(1).toInt(), 11595, 15);
        // A country with no matching entry loads as 1.
        store.setValue(QStringLiteral("country"), QStringLiteral("999x"));
    }
    EXPECT_EQ(BrowserSettings::load(env.session.paths).country, 1);
}

TEST_F(ImportBrowserTest, WindowKeepsItsWidthAndComesBackWhereItWas)
{
    // Turns twips into pixels at 1440 twips an inch and the logical DPI of that axis: 1500 twips
    // at 96 DPI is 100 px.
    auto px = [](QWidget *w, int twips, bool x) {
        return qRound(double(twips) * (x ? w->logicalDpiX() : w->logicalDpiY()) / 1440);
    };
    // Place and height are written in twips before the window opens.
    BrowserSettings s = BrowserSettings::load(env.session.paths);
    s.windowLeft = 1500;
    s.windowTop = 3000;
    s.windowHeight = 8400;
    s.save(env.session.paths);
    ImportBrowserWindow *w = open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The place counts from the top left of the primary screen's available area.
    EXPECT_EQ(w->pos(), screen.topLeft() + QPoint(px(w, 1500, true), px(w, 3000, false)));
    EXPECT_EQ(w->width(), px(w, 11595, true));
    EXPECT_EQ(w->height(), px(w, 8400, false));

    // Wider by hand: the width comes back, the new height stays.
    const int height = w->height() + 10;
    // The window brings its fixed width back after the resize, so the test waits up to two seconds
    // for it; the extra height stays.
    w->resize(w->width() + 200, height);
    ASSERT_TRUE(waitUntil([&] { return w->width() == px(w, 11595, true); }, 2000));
    EXPECT_EQ(w->height(), height);
    w->move(screen.topLeft() + QPoint(px(w, 900, true), px(w, 600, false)));
    w->close();
    s = BrowserSettings::load(env.session.paths);
    EXPECT_NEAR(s.windowLeft, 900, 15);
    EXPECT_NEAR(s.windowTop, 600, 15);
    // The 10 extra pixels count as 150 twips, as at 96 DPI; the width is still the fixed 11595.
    EXPECT_NEAR(s.windowHeight, 8400 + 150, 15);
    EXPECT_NEAR(s.windowWidth, 11595, 15);

    // A place off the screen and a height below the least one fall back to the defaults.
    s.windowLeft = 10 * 1440 * screen.width();
    s.windowTop = -5;
    s.windowHeight = 2000;
    s.save(env.session.paths);
    w = open();
    EXPECT_EQ(w->pos(), screen.topLeft() + QPoint(px(w, 100, true), px(w, 100, false)));
    EXPECT_EQ(w->height(), px(w, 8000, false));
    w->close();
}
