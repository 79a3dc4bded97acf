/*
 * Checks checkTable and bandplanCheck. checkTable brings every channel of banks 0 to 10 into a
 * form the settings and model allow. bandplanCheck sets mode and step from a band plan. Each
 * ChannelRules case fills bank 3 channel 42 with a valid base row, overwrites some fields and runs
 * checkTable. It then compares only the fields listed under want, so fields a case does not list
 * are not checked. Settings supply the model, option5, option12 and the band plan, and the bank's
 * trunk type comes from the image.
 */
#include "core/memoryimage.h"
#include "core/settings.h"
#include "core/tablecheck.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

struct FieldValue
{
    Field field;
    const char *value;
};

void setChannel(MemoryImage &m, int bank, int channel)
{
    // One text per field index, in the order of the Field values, giving a channel that passes
    // every rule.
    const char *base[FieldCount] = {"", "0155.0000", "T", "0", "0", "0", "0", "0", "0", "0", "0", "3", "1"};
    for (int f = 0; f < FieldCount; ++f)
        m.at(bank, channel, f) = QLatin1String(base[f]);
}

} // namespace

TEST(TableCheck, ChannelRules)
{
    struct Case
    {
        const char *name;
        std::vector<FieldValue> in;
        std::vector<FieldValue> want;
        Model model = Model::BC250D;
        const char *trunkType = "";
        int option5 = 0;
        int option12 = 0;
        int bandplan = 1;
    };
    // Traced cases. Frequencies become four plus four digits and are clamped to 25 to 1300. A
    // value in the gap from 513 to 805 drops to 512, and one in the gap from 961 to 1239 drops to
    // 956, while 960 is kept. "Empty" becomes "0000.0000". On the BC250D family only delays up to
    // 2 survive, and others become 2. The BC785D family keeps 7 but not 9. A PL above 300 or a
    // text PL becomes 0, and "5L" becomes 154. A tag is cut to 16 characters. An on/off field
    // other than 1 becomes 0.
    const std::vector<Case> cases = {
        {"format", {{Frequency, "162.55"}}, {{Frequency, "0162.5500"}}},
        {"below 25", {{Frequency, "10"}}, {{Frequency, "25"}}},
        {"above 1300", {{Frequency, "1450"}}, {{Frequency, "1300"}}},
        {"gap 513..805", {{Frequency, "600.5"}}, {{Frequency, "512"}}},
        {"gap 961..1239", {{Frequency, "1000"}}, {{Frequency, "956"}}},
        {"edge 960 kept", {{Frequency, "960"}}, {{Frequency, "0960.0000"}}},
        {"empty", {{Frequency, "Empty"}, {DelayTime, ""}}, {{Frequency, "0000.0000"}, {DelayTime, "2"}}},
        {"delay 250 family", {{DelayTime, "5"}}, {{DelayTime, "2"}}},
        {"delay 250 text", {{DelayTime, "abc"}}, {{DelayTime, "2"}}},
        {"delay 250 one", {{DelayTime, "1"}}, {{DelayTime, "1"}}},
        {"delay 785 family", {{DelayTime, "7"}}, {{DelayTime, "7"}}, Model::BC785D},
        {"delay 785 high", {{DelayTime, "9"}}, {{DelayTime, "2"}}, Model::BC796D},
        {"pl too high", {{PlDpl, "301"}}, {{PlDpl, "0"}}},
        {"pl text", {{PlDpl, "x"}}, {{PlDpl, "0"}}},
        {"pl old lock-out", {{PlDpl, "5L"}}, {{PlDpl, "154"}}},
        {"pl kept", {{PlDpl, "291"}}, {{PlDpl, "291"}}},
        // What passes must be something the sender can turn into a command.
        {"decimal comma", {{Frequency, "154,6800"}}, {{Frequency, "0154.6800"}}},
        {"fractional mode and step", {{Mode, "1.5"}, {Step, "1.5"}}, {{Mode, "0"}, {Step, "0"}}},
        {"fractional delay", {{DelayTime, "1.5"}}, {{DelayTime, "2"}}, Model::BC785D},
        {"pl signed", {{PlDpl, "+12"}}, {{PlDpl, "12"}}},
        {"pl lock-out beyond any number", {{PlDpl, "2147483647L"}}, {{PlDpl, "0"}}},
        {"mode and step", {{Mode, "4"}, {Step, "10"}}, {{Mode, "0"}, {Step, "0"}}},
        {"on/off fields",
         {{Trunk, "2"}, {Lockout, "On"}, {AuxFlag, ""}, {Beep, "1"}},
         {{Trunk, "0"}, {Lockout, "0"}, {AuxFlag, "0"}, {Beep, "1"}}},
        {"tag", {{Tag, "ABCDEFGHIJKLMNOPQRST"}}, {{Tag, "ABCDEFGHIJKLMNOP"}}},
        {"AM drops subtone and trunk",
         {{Frequency, "460"}, {Mode, "2"}, {PlDpl, "5"}, {Trunk, "1"}},
         {{PlDpl, "0"}, {Trunk, "0"}}},
        {"WFM likewise",
         {{Frequency, "460"}, {Mode, "1"}, {PlDpl, "5"}, {Trunk, "1"}},
         {{PlDpl, "0"}, {Trunk, "0"}}},
        {"below 136 no trunk", {{Frequency, "130"}, {Trunk, "1"}}, {{Trunk, "0"}}},
        {"460 in type 1", {{Frequency, "460"}, {Trunk, "1"}}, {{Trunk, "0"}}, Model::BC250D, "1"},
        {"460 in type 4", {{Frequency, "460"}, {Trunk, "1"}}, {{Trunk, "1"}}, Model::BC250D, "4"},
        {"460 in type 1 with option5",
         {{Frequency, "460"}, {Trunk, "1"}},
         {{Trunk, "1"}},
         Model::BC250D,
         "1",
         1},
        {"851 in type 2", {{Frequency, "851"}, {Trunk, "1"}}, {{Trunk, "1"}}, Model::BC250D, "2"},
        {"850 in type 2", {{Frequency, "850"}, {Trunk, "1"}}, {{Trunk, "0"}}, Model::BC250D, "2"},
        {"175 in type 5", {{Frequency, "175"}, {Trunk, "1"}}, {{Trunk, "0"}}, Model::BC250D, "5"},
        {"step logic snaps and fixes the step",
         {{Frequency, "155.0130"}, {Step, "3"}},
         {{Frequency, "0155.0100"}, {Step, "1"}},
         Model::BC250D,
         "",
         0,
         1},
        {"step logic 12.5",
         {{Frequency, "155.0125"}, {Step, "4"}},
         {{Frequency, "0155.0125"}, {Step, "3"}},
         Model::BC250D,
         "",
         0,
         1},
        {"step logic keeps 6.25 raster",
         {{Frequency, "162.5562"}, {Step, "4"}},
         {{Frequency, "0162.5562"}, {Step, "4"}},
         Model::BC250D,
         "",
         0,
         1},
        {"step logic keeps a fitting step",
         {{Frequency, "155.0000"}, {Step, "4"}},
         {{Step, "4"}},
         Model::BC250D,
         "",
         0,
         1},
        {"VHF 7.5 shifted",
         {{Frequency, "151.0025"}, {Step, "0"}},
         {{Frequency, "0151.0025"}, {Step, "1"}},
         Model::BC250D,
         "",
         0,
         1},
        {"VHF 7.5 shifted on a UBC3300",
         {{Frequency, "151.0025"}, {Step, "0"}},
         {{Frequency, "0151.0025"}, {Step, "0"}},
         Model::UBC3300,
         "",
         0,
         1},
        {"no step logic for plan 5",
         {{Frequency, "155.0130"}, {Step, "3"}},
         {{Frequency, "0155.0130"}, {Step, "3"}},
         Model::BC250D,
         "",
         0,
         1,
         5},
        {"no step logic when off",
         {{Frequency, "155.0130"}, {Step, "3"}},
         {{Frequency, "0155.0130"}, {Step, "3"}}},
    };
    for (const Case &c : cases) {
        MemoryImage m;
        Settings s;
        s.flags = ModelFlags::fromModel(c.model);
        s.option5 = c.option5;
        s.option12 = c.option12;
        s.bandplan = c.bandplan;
        // trunkType is indexed by bank, so index 3 sets the type of the bank under test.
        m.trunkType[3] = QLatin1String(c.trunkType);
        setChannel(m, 3, 42);
        for (const FieldValue &v : c.in)
            m.at(3, 42, v.field) = QLatin1String(v.value);
        // checkTable runs once per case on a fresh image and fresh settings, so no case sees
        // another's changes.
        checkTable(m, s);
        for (const FieldValue &v : c.want)
            EXPECT_EQ(m.at(3, 42, v.field), QLatin1String(v.value)) << c.name << " field " << v.field;
    }
}

