// The transfer dialog's options with the data phases the program really builds (trunk IDs,
// trunk bank settings, search events): "All", "Channel Range:" and the bank list.

#include "support/testenv.h"

#include "link/windows/transferdialog.h"
#include "search/searchtransfer.h"
#include "trunk/trunktransfer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

DataPhases programPhases()
{
    return {std::make_shared<TrunkIdPhase>(), std::make_shared<TrunkSettingsPhase>(),
            std::make_shared<SearchDataPhase>()};
}

TEST(TransferDialogOptions, AllAndChannelRangeWithTheRealPhases)
{
    for (TransferMode mode : {TransferMode::Read, TransferMode::Send}) {
        SCOPED_TRACE(mode == TransferMode::Read ? "read" : "send");
        TestEnv env;
        env.session.settings.device = QStringLiteral("demo:BC250D");
        env.session.settings.flags = ModelFlags::fromModel(Model::BC250D);
        LinkMemory memory;
        TransferDialog dialog(env.session, mode, memory, programPhases());
        auto child = [&](const char *name) { return dialog.findChild<QWidget *>(QLatin1String(name)); };
        auto box = [&](const char *name) { return static_cast<QCheckBox *>(child(name)); };
        auto radio = [&](const char *name) { return static_cast<QRadioButton *>(child(name)); };
        auto *all = static_cast<QPushButton *>(child("Command22"));
        auto *bankList = static_cast<QComboBox *>(child("Combo1"));
        auto *deleteButton = static_cast<QPushButton *>(child("Command3"));
        const char *frequencies = "Check3D3_0", *ids = "Check3D3_1", *search = "Check3D3_2", *trunk = "Check3D3_3";
        EXPECT_EQ(box(frequencies)->text(), "Frequencies");
        EXPECT_EQ(box(ids)->text(), "Trunk Id's");
        EXPECT_EQ(box(search)->text(), "Search Events");
        EXPECT_EQ(box(trunk)->text(), "Trunk Bank Settings");

        // With every phase built, all four boxes are offered, and "All" ticks them all.
        for (const char *b : {frequencies, ids, search, trunk})
            EXPECT_TRUE(box(b)->isEnabled()) << b;
        all->click();
        for (const char *b : {frequencies, ids, search, trunk})
            EXPECT_TRUE(box(b)->isChecked()) << b;

        // "Channel Range:" unticks and disables the trunk boxes; "All" then ticks the others.
        radio("Option3D2_2")->click();
        for (const char *b : {ids, trunk}) {
            EXPECT_FALSE(box(b)->isEnabled()) << b;
            EXPECT_FALSE(box(b)->isChecked()) << b;
        }
        box(frequencies)->setChecked(false);
        box(search)->setChecked(false);
        all->click();
        EXPECT_TRUE(box(frequencies)->isChecked());
        EXPECT_TRUE(box(search)->isChecked());
        EXPECT_FALSE(box(ids)->isChecked());
        EXPECT_FALSE(box(trunk)->isChecked());

        // Another option enables them again; "Single Bank:" the list and Delete Bank, "All Banks"
        // disables the list and clears its selection.
        radio("Option3D2_1")->click();
        EXPECT_TRUE(box(ids)->isEnabled());
        EXPECT_TRUE(box(trunk)->isEnabled());
        EXPECT_TRUE(bankList->isEnabled());
        EXPECT_TRUE(deleteButton->isEnabled());
        bankList->setCurrentIndex(3);
        radio("Option3D2_0")->click();
        EXPECT_FALSE(bankList->isEnabled());
        EXPECT_EQ(bankList->currentIndex(), -1);
        EXPECT_FALSE(deleteButton->isEnabled());
        dialog.reject();
    }
}

} // namespace
} // namespace korvel::test
