// Trunk > System Settings and ID List from the main window, and the bank copy dialog each
// editor opens with only its own data ticked.

#include "windowfixture.h"

#include "editor/editmenudialog.h"
#include "trunk/idlistdialog.h"
#include "trunk/trunkconfigdialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace korvel::test {
namespace {

// Runs f on the next modal dialog of type T once it shows (polling, so nested dialogs work).
template <typename T> void whenShown(std::function<void(T *)> f, bool *ran)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, f, ran, tries] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *ran = true;
            f(d);
        } else if (++*tries > 300) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

QStringList tickedData(QWidget *dialog)
{
    QStringList ticked;
    for (QCheckBox *c : dialog->findChildren<QCheckBox *>())
        if (c->isChecked() && (c->text() == QLatin1String("Frequencies") || c->text() == QLatin1String("Trunk id's") ||
                               c->text() == QLatin1String("Trunk sett.")))
            ticked << c->text();
    return ticked;
}

class TrunkWiring : public WindowTest
{
};

TEST_F(TrunkWiring, SystemSettingsOpensTheEditorAndItsBankCopy)
{
    openWindow(Model::BC785D);
    image().trunkType[0] = QStringLiteral("6");
    bool editorShown = false, copyShown = false;
    QStringList copyTicks;
    whenShown<TrunkConfigDialog>(
        [&](TrunkConfigDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Trunk Configuration"));
            whenShown<EditMenuDialog>(
                [&](EditMenuDialog *copy) {
                    copyTicks = tickedData(copy);
                    copy->reject();
                },
                &copyShown);
            d->findChild<QPushButton *>(QStringLiteral("copyBanks"))->click();
            d->findChild<QPushButton *>(QStringLiteral("close"))->click();
        },
        &editorShown);
    win->action(QStringLiteral("actSystemSettings"))->trigger();
    EXPECT_TRUE(editorShown);
    EXPECT_TRUE(copyShown);
    EXPECT_EQ(copyTicks, QStringList{QStringLiteral("Trunk sett.")});
    EXPECT_FALSE(env.session.editorHoldsImage);
}

TEST_F(TrunkWiring, IdListOpensOnTheCurrentBankAndOkWritesBack)
{
    openWindow(Model::BC785D);
    image().trunkType[0] = QStringLiteral("8");
    bool shown = false;
    whenShown<IdListDialog>(
        [&](IdListDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Trunk Id's:"));
            EXPECT_TRUE(env.session.editorHoldsImage);
            d->grid()->setCurrentCell(0, IdListDialog::IdColumn);
            QTest::keyClicks(d->grid(), QStringLiteral("5"));
            d->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        },
        &shown);
    win->action(QStringLiteral("actIdList"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(image().idEntries[0][1][0], QStringLiteral("001005"));
}

} // namespace
} // namespace korvel::test