TEST(TableCheck, CoversBanksZeroToTenOnly)
{
    MemoryImage m;
    Settings s;
    // Banks 0, 9 and 10 are inside the checked range and bank 11 is outside it.
    for (int b : {0, 9, 10, 11})
        m.at(b, 100, Frequency) = QStringLiteral("162.55");
    // Channels 0 and 101 lie outside the checked channels, which the expectations below show to be
    // 1 to 100.
    m.at(0, 0, Frequency) = QStringLiteral("162.55");
    m.at(0, 101, Frequency) = QStringLiteral("162.55");
    checkTable(m, s);
    EXPECT_EQ(m.at(0, 100, Frequency), QStringLiteral("0162.5500"));
    EXPECT_EQ(m.at(9, 100, Frequency), QStringLiteral("0162.5500"));
    EXPECT_EQ(m.at(10, 100, Frequency), QStringLiteral("0162.5500"));
    EXPECT_EQ(m.at(11, 100, Frequency), QStringLiteral("162.55"));
    EXPECT_EQ(m.at(0, 0, Frequency), QStringLiteral("162.55"));
    EXPECT_EQ(m.at(0, 101, Frequency), QStringLiteral("162.55"));
    // A channel never filled is still formatted, as "0000.0000".
    EXPECT_EQ(m.at(5, 7, Frequency), QStringLiteral("0000.0000"));
}

