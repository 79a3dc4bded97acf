/*
 * Checks the search-bank step and mode tables for each scanner model. It covers which step codes a
 * model offers, the menu line and digit the scanner shows, the position in the editor's list, and
 * the text for a stored code. Step codes do not follow menu order. On the BC296D, BC796D and
 * UBC3300, code 9 (6.25) sits at digit 2 and pushes the later options down by one. The UBC3300
 * also places code 10 at digit 6 and shows its tenth option as digit 0.
 */
#include "core/values.h"

#include <gtest/gtest.h>

using namespace korvel;

// The menu lines of every model's search-bank step menu, as the scanner shows them, with the
// code each one stands for. Reading maps the line to the code, sending presses the digit in
// front of the colon: the same table both ways.
TEST(SearchSteps, MenuLinesOfEveryModel)
{
    struct Case
    {
        Model model;
        int code;
        const char *line; // nullptr: the model lacks the step
    };
    // The BC250D and BC785D offer codes 1 to 8, each at the digit equal to its code, and lack 9
    // and 10. The other models reorder as described above, so the same code can sit at a different
    // digit on each model.
    const Case cases[] = {
        {Model::BC250D, 1, "[1:5KHz          ][*****"},   {Model::BC250D, 2, "[2:7.5KHz        ][*****"},
        {Model::BC250D, 3, "[3:10KHz         ][*****"},   {Model::BC250D, 4, "[4:12.5KHz       ][*****"},
        {Model::BC250D, 5, "[5:25KHz         ][*****"},   {Model::BC250D, 6, "[6:50KHz         ][*****"},
        {Model::BC250D, 7, "[7:100KHz        ][*****"},   {Model::BC250D, 8, "[8:AUTO          ][*****"},
        {Model::BC250D, 9, nullptr},                      {Model::BC250D, 10, nullptr},
        {Model::BC785D, 5, "[5:25KHz         ][*****"},   {Model::BC785D, 9, nullptr},
        {Model::BC296D, 1, "[1:5KHz          ][*****"},   {Model::BC296D, 9, "[2:6.25KHz       ][*****"},
        {Model::BC296D, 2, "[3:7.5KHz        ][*****"},   {Model::BC296D, 3, "[4:10KHz         ][*****"},
        {Model::BC296D, 4, "[5:12.5KHz       ][*****"},   {Model::BC296D, 5, "[6:25KHz         ][*****"},
        {Model::BC296D, 6, "[7:50KHz         ][*****"},   {Model::BC296D, 7, "[8:100KHz        ][*****"},
        {Model::BC296D, 8, "[9:AUTO          ][*****"},   {Model::BC296D, 10, nullptr},
        {Model::BC796D, 9, "[2:6.25KHz       ][*****"},   {Model::BC796D, 10, nullptr},
        {Model::UBC3300, 1, "[1:5KHz          ][*****"},  {Model::UBC3300, 9, "[2:6.25KHz       ][*****"},
        {Model::UBC3300, 2, "[3:7.5KHz        ][*****"},  {Model::UBC3300, 3, "[4:10KHz         ][*****"},
        {Model::UBC3300, 4, "[5:12.5KHz       ][*****"},  {Model::UBC3300, 10, "[6:20KHz         ][*****"},
        {Model::UBC3300, 5, "[7:25KHz         ][*****"},  {Model::UBC3300, 6, "[8:50KHz         ][*****"},
        {Model::UBC3300, 7, "[9:100KHz        ][*****"},  {Model::UBC3300, 8, "[0:AUTO          ][*****"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(modelName(c.model).toStdString() + " code " + std::to_string(c.code));
        // For a step the model lacks, the check fails and both the digit and the line lookups
        // return empty text.
        if (!c.line) {
            EXPECT_FALSE(modelHasSearchStep(c.model, c.code));
            EXPECT_TRUE(searchStepMenuDigit(c.model, c.code).isEmpty());
            EXPECT_TRUE(searchStepMenuLine(c.model, c.code).isEmpty());
            continue;
        }
        const QString line = QString::fromLatin1(c.line);
        EXPECT_TRUE(modelHasSearchStep(c.model, c.code));
        EXPECT_EQ(searchStepMenuLine(c.model, c.code), line);
        const QString digit = searchStepMenuDigit(c.model, c.code);
        // The digit is the single character right after the opening bracket.
        EXPECT_EQ(digit, line.mid(1, 1));
        // Going from digit back to code must undo the lookup. For example, UBC3300 digit 0 gives
        // code 8.
        EXPECT_EQ(searchStepCodeAtOption(c.model, digit.toInt()), c.code);
        // The editor's list: "-" and then the menu, so list position n is option n.
        const int option = searchStepMenuOption(c.model, c.code);
        // The option runs from 1 to 10 while the digit runs from 0 to 9. For UBC3300 code 8 the
        // option is 10, and 10 % 10 gives the digit 0.
        EXPECT_EQ(option % 10, digit.toInt());
        // The menu holds codes in menu order from index 0, while the editor list has "-" at
        // position 0, hence option - 1.
        EXPECT_EQ(searchStepMenu(c.model).at(option - 1), c.code);
    }
}

TEST(SearchSteps, TextsAndModes)
{
    // Indexed by code, so code 0 is "-", 9 is "6.25" and 10 is "20", even though 9 and 10 come
    // after Auto (8).
    const char *texts[11] = {"-", "5", "7.5", "10", "12.5", "25", "50", "100", "Auto", "6.25", "20"};
    for (int code = 0; code <= 10; ++code) {
        EXPECT_EQ(searchStepText(QString::number(code)), QLatin1String(texts[code]));
        EXPECT_EQ(searchStepCodeOfText(QLatin1String(texts[code])), code);
    }
    // Empty stored text shows as "-", the same as code 0.
    EXPECT_EQ(searchStepText(""), "-");
    EXPECT_EQ(searchStepText("11"), "11"); // outside the table: shown as stored
    // Text not in the table maps back to code 0.
    EXPECT_EQ(searchStepCodeOfText("12"), 0);
    // The BC250D has no ninth option, and digit 0 is not one of its options, so both give code 0.
    EXPECT_EQ(searchStepCodeAtOption(Model::BC250D, 9), 0);
    EXPECT_EQ(searchStepCodeAtOption(Model::BC250D, 0), 0);

    // Mode code 4 shows "NFM", code 0 "-", and a code outside the table shows as stored.
    EXPECT_EQ(searchModeText("4"), "NFM");
    EXPECT_EQ(searchModeText("0"), "-");
    EXPECT_EQ(searchModeText("7"), "7");
    // Menu lines exist for mode digits such as 3 and 5, and digit 0 has none.
    EXPECT_EQ(searchModeMenuLine(3), "[3:WFM           ][*****");
    EXPECT_EQ(searchModeMenuLine(5), "[5:AUTO          ][*****");
    EXPECT_TRUE(searchModeMenuLine(0).isEmpty());
    // Ten step options on the UBC3300 and nine on the BC796D, matching the cases above.
    EXPECT_EQ(searchStepMenu(Model::UBC3300).size(), 10);
    EXPECT_EQ(searchStepMenu(Model::BC796D).size(), 9);
}
