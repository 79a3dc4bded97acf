/*
 * Tests the helpers that turn panel keys and typed text into scanner commands, and that work out
 * the key layout from a PanelState. Each case builds a state with stateOf and compares one of two
 * things: whole KeySequences, where delays count, or only the commands that commandsOf keeps. The
 * cases cover mode and function keys per model and mode, captions, visibility and lit keys, the
 * accept-or-refuse rules for direct tuning with their messages, and the small helpers for bank
 * toggles, preset pauses and encrypted skips.
 */
#include "panel/panelkeys.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// Only the model and the mode code are set and every other field keeps its default, so a test that
// needs more, such as the attenuator or a display line, sets it on the returned copy.
PanelState stateOf(Model m, const char *mode)
{
    PanelState s;
    s.model.model = m;
    s.modeCode = QString::fromLatin1(mode);
    return s;
}

// Drops the delays and any step whose command is empty, so a pause-only step such as {100, {}}
// leaves nothing behind and only what would be written to the scanner is compared.
QByteArrayList commandsOf(const KeySequence &seq)
{
    QByteArrayList out;
    for (const KeyStep &k : seq)
        if (!k.command.isEmpty())
            out << k.command;
    return out;
}

} // namespace

TEST(PanelKeys, ManualSequenceByModeAndFamily)
{
    struct Case
    {
        const char *mode;
        int family;
        KeySequence seq;
    };
    // Each step pairs a delay in ms with a command, and an empty command is a trailing wait. For
    // mode "12" in family 1, KEY13 and KEY01 both go out with no delay, KEY07 follows after 200
    // ms, and a further 100 ms wait ends the sequence.
    const Case cases[] = {
        {"Menu", 0, {{0, "KEY07"}}},
        {"Menu", 1, {{0, "KEY01"}, {100, "KEY07"}}},
        {"00", 1, {{0, "KEY07"}}},
        {"01", 0, {{0, "KEY07"}}},
        {"03", 0, {{0, "KEY01"}, {100, "KEY07"}, {100, {}}}},
        {"12", 0, {{0, "KEY13"}, {100, "KEY07"}, {100, {}}}},
        {"12", 1, {{0, "KEY13"}, {0, "KEY01"}, {200, "KEY07"}, {100, {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " family " + std::to_string(c.family));
        // The comparison covers whole sequences, so a changed delay fails the test just as a
        // changed command does.
        EXPECT_EQ(manualSequence(QString::fromLatin1(c.mode), c.family), c.seq);
    }
}

TEST(PanelKeys, FunctionKeysByModel)
{
    struct Case
    {
        Model model;
        int key;
        const char *command; // "" = nothing
    };
    const Case cases[] = {
        {Model::BC785D, FnDown, "KEY08"},  {Model::BC296D, FnDown, "KEY16"},  {Model::UBC3300, FnDown, "KEY16"},
        {Model::BC250D, FnDown, ""},       {Model::BC796D, FnUp, "KEY07"},    {Model::BC296D, FnUp, "KEY15"},
        {Model::BC785D, FnChFreq, "KEY14"}, {Model::BC296D, FnChFreq, "KEY14H"}, {Model::UBC3300, FnChFreq, "KEY07H"},
        {Model::BC250D, FnLight, "KEY08"}, {Model::BC250D, FnVUp, "KEY15"},   {Model::BC250D, FnVDown, "KEY16"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(modelName(c.model).toStdString() + " key " + std::to_string(c.key));
        const QByteArrayList got = commandsOf(functionKeySequence(c.key, stateOf(c.model, "01")));
        EXPECT_EQ(got, *c.command ? QByteArrayList{c.command} : QByteArrayList{});
    }
    // The third argument asks for the held form of the key, so FnPri in mode "00" sends KEY05H.
    EXPECT_EQ(commandsOf(functionKeySequence(FnPri, stateOf(Model::BC785D, "00"), true)), QByteArrayList{"KEY05H"});
    // FnClr in mode "01" sends KEY03 twice, while the same key in mode "00" gives an empty
    // sequence.
    EXPECT_EQ(commandsOf(functionKeySequence(FnClr, stateOf(Model::BC785D, "01"))), QByteArrayList({"KEY03", "KEY03"}));
    EXPECT_TRUE(functionKeySequence(FnClr, stateOf(Model::BC785D, "00")).isEmpty());
    // Each modulation maps to the command for the next one in the cycle AM, WFM, FM, NFM, and then
    // back to AM.
    EXPECT_EQ(modulationCommand(QStringLiteral("AM")), QByteArray("RM WFM"));
    EXPECT_EQ(modulationCommand(QStringLiteral("WFM")), QByteArray("RM FM"));
    EXPECT_EQ(modulationCommand(QStringLiteral("FM")), QByteArray("RM NFM"));
    EXPECT_EQ(modulationCommand(QStringLiteral("NFM")), QByteArray("RM AM"));
    PanelState att = stateOf(Model::BC785D, "01");
    att.attenuator = true;
    EXPECT_EQ(commandsOf(modeKeySequence(KeyAtt, att)), QByteArrayList{"ATF"});
    EXPECT_EQ(commandsOf(modeKeySequence(KeyLockOut, att, true)), QByteArrayList{"KEY06H"});
    // Digits go out as "KEY02 n", but 10 and 11 map to KEY04 and KEY03.
    EXPECT_EQ(keypadCommand(7), QByteArray("KEY02 7"));
    EXPECT_EQ(keypadCommand(10), QByteArray("KEY04"));
    EXPECT_EQ(keypadCommand(11), QByteArray("KEY03"));
}

TEST(PanelKeys, LayoutFollowsModelAndMode)
{
    // In "Menu" mode, MENU is captioned BACK and MANUAL becomes EXIT MENU, placed where TRUNK
    // would be, and the scan, trunk and priority keys are hidden.
    KeyLayout menu = keyLayout(stateOf(Model::BC785D, "Menu"));
    EXPECT_EQ(menu.modeCaption[KeyMenu], QStringLiteral("BACK"));
    EXPECT_EQ(menu.modeCaption[KeyManual], QStringLiteral("EXIT MENU"));
    EXPECT_TRUE(menu.manualAtTrunkPlace);
    EXPECT_FALSE(menu.modeVisible[KeyScan]);
    EXPECT_FALSE(menu.modeVisible[KeyTrunk]);
    EXPECT_TRUE(menu.modeVisible[KeyMenu]);
    EXPECT_FALSE(menu.functionVisible[FnPri]);
    EXPECT_TRUE(menu.functionVisible[FnUp]);
    EXPECT_TRUE(menu.modeLit[KeyMenu]);

    // Mode "12" on UBC3300 lights both SCAN and TRUNK, renames SCAN and SERVICE, and shows the
    // volume knob but not the record-out option.
    KeyLayout trunk = keyLayout(stateOf(Model::UBC3300, "12"));
    EXPECT_EQ(trunk.modeCaption[KeyScan], QStringLiteral("ID SCAN"));
    EXPECT_EQ(trunk.modeCaption[KeyService], QStringLiteral("AIR/STEP"));
    EXPECT_EQ(trunk.keypadPointCaption, QStringLiteral("bank/list"));
    EXPECT_TRUE(trunk.modeLit[KeyScan] && trunk.modeLit[KeyTrunk] && !trunk.modeLit[KeyHold]);
    EXPECT_TRUE(trunk.volumeKnob);
    EXPECT_FALSE(trunk.recordOutOption);

    KeyLayout bc250 = keyLayout(stateOf(Model::BC250D, "01"));
    EXPECT_TRUE(bc250.functionVisible[FnLight]);
    EXPECT_FALSE(bc250.functionVisible[FnChFreq]);
    EXPECT_FALSE(bc250.functionVisible[FnUp]);
    EXPECT_FALSE(bc250.volumeKnob);
    EXPECT_TRUE(bc250.modeLit[KeyManual]);
    EXPECT_EQ(bc250.modeCaption[KeyManual], QStringLiteral("MANUAL"));
    EXPECT_EQ(bc250.keypadPointCaption, QStringLiteral("."));

    KeyLayout bc785 = keyLayout(stateOf(Model::BC785D, "03"));
    EXPECT_FALSE(bc785.functionVisible[FnLight]);
    EXPECT_TRUE(bc785.recordOutOption);
    EXPECT_TRUE(bc785.modeLit[KeySearch] && bc785.modeLit[KeyHold]);
}

TEST(PanelKeys, DirectTuneSendsOnlyAWellFormedFrequencyInRange)
{
    // What a typed text sends. Nothing at all for a text that is no frequency or lies outside
    // the scanner's range: "MA999" alone would already move the scanner off its channel.
    enum Why { Sent, Malformed, OutOfRange, Empty };
    struct Case
    {
        const char *typed;
        const char *normalised;
        QVector<QByteArray> sent;
        Why why;
    };
    // The normalised text is filled in even for refused input, padded to four integer digits and
    // cut to nine characters, so "abc" gives "0abc.0000". The range limits are inclusive: 512.9875
    // is sent and 513 is refused, 806 is sent and 805.9999 is refused.
    const Case cases[] = {
        {"154.43", "0154.4300", {"MA999", "RF01544300"}, Sent},
        {"154.431234", "0154.4312", {"MA999", "RF01544312"}, Sent}, // decimals beyond four are cut
        {" 0851.0125 ", "0851.0125", {"MA999", "RF08510125"}, Sent},
        {"25", "0025.0000", {"MA999", "RF00250000"}, Sent},
        {"1300", "1300.0000", {"MA999", "RF13000000"}, Sent},
        {"512.9875", "0512.9875", {"MA999", "RF05129875"}, Sent},
        {"806", "0806.0000", {"MA999", "RF08060000"}, Sent},
        {"960.5", "0960.5000", {"MA999", "RF09605000"}, Sent},
        {"1240", "1240.0000", {"MA999", "RF12400000"}, Sent},
        {"12345", "12345.000", {}, Malformed},
        {"1.2.3", "0001.2.30", {}, Malformed},
        {"1-5", "01-5.0000", {}, Malformed},
        {"-154.43", "-154.4300", {}, Malformed},
        {"154.-43", "0154.-430", {}, Malformed},
        {"abc", "0abc.0000", {}, Malformed},
        {"", "0000.0000", {}, Empty},
        {"0.5", "0000.5000", {}, OutOfRange},
        {"24.9999", "0024.9999", {}, OutOfRange},
        {"1300.0001", "1300.0001", {}, OutOfRange},
        {"513", "0513.0000", {}, OutOfRange},
        {"805.9999", "0805.9999", {}, OutOfRange},
        {"961", "0961.0000", {}, OutOfRange},
        {"1239.9", "1239.9000", {}, OutOfRange},
        {"9999", "9999.0000", {}, OutOfRange},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QString n, problem;
        // Both out-parameters are written in every case, and the sent list is empty for every
        // refusal.
        EXPECT_EQ(tuneCommands(QString::fromLatin1(c.typed), &n, &problem), c.sent);
        EXPECT_EQ(n, QString::fromLatin1(c.normalised));
        switch (c.why) {
        case Sent:
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            break;
        case Malformed:
            // The malformed message quotes the typed text trimmed, whereas the out-of-range
            // message quotes the normalised form.
            EXPECT_EQ(problem, QStringLiteral("Not tuned: \"%1\" is not a frequency; type MHz with one point, e.g. 154.4300.")
                                   .arg(QString::fromLatin1(c.typed).trimmed()));
            break;
        case OutOfRange:
            EXPECT_EQ(problem, QStringLiteral("Not tuned: %1 MHz is outside the scanner's range (25-512, 806-960, 1240-1300 MHz).")
                                   .arg(QString::fromLatin1(c.normalised)));
            break;
        case Empty:
            EXPECT_EQ(problem, QStringLiteral("Not tuned: type a frequency in MHz, e.g. 154.4300."));
            break;
        }
    }
}

TEST(PanelKeys, TuneToggleAndEncryption)
{
    QString n;
    // The problem pointer is optional, so it is left out here.
    EXPECT_EQ(tuneCommands(QStringLiteral("154.43"), &n), QVector<QByteArray>({"MA999", "RF01544300"}));
    EXPECT_EQ(n, QStringLiteral("0154.4300"));

    std::array<bool, 10> banks{};
    banks[0] = banks[2] = true;
    // The third argument is the 1-based bank to flip, and the result lists the letters of the
    // banks left on. With banks 1 and 3 on, flipping 3 leaves "CB A". Flipping 10 adds J to give
    // "SB ACJ".
    EXPECT_EQ(toggleCommand(ActiveGroup::SearchBanks, banks, 3), QByteArray("CB A"));
    EXPECT_EQ(toggleCommand(ActiveGroup::ScanBanks, banks, 10), QByteArray("SB ACJ"));
    EXPECT_EQ(toggleCommand(ActiveGroup::ScanLists, {}, 2), QByteArray("IS B"));

    // The pause is chosen by baud rate: 4800 takes the last value, 9600 the middle one and 19200
    // the first.
    EXPECT_EQ(presetPauseMs(4800, 100, 200, 400), 400);
    EXPECT_EQ(presetPauseMs(9600, 100, 200, 400), 200);
    EXPECT_EQ(presetPauseMs(19200, 100, 200, 400), 100);

    PanelState s = stateOf(Model::BC785D, "12");
    s.lines[1].text = QStringLiteral("0856.2375 ENC");
    EXPECT_TRUE(shouldSkipEncrypted(s, {1, 1, 1, 1}));
    EXPECT_FALSE(shouldSkipEncrypted(s, {1, 0, 1, 1}));
    s.modeCode = QStringLiteral("01");
    EXPECT_FALSE(shouldSkipEncrypted(s, {1, 1, 1, 1}));
}