TEST(TableCheck, BandplanCheck)
{
    struct Case
    {
        int choice;
        const char *freq;
        const char *mode, *step;
    };
    const Case cases[] = {
        {1, "0155.0000", "0", "0"}, {1, "0162.5500", "0", "3"}, {1, "0460.0000", "3", "3"},
        {1, "0088.0000", "1", "6"}, {1, "0020.0000", "9", "9"}, {3, "0150.0000", "0", "3"},
        {3, "0108.0000", "2", "3"}, {4, "0155.0000", "9", "9"}, {5, "0155.0000", "9", "9"},
        {0, "0155.0000", "9", "9"}, {2, "0155.0000", "1", "5"}, {2, "0100.0000", "2", "4"},
    };
    for (const Case &c : cases) {
        MemoryImage m;
        Settings s;
        s.bandplan = c.choice;
        // custom plan: 50 MHz AM 25.0, 150 MHz WFM 50.0
        m.channels[1][0][CustomPlanBank] = QStringLiteral("0050.0000");
        m.channels[2][0][CustomPlanBank] = QStringLiteral("2");
        m.channels[3][0][CustomPlanBank] = QStringLiteral("4");
        m.channels[1][1][CustomPlanBank] = QStringLiteral("0150.0000");
        m.channels[2][1][CustomPlanBank] = QStringLiteral("1");
        m.channels[3][1][CustomPlanBank] = QStringLiteral("5");
        m.at(2, 10, Frequency) = QLatin1String(c.freq);
        m.at(2, 10, Mode) = QStringLiteral("9");
        m.at(2, 10, Step) = QStringLiteral("9");
        // Traced: plan 1 gives 155 mode 0 step 0, 460 mode 3 step 3 and 20 MHz no change. Plan 2
        // uses the custom entries, where 155 is at or above the 150 entry (mode 1, step 5) and 100
        // falls under the 50 entry (mode 2, step 4). Plans 0, 4 and 5 leave 9 and 9 in place.
        bandplanCheck(m, s, 2);
        EXPECT_EQ(m.at(2, 10, Mode), QLatin1String(c.mode)) << c.choice << " " << c.freq;
        EXPECT_EQ(m.at(2, 10, Step), QLatin1String(c.step)) << c.choice << " " << c.freq;
    }

    // Rows outside the range, empty channels and the dummy bank (all-banks form) stay.
    MemoryImage m;
    Settings s;
    for (int b : {0, 9, 10})
        for (int c : {4, 5, 6, 7}) {
            m.at(b, c, Frequency) = QStringLiteral("0460.0000");
            m.at(b, c, Mode) = QStringLiteral("x");
        }
    m.at(0, 6, Frequency) = QStringLiteral("0");
    // Default settings use plan 1, so 460 gives mode 3. The range passed covers channels 5 and 6
    // only. Channel 6 has frequency "0" and stays, while 4 and 7 lie outside.
    bandplanCheck(m, s, 0, 6, 5);
    EXPECT_EQ(m.at(0, 4, Mode), QStringLiteral("x"));
    EXPECT_EQ(m.at(0, 5, Mode), QStringLiteral("3"));
    EXPECT_EQ(m.at(0, 6, Mode), QStringLiteral("x"));
    EXPECT_EQ(m.at(0, 7, Mode), QStringLiteral("x"));
    // The all-banks form changes bank 9 but leaves bank 10, the dummy bank, alone.
    bandplanCheckAllBanks(m, s);
    EXPECT_EQ(m.at(9, 7, Mode), QStringLiteral("3"));
    EXPECT_EQ(m.at(10, 7, Mode), QStringLiteral("x"));
}
