// The simulator's channel memory against the program's memory image: what each field of the
// image becomes in the scanner, per model, and what the scanner's memory looks like in an
// image.

#include "sim/simchannels.h"
#include "sim/simimage.h"

#include "core/memoryimage.h"

#include <gtest/gtest.h>

#include <memory>

using namespace korvel;

namespace korvel::test::simimage {

namespace {

// The image addresses a channel by bank and position in bank, while SimMemory::channels is one
// flat array indexed by bank * 100 + channel - 1. For bank 2 and channel 7 that is 2 * 100 + 7 - 1
// = 206, which is channel 207.
constexpr int TheBank = 2;
constexpr int TheChannel = 7; // channel 207

// Clears all ten banks, then writes columns 1 to 12 of one channel in the order listed below.
// Every case starts from this same valid channel and changes just one field, so a wrong result
// points at that field.
std::unique_ptr<MemoryImage> imageWithOneChannel()
{
    auto image = std::make_unique<MemoryImage>();
    for (int b = 0; b < 10; ++b)
        image->clearBank(b);
    // frequency, tag, trunk, record, delay, aux, beep, pl, lockout, att, mode, step
    const QStringList fields = {"0155.0000", "Base", "0", "0", "0", "0", "0", "0", "0", "0", "0", "7"};
    // Fields are written as f + 1, so the first value goes to column 1 and column 0 is left as
    // clearBank made it.
    for (int f = 0; f < 12; ++f)
        image->at(TheBank, TheChannel, f + 1) = fields[f];
    return image;
}

// These readers turn one SimChannel member into text, so every table row can compare through a
// single function pointer. rFlag becomes "0" or "1".
QByteArray frequencyOf(const SimChannel &c) { return QByteArray::number(c.frequency); }
QByteArray tagOf(const SimChannel &c) { return c.tag; }
QByteArray stepOf(const SimChannel &c) { return QByteArray::number(c.step); }
QByteArray delayOf(const SimChannel &c) { return QByteArray::number(c.delay); }
QByteArray plDplOf(const SimChannel &c) { return QByteArray::number(c.plDpl); }
QByteArray modeOf(const SimChannel &c) { return QByteArray::number(c.mode); }
QByteArray rFlagOf(const SimChannel &c) { return QByteArray::number(int(c.rFlag)); }

} // namespace

// One field of the image at a time; the scanner takes it, or what the model can hold instead.
TEST(SimulatorImage, EachFieldIsFittedToTheModel)
{
    // One row changes a single image field on one model and names the reader that shows where that
    // field landed.
    struct Case
    {
        const char *what;
        Model model;
        Field field;
        const char *text;
        QByteArray expected;
        QByteArray (*read)(const SimChannel &);
    };
    // clang-format off
    const Case cases[] = {
        {"lowest frequency",                  Model::BC785D,  Frequency,  "0025.0000", "250000",   frequencyOf},
        {"highest frequency",                 Model::BC785D,  Frequency,  "1300.0000", "13000000", frequencyOf},
        {"above 1300 MHz: empty channel",     Model::BC785D,  Frequency,  "1300.0001", "0",        frequencyOf},
        {"tag cut to 16 characters",          Model::BC796D,  Tag,        "ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOP", tagOf},
        {"6.25K on the BC296D",               Model::BC296D,  Step,       "8",         "8",        stepOf},
        {"6.25K not on the BC785D",           Model::BC785D,  Step,       "8",         "7",        stepOf},
        {"20K on the UBC3300",                Model::UBC3300, Step,       "9",         "9",        stepOf},
        {"20K not on the BC796D",             Model::BC796D,  Step,       "9",         "7",        stepOf},
        {"no step is AUTO",                   Model::BC785D,  Step,       "",          "7",        stepOf},
        {"no step code 10",                   Model::BC785D,  Step,       "10",        "7",        stepOf},
        {"every delay on the BC785D family",  Model::BC785D,  DelayTime,  "6",         "6",        delayOf},
        {"delay on the BC250D family is on",  Model::BC250D,  DelayTime,  "6",         "2",        delayOf},
        {"delay off on the BC250D family",    Model::UBC3300, DelayTime,  "0",         "0",        delayOf},
        {"no delay code 8",                   Model::BC796D,  DelayTime,  "8",         "0",        delayOf},
        {"highest subtone",                   Model::BC785D,  PlDpl,      "142",       "142",      plDplOf},
        {"highest lock-out subtone",          Model::BC785D,  PlDpl,      "291",       "291",      plDplOf},
        {"no subtone between the two",        Model::BC785D,  PlDpl,      "143",       "0",        plDplOf},
        {"NFM",                               Model::BC250D,  Mode,       "3",         "3",        modeOf},
        {"no mode 4",                         Model::BC250D,  Mode,       "4",         "0",        modeOf},
        {"R flag from the record column",     Model::BC796D,  Record,     "1",         "1",        rFlagOf},
        {"record column is D on BC250D",      Model::BC296D,  Record,     "1",         "0",        rFlagOf},
        {"R flag from the aux column",        Model::BC250D,  AuxFlag,    "1",         "1",        rFlagOf},
        {"no aux column on the BC785D",       Model::BC785D,  AuxFlag,    "1",         "0",        rFlagOf},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new image and memory for each row, so no earlier row's value carries over.
        auto image = imageWithOneChannel();
        image->at(TheBank, TheChannel, c.field) = QString::fromLatin1(c.text);
        auto memory = std::make_unique<SimMemory>();
        memory->clear();
        simMemoryFromImage(*image, c.model, *memory);
        // Index 206 is channel 207, as worked out at TheBank.
        EXPECT_EQ(c.read(memory->channels[TheBank * 100 + TheChannel - 1]), c.expected);
    }
}

// The D and R markers as the program's read rules see them, per model family.
TEST(SimulatorImage, ChannelsShowAsTheProgramReadsThem)
{
    // In these rows, BC250D, UBC3300 and BC296D export a non-zero delay into the record column and
    // the R flag into the aux column. BC785D and BC796D export the R flag into the record column
    // and leave aux at "0".
    struct Case
    {
        Model model;
        int delay;
        bool rFlag;
        const char *record, *auxFlag;
    };
    const Case cases[] = {
        {Model::BC785D, 3, false, "0", "0"},
        {Model::BC796D, 0, true, "1", "0"},
        {Model::BC250D, 2, true, "1", "1"},
        {Model::UBC3300, 0, true, "0", "1"},
        {Model::BC296D, 2, false, "1", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 delay %2 R %3").arg(modelName(c.model)).arg(c.delay).arg(int(c.rFlag)).toStdString());
        auto memory = std::make_unique<SimMemory>();
        memory->clear();
        SimChannel &ch = memory->channels[TheBank * 100 + TheChannel - 1];
        // 1625500 in units of 100 Hz is 162.55 MHz, written as "0162.5500" with four digits before
        // and after the point.
        ch.frequency = 1625500;
        ch.delay = c.delay;
        ch.rFlag = c.rFlag;
        ch.tag = "NOAA";
        ch.plDpl = 150;
        // Step 9 comes out as "9" on every model here, even BC785D, which the first test shows
        // turning an imported 9 into 7. Export writes the stored code without fitting it to the
        // model.
        ch.step = 9;
        auto image = std::make_unique<MemoryImage>();
        simMemoryToImage(*memory, c.model, *image);
        EXPECT_EQ(image->at(TheBank, TheChannel, Frequency), QStringLiteral("0162.5500"));
        EXPECT_EQ(image->at(TheBank, TheChannel, Record), QLatin1String(c.record));
        EXPECT_EQ(image->at(TheBank, TheChannel, AuxFlag), QLatin1String(c.auxFlag));
        EXPECT_EQ(image->at(TheBank, TheChannel, DelayTime), QString::number(c.delay));
        EXPECT_EQ(image->at(TheBank, TheChannel, Tag), QStringLiteral("NOAA"));
        EXPECT_EQ(image->at(TheBank, TheChannel, PlDpl), QStringLiteral("150"));
        EXPECT_EQ(image->at(TheBank, TheChannel, Step), QStringLiteral("9"));
        // A channel without a frequency is an empty one.
        EXPECT_EQ(image->at(TheBank, TheChannel + 1, Frequency), QStringLiteral("0000.0000"));
        EXPECT_TRUE(image->isEmptyChannel(TheBank, TheChannel + 1));
    }
}

// Bank settings go through the image and fit the bank; what the image has no place for (band
// plans, the selections) stays as the scanner has it.
TEST(SimulatorImage, BankSettingsFitTheirBankAndTheRestStays)
{
    auto image = imageWithOneChannel();
    image->bankTags = {};
    image->bankTags[0] = QStringLiteral("Police and Fire Dept");
    // "10", "x" and "" all become 0 in the expected trunk types below. Codes 0 to 3, 6, 8 and 9
    // are kept.
    image->trunkType = {"6", "10", "x", "", "8", "0", "1", "2", "3", "9"};
    // Bank b holds channels b * 100 + 1 to b * 100 + 100, so 400 is accepted in bank 3 and 1000 in
    // bank 9.
    image->priorityChannels = {1, 5, 301, 400, 450, 501, 700, 800, 900, 1000};
    image->scanBankActive = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    image->searchBankActive = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};

    auto memory = std::make_unique<SimMemory>();
    memory->clear();
    // selected, trunkBank and the band plan have no column in the image. They are set before
    // import and must come through unchanged.
    memory->selected = 555;
    memory->trunkBank = 4;
    const SimBandPlan plan{"04060000", "0125", "380", 2};
    memory->bandPlans[4] = plan;
    simMemoryFromImage(*image, Model::BC785D, *memory);

    // Bank names are cut to 16 characters, so the trailing space of "Police and Fire " stays.
    EXPECT_EQ(memory->bankNames[0], QByteArray("Police and Fire "));
    EXPECT_EQ(memory->trunkTypes, (std::array<int, 10>{6, 0, 0, 0, 8, 0, 1, 2, 3, 9}));
    // Bank 2's 5 and bank 3's 301 are not theirs: the first channel of the bank instead.
    EXPECT_EQ(memory->priority, (std::array<int, 10>{1, 101, 201, 400, 450, 501, 700, 800, 900, 1000}));
    EXPECT_EQ(memory->scanBanks, (std::array<bool, 10>{true, false, true, false, false, false, false, false, false, true}));
    EXPECT_EQ(memory->searchBanks, (std::array<bool, 10>{false, true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(memory->selected, 555);
    EXPECT_EQ(memory->trunkBank, 4);
    EXPECT_EQ(memory->bandPlans[4], plan);

    // The round trip gives back the fitted values, not the originals: trunk type "10" comes back
    // as "0" and priority 5 as 101. The twelve fields of channel 207 come back exactly as the
    // image had them.
    auto back = std::make_unique<MemoryImage>();
    simMemoryToImage(*memory, Model::BC785D, *back);
    EXPECT_EQ(back->bankTags[0], QStringLiteral("Police and Fire "));
    // bankTags was emptied before import, so bank 1 has no name and exports an empty string.
    EXPECT_EQ(back->bankTags[1], QString());
    EXPECT_EQ(back->trunkType[1], QStringLiteral("0"));
    EXPECT_EQ(back->trunkType[9], QStringLiteral("9"));
    EXPECT_EQ(back->priorityChannels[1], 101);
    EXPECT_EQ(back->scanBankActive, image->scanBankActive);
    EXPECT_EQ(back->searchBankActive, image->searchBankActive);
    for (int f = Frequency; f <= Step; ++f)
        EXPECT_EQ(back->at(TheBank, TheChannel, f), image->at(TheBank, TheChannel, f)) << "field " << f;
}

} // namespace korvel::test::simimage
