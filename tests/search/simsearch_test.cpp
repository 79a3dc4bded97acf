/*
 * Drives a ScannerSimulator with text commands through SimDriver and checks its search part: the
 * lower and upper limits and search tags per bank, the key-driven menu that sets a bank's step and
 * mode, and search data carried through a MemoryImage. Each test or case builds a fresh simulator
 * and sends commands with ask(). It compares replies, each ending in CR, or inspects the SimSearch
 * module taken from the simulator with module<SimSearch>(). The menu checks depend on key order:
 * the family's hold key, "KEY09H", and then the digit keys, each answering OK.
 */
#include "core/memoryimage.h"
#include "sim/scannersimulator.h"
#include "sim/simsearch.h"
#include "sim/simtesttools.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::test::SimDriver;

namespace {

// Reads the display through the "LCD" command, so tests can look for a menu line in the whole
// reply.
QByteArray lcd(SimDriver &d)
{
    return d.ask("LCD");
}

} // namespace

TEST(SimSearch, LimitsAndTagsBothWays)
{
    ScannerSimulator sim(Model::BC785D);
    SimDriver d(sim);
    // Limits are eight digits read as NNNN.NNNN MHz: unset they read as zeros, and "LL01080000 A"
    // stores 108 MHz, which reads back unchanged.
    EXPECT_EQ(d.ask("LL A"), "LL00000000 A\r");
    EXPECT_EQ(d.ask("LL01080000 A"), "OK\r");
    EXPECT_EQ(d.ask("LU01370000 A"), "OK\r");
    EXPECT_EQ(d.ask("LL A"), "LL01080000 A\r");
    EXPECT_EQ(d.ask("LU A"), "LU01370000 A\r");
    EXPECT_EQ(d.ask("LL00100000 B"), "ERR\r"); // 10 MHz: outside the coverage
    EXPECT_EQ(d.ask("LL B"), "LL00000000 B\r");
    // Bank B, never set, still answers with zeros, while the letter K is refused even as a query.
    EXPECT_EQ(d.ask("LL K"), "ERR\r");
    EXPECT_EQ(d.ask("TA S J Weather radio and more"), "OK\r");
    // The tag is cut to 16 characters: "Weather radio an" is 7 + 1 + 5 + 1 + 2 characters.
    EXPECT_EQ(d.ask("TA S J"), "TA S J Weather radio an\r");
    // A tag of one blank is stored and read back as that blank.
    EXPECT_EQ(d.ask("TA S C "), "OK\r");
    EXPECT_EQ(d.ask("TA S C"), "TA S C \r");
}

