// Loading a bank into the trunk settings form: the BC250D family's single delay.

#include "trunk/trunksettings.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// The BC250D family has one trunk delay for the Motorola 800/900 MHz and Type 1 systems: a
// stored delay above 0 on those banks is that one and is written back as "1". Other types keep
// what they hold, and the BC785D family never rewrites.
TEST(TrunkForm, FamilyZeroDelayRewriteOnlyForTypesOneToThree)
{
    for (int family : {0, 1}) {
        for (int type = 1; type <= 9; ++type) {
            MemoryImage m;
            m.trunkType[4] = QString::number(type);
            m.trunkSystemSettings[4][5] = QStringLiteral("5");
            loadTrunkForm(m, 4, family);
            const bool rewritten = family == 0 && type <= 3;
            EXPECT_EQ(m.trunkSystemSettings[4][5], rewritten ? QStringLiteral("1") : QStringLiteral("5"))
                << "family " << family << " type " << type;
        }
    }
}

} // namespace
} // namespace korvel::test