// The menu walk the program does, on each model: the option line shown is the model's, and
// a digit selects the option it names.
TEST(SimSearch, MenuShowsAndSetsTheModelsOptions)
{
    struct Case
    {
        Model model;
        const char *hold;
        const char *digit;
        int code;
        const char *line;
    };
    // The hold key differs by family (KEY07 or KEY09), and the same step can sit behind different
    // digits and codes. For example, digit 5 on the BC250D and digit 6 on the BC796D both store
    // code 5 and show "25KHz".
    const Case cases[] = {
        {Model::BC250D, "KEY07", "5", 5, "[5:25KHz         ][*****"},
        {Model::BC785D, "KEY09", "8", 8, "[8:AUTO          ][*****"},
        {Model::BC296D, "KEY07", "2", 9, "[2:6.25KHz       ][*****"},
        {Model::BC796D, "KEY09", "6", 5, "[6:25KHz         ][*****"},
        {Model::UBC3300, "KEY07", "6", 10, "[6:20KHz         ][*****"},
        {Model::UBC3300, "KEY07", "0", 8, "[0:AUTO          ][*****"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(modelName(c.model).toStdString() + " digit " + c.digit);
        ScannerSimulator sim(c.model);
        SimDriver d(sim);
        auto *search = sim.module<SimSearch>();
        ASSERT_NE(search, nullptr);
        // Bank index 9 starts at step 1, which no case expects, so a stored code proves that the
        // digit took effect.
        SimSearchBank b;
        b.step = 1;
        search->setBank(9, b);
        // In these walks, after KEY09H the first digit picks the bank (0 for index 9, 3 for index
        // 2 in the next test), the second picks the item (2 for step, 3 for mode, 4 for tag), and
        // the last picks the option.
        for (const QByteArray &k : {QByteArray(c.hold), QByteArray("KEY09H"), QByteArray("KEY02 0"),
                                   QByteArray("KEY02 2"), QByteArray("KEY02 ") + c.digit})
            EXPECT_EQ(d.ask(k), "OK\r");
        EXPECT_EQ(search->bank(9).step, c.code);
        EXPECT_TRUE(lcd(d).contains(c.line));
        // Pressing the hold key again closes the menu, and the option line leaves the display.
        EXPECT_EQ(d.ask(c.hold), "OK\r");
        EXPECT_FALSE(search->menuOpen());
        EXPECT_FALSE(lcd(d).contains("KHz"));
    }
}

TEST(SimSearch, ModeAndTagItemsAndDigitsWithoutOption)
{
    ScannerSimulator sim(Model::BC250D);
    SimDriver d(sim);
    auto *search = sim.module<SimSearch>();
    // Bank C (index 2) gets a tag so that the tag item opened at the end has text to show.
    d.ask("TA S C Marine");
    for (const char *k : {"KEY09H", "KEY02 3", "KEY02 3", "KEY02 4"})
        d.ask(k);
    EXPECT_EQ(search->bank(2).mode, 4);
    EXPECT_TRUE(lcd(d).contains("[4:NFM           ][*****"));
    d.ask("KEY02 9"); // no mode option 9
    EXPECT_EQ(search->bank(2).mode, 4);
    // KEY07 is this family's hold key and closes the menu before the next walk.
    d.ask("KEY07");
    for (const char *k : {"KEY09H", "KEY02 3", "KEY02 2", "KEY02 9"})
        d.ask(k);
    EXPECT_EQ(search->bank(2).step, 8); // the BC250D has no ninth step option
    d.ask("KEY09"); // not the hold key of this family: the menu stays
    EXPECT_TRUE(search->menuOpen());
    // The menu is closed and walked again to item 4, which shows bank C's tag on the display.
    for (const char *k : {"KEY07", "KEY09H", "KEY02 3", "KEY02 4"})
        d.ask(k);
    EXPECT_TRUE(lcd(d).contains("LCD3 [Marine          ]"));
}

TEST(SimSearch, MemLoadAndDumpCarryTheSearchData)
{
    MemoryImage image;
    // Image fields are lower limit, upper limit, mode code, step code and tag; five decimals come
    // back as four.
    image.searchData[0] = {"0108.00000", "0137.00000", "1", "5", "Air"};
    image.searchData[1] = {"0420.0000", "0450.0000", "2", "10", "70cm"}; // 20 kHz
    image.searchData[2] = {"0010.0000", "1400.0000", "9", "", "Out"};
    ScannerSimulator ubc(Model::UBC3300);
    ubc.fromImage(image);
    MemoryImage back;
    ubc.toImage(back);
    EXPECT_EQ(back.searchData[0][0], "0108.0000");
    EXPECT_EQ(back.searchData[0][1], "0137.0000");
    EXPECT_EQ(back.searchData[0][2], "1");
    EXPECT_EQ(back.searchData[0][3], "5");
    EXPECT_EQ(back.searchData[0][4], "Air");
    EXPECT_EQ(back.searchData[1][3], "10");
    // Both limits of the third bank come back as zeros: 10 MHz is outside coverage, as the first
    // test's refused LL00100000 shows.
    EXPECT_EQ(back.searchData[2][0], "0000.0000");
    EXPECT_EQ(back.searchData[2][1], "0000.0000");
    EXPECT_EQ(back.searchData[2][2], "5"); // unknown mode: the scanner's AUTO
    // An empty step field reads back as code 8.
    EXPECT_EQ(back.searchData[2][3], "8");

    ScannerSimulator bc796(Model::BC796D);
    // The same image on the BC796D turns step code 10 (20 kHz) into 8, since that model has no 20
    // kHz step.
    bc796.fromImage(image);
    EXPECT_EQ(bc796.module<SimSearch>()->bank(1).step, 8); // no 20 kHz: AUTO
}
