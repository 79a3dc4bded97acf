// The editing rules of the memory table on the logic alone: a bank's cells (BankTexts) edited
// through TableEditor the way the grid and the editor strip call it, asserting on the cells,
// on the memory image after a commit, and on what the user is told.

#include "editor/table/tableeditor.h"

#include "support/testenv.h"

#include "editor/table/clipboardtext.h"

#include "core/prompter.h"
#include "core/values.h"

#include <gtest/gtest.h>

namespace korvel::test::tableeditor_test {

namespace {

QString typedNote(const char *key)
{
    return QStringLiteral("\"%1\" cannot be typed in the Frequency column: use digits and a decimal point.")
        .arg(QLatin1String(key));
}

class TableEditing : public ::testing::Test
{
protected:
    TestEnv env;
    BankTexts texts;
    TableEditor editor{env.session, texts};
    QStringList notes; // what the status bar would show

    TableEditing()
    {
        image().clearAllChannels();
        editor.notify = [this](const QString &text) { notes << text; };
    }

    Settings &settings() { return env.session.settings; }
    MemoryImage &image() { return env.session.image; }

    // The cells show the current bank for a scanner of the model; the cursor is on channel 1.
    void open(Model model = Model::BC250D)
    {
        settings().flags = ModelFlags::fromModel(model);
        texts.setFamily(settings().family());
        editor.redraw();
        place(1, Frequency);
    }
    // The cursor on a cell (channel 1..100) and the selection from there to the other corner.
    void select(int row, Field field, int endRow, Field endField)
    {
        GridSelection s;
        s.anchorRow = row;
        s.endRow = endRow;
        s.anchorColumn = texts.columnOf(field) + 1;
        s.endColumn = texts.columnOf(endField) + 1;
        editor.setSelection(s);
    }
    void place(int row, Field field) { select(row, field, row, field); }
    // Keys typed into the current cell, '\b' for Backspace; returns the keys refused.
    QString typeKeys(const QString &keys)
    {
        QString refused;
        for (const QChar c : keys) {
            if (c == QLatin1Char('\b'))
                editor.backspaceInCell();
            else if (!editor.typeIntoCell(c))
                refused += c;
        }
        return refused;
    }
    QString cell(int row, Field field) const { return texts.textOf(row - 1, field); }
    void setCell(int row, Field field, const QString &text) { texts.setTextOf(row - 1, field, text); }
    // The stored code after a commit.
    QString stored(int row, Field field)
    {
        editor.commit();
        return image().at(texts.bank(), row, field);
    }
};

TEST_F(TableEditing, ColumnKindsOptionsAndLists)
{
    struct Case
    {
        Model model;
        Field field;
        ColumnKind kind;
        QStringList options;
        int listSize; // 0: no list
        const char *first;
        const char *last;
    };
    const QStringList onOff{"Off", "On"};
    const QStringList modes{"AM", "FM", "WFM", "NFM"};
    const Case cases[] = {
        {Model::BC250D, Frequency, ColumnKind::Text, {}, 0, nullptr, nullptr},
        {Model::BC250D, Tag, ColumnKind::Text, {}, 0, nullptr, nullptr},
        {Model::BC250D, Trunk, ColumnKind::OnOff, onOff, 0, nullptr, nullptr},
        {Model::BC785D, Record, ColumnKind::OnOff, onOff, 0, nullptr, nullptr},
        {Model::BC250D, Beep, ColumnKind::OnOff, onOff, 0, nullptr, nullptr},
        {Model::BC250D, Lockout, ColumnKind::OnOff, onOff, 0, nullptr, nullptr},
        {Model::BC250D, Attenuator, ColumnKind::OnOff, onOff, 0, nullptr, nullptr},
        {Model::BC250D, Mode, ColumnKind::Mode, modes, 0, nullptr, nullptr},
        {Model::BC250D, Step, ColumnKind::List, {}, 8, "5.0", "Auto"},
        {Model::UBC3300, Step, ColumnKind::List, {}, 10, "5.0", "Auto"},
        {Model::BC250D, DelayTime, ColumnKind::List, {}, 2, "None", "2"},
        {Model::BC785D, DelayTime, ColumnKind::List, {}, 8, "None", "-10"},
        {Model::BC250D, PlDpl, ColumnKind::List, {}, 1 + 2 * (38 + 104), "None", "-754"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << modelName(c.model).toStdString() << " field " << c.field);
        open(c.model);
        const int column = texts.columnOf(c.field);
        ASSERT_GE(column, 0);
        EXPECT_EQ(editor.fieldOf(column), c.field);
        EXPECT_EQ(editor.kindOf(column), c.kind);
        EXPECT_EQ(TableEditor::optionsFor(c.kind), c.options);
        const QStringList list = editor.listFor(column);
        EXPECT_EQ(list.size(), c.listSize);
        if (c.first) {
            EXPECT_EQ(list.first(), QLatin1String(c.first));
            EXPECT_EQ(list.last(), QLatin1String(c.last));
        }
    }
}

TEST_F(TableEditing, FrequencyEntryInTheCellAndTheTextBox)
{
    struct Case
    {
        const char *typed;
        bool inCell; // typed into the cell, else Enter in the strip's text box
        int round;
        const char *code;
        const char *mode; // nullptr: not checked
        const char *step;
        const char *note; // nullptr: nothing said
    };
    const char *range = "outside the scanner's frequency range";
    const char *raster = "moved to the channel raster";
    const Case cases[] = {
        {"146.52", true, 1, "0146.5200", "FM", "5.0", nullptr},
        {"146,52", true, 1, "0146.5200", "FM", "5.0", nullptr},
        {"10", false, 1, "0025.0000", "AM", "5.0", range},
        {"600", false, 1, "0512.0000", "NFM", "12.5", range},
        {"1000", false, 1, "0960.0000", nullptr, nullptr, range},
        {"1000", true, 1, "0956.0000", nullptr, nullptr, range},
        {"1400", true, 1, "1300.0000", nullptr, nullptr, range},
        {"162.5530", false, 0, "0162.5500", "FM", "12.5", raster},
        {"155.0130", false, 1, "0155.0150", "FM", "5.0", raster},
        {"146,5225", false, 1, "0146.5250", "FM", "5.0", raster},
        {"151.0025", false, 1, "0151.0025", nullptr, "7.5", nullptr},
    };
    open();
    int row = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.inCell ? " in the cell" : " in the text box"));
        settings().round = c.round;
        notes.clear();
        place(row, Frequency);
        if (c.inCell) {
            EXPECT_EQ(typeKeys(QLatin1String(c.typed)), QString());
            EXPECT_TRUE(editor.isTyping());
            EXPECT_TRUE(editor.enterInCell()); // the cursor moves on
            EXPECT_FALSE(editor.isTyping());
        } else {
            editor.enterFromTextBox(QLatin1String(c.typed));
        }
        EXPECT_EQ(stored(row, Frequency), QLatin1String(c.code));
        if (c.mode) {
            EXPECT_EQ(cell(row, Mode), QLatin1String(c.mode));
        }
        if (c.step) {
            EXPECT_EQ(cell(row, Step), QLatin1String(c.step));
        }
        // The typed text as the user saw it: the cell has the comma as a point already.
        const QString typed =
            c.inCell ? QString(QLatin1String(c.typed)).replace(QLatin1Char(','), QLatin1Char('.'))
                     : QLatin1String(c.typed);
        const QStringList expected =
            c.note ? QStringList{QStringLiteral("%1 MHz was stored as %2 MHz (%3).")
                                     .arg(typed, QLatin1String(c.code), QLatin1String(c.note))}
                   : QStringList();
        EXPECT_EQ(notes, expected);
        ++row;
    }
    EXPECT_TRUE(env.session.doc.modified);
}

TEST_F(TableEditing, KeysTypedIntoACell)
{
    struct Case
    {
        Field field;
        const char *before; // the cell's text before the keys
        const char *keys;   // '\b' is Backspace
        const char *after;
        const char *refused;
        QStringList notes;
    };
    const Case cases[] = {
        {Frequency, "", "14x6.5/2a", "146.52", "x/a", {typedNote("x"), typedNote("/"), typedNote("a")}},
        {Frequency, "", "146,52", "146.52", "", {}},
        {Frequency, "", "1234567890123", "1234567890", "123", {}}, // ten characters at most
        {Frequency, "0146.5200", "7", "7", "", {}},                // typing replaces the cell
        {Frequency, "0146.5200", "\b\b7", "0146.527", "", {}},     // Backspace edits it
        {Tag, "", "a\"b", "ab", "\"", {}},
        {Tag, "", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQ", "RST", {}}, // 17 until the cell is left
        {Tag, "", "caf\u00e9", "caf", "\u00e9", {}},
        {Tag, "Empty", "\bX", "X", "", {}},
        {Mode, "AM", "W", "AM", "W", {}}, // list and option columns take no typing
    };
    open();
    int row = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " keys " << c.keys);
        notes.clear();
        setCell(row, c.field, QString::fromUtf8(c.before));
        place(row, c.field);
        EXPECT_EQ(typeKeys(QString::fromUtf8(c.keys)), QString::fromUtf8(c.refused));
        EXPECT_EQ(cell(row, c.field), QString::fromUtf8(c.after));
        EXPECT_EQ(notes, c.notes);
        editor.stopTyping();
        ++row;
    }
}

TEST_F(TableEditing, ATagIsCutTo16WhenItsCellIsLeftOrEntered)
{
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    open();
    place(1, Tag);
    typeKeys(twenty);
    EXPECT_EQ(cell(1, Tag).size(), 17);
    place(2, Tag); // the cursor leaves the cell
    EXPECT_EQ(cell(1, Tag), twenty.left(16));
    EXPECT_FALSE(editor.isTyping());

    typeKeys(twenty);
    EXPECT_TRUE(editor.enterInCell()); // the next tag goes into the next channel
    EXPECT_EQ(cell(2, Tag), twenty.left(16));
    EXPECT_TRUE(env.session.easyTags.contains(twenty.left(16)));

    // Enter without typing changes nothing; Enter in a list column keeps the cursor.
    place(3, Tag);
    EXPECT_TRUE(editor.enterInCell());
    EXPECT_EQ(cell(3, Tag), QString());
    place(3, Mode);
    EXPECT_FALSE(editor.enterInCell());
}

TEST_F(TableEditing, WritesLandInTheSelectedColumnsOfTheCurrentKind)
{
    struct Case
    {
        Field anchor;
        Field end;
        const char *text;
        QList<Field> written;
    };
    // BC250D columns: Frequency Tag Trunk DelayTime Beep PlDpl Lockout Attenuator Mode Step.
    const Case cases[] = {
        {Lockout, Trunk, "On", {Trunk, Beep, Lockout}},
        {Trunk, Step, "Off", {Trunk, Beep, Lockout, Attenuator}},
        {Step, DelayTime, "12.5", {Step}},
        {Tag, Frequency, "Fire", {Tag}},
        {Mode, Trunk, "AM", {Mode}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "from field " << c.anchor << " to " << c.end);
        open();
        select(4, c.anchor, 2, c.end); // selected upwards
        editor.writeToSelection(QLatin1String(c.text));
        for (int row = 1; row <= 5; ++row) {
            for (int column = 0; column < texts.dataColumnCount(); ++column) {
                const Field f = texts.fieldAt(column);
                const bool written = row >= 2 && row <= 4 && c.written.contains(f);
                EXPECT_EQ(cell(row, f), written ? QLatin1String(c.text) : QLatin1String(""))
                    << "row " << row << " field " << f;
            }
        }
    }
}

TEST_F(TableEditing, DeleteEmptiesEverySelectedCell)
{
    open();
    for (int row = 1; row <= 5; ++row)
        for (int column = 0; column < texts.dataColumnCount(); ++column)
            texts.setText(row - 1, column, QStringLiteral("x"));
    select(2, Trunk, 4, Lockout);
    editor.clearSelectedCells();
    for (int row = 1; row <= 5; ++row) {
        for (int column = 0; column < texts.dataColumnCount(); ++column) {
            const bool cleared =
                row >= 2 && row <= 4 && column >= texts.columnOf(Trunk) && column <= texts.columnOf(Lockout);
            EXPECT_EQ(texts.text(row - 1, column), cleared ? QString() : QStringLiteral("x"))
                << "row " << row << " column " << column;
        }
    }
}

TEST_F(TableEditing, CycleStepsThroughTheColumnsEntries)
{
    struct Case
    {
        Model model;
        Field field;
        const char *before;
        int delta;
        const char *after;
    };
    const Case cases[] = {
        {Model::BC250D, Trunk, "", 1, "On"}, // a blank on/off cell toggles to On
        {Model::BC250D, Trunk, "On", 1, "Off"},
        {Model::BC250D, Trunk, "Off", -1, "On"}, // the option buttons only step forward
        {Model::BC250D, Mode, "NFM", 1, "AM"},
        {Model::BC250D, Mode, "", 1, "AM"},
        {Model::BC250D, Mode, "AM", -1, "FM"},
        {Model::UBC3300, Step, "5.0", 1, "6.25"},
        {Model::UBC3300, Step, "5.0", -1, "5.0"}, // before the first entry: the first entry
        {Model::UBC3300, Step, "Auto", 1, "5.0"}, // past the last: the first again
        {Model::UBC3300, Step, "", 1, "5.0"},
        {Model::BC250D, DelayTime, "None", 1, "2"},
        {Model::BC785D, DelayTime, "4", 1, "Inf."},
        {Model::BC250D, PlDpl, "None", 10, "94.8"},
        {Model::BC250D, PlDpl, "94.8", -10, "None"},
        {Model::BC250D, PlDpl, "82.5", -10, "None"},
        {Model::BC250D, Tag, "Fire", 1, "Fire"}, // text columns do not cycle
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << modelName(c.model).toStdString() << " field " << c.field << " "
                                        << c.before << " by " << c.delta);
        open(c.model);
        setCell(1, c.field, QLatin1String(c.before));
        setCell(2, c.field, QStringLiteral("other"));
        select(1, c.field, 2, c.field);
        editor.cycle(c.delta);
        EXPECT_EQ(cell(1, c.field), QLatin1String(c.after));
        // The whole selection takes the value the current cell steps to.
        const bool cycles = c.field != Tag;
        EXPECT_EQ(cell(2, c.field), cycles ? QLatin1String(c.after) : QLatin1String("other"));
    }
}

TEST_F(TableEditing, LockoutKeyTogglesTheSelectedPlDplCells)
{
    struct Case
    {
        const char *before;
        const char *after;
    };
    const Case cases[] = {{"67.0", "-67.0"}, {"-67.0", "67.0"}, {"023", "-023"},
                          {"-754", "754"},   {"None", "None"},  {"", ""}};
    open();
    int row = 1;
    for (const Case &c : cases) {
        setCell(row, PlDpl, QLatin1String(c.before));
        setCell(row, Mode, QStringLiteral("AM"));
        ++row;
    }
    // From the Mode column nothing toggles.
    select(1, Mode, row - 1, PlDpl);
    editor.toggleLockout();
    EXPECT_EQ(cell(1, PlDpl), QStringLiteral("67.0"));
    // From the PL/DPL column every selected PL/DPL cell toggles, other columns stay.
    select(1, PlDpl, row - 1, Mode);
    editor.toggleLockout();
    row = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(cell(row, PlDpl), QLatin1String(c.after));
        EXPECT_EQ(cell(row, Mode), QStringLiteral("AM"));
        ++row;
    }
}

TEST_F(TableEditing, TheTextBoxKeyFilter)
{
    struct Case
    {
        Field field;
        char16_t key;
        int currentLength;
        bool accepted;
    };
    const Case cases[] = {
        {Frequency, u'5', 0, true},  {Frequency, u'.', 0, true},  {Frequency, u',', 0, true},
        {Frequency, u'-', 0, true},  {Frequency, u'a', 0, false}, {Frequency, u'/', 0, false},
        {Frequency, u'\b', 0, true}, {Frequency, u'7', 40, true}, // the box has no limit
        {Tag, u'a', 16, true},       {Tag, u'a', 17, false},      {Tag, u'"', 0, false},
        {Tag, u'\u00e9', 0, false},  {Tag, u'\b', 17, true},      {Mode, u'a', 40, true},
        {Mode, u'a', 41, false},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "field " << c.field << " key " << int(c.key) << " after " << c.currentLength);
        EXPECT_EQ(
            editor.textBoxAccepts(texts.columnOf(c.field), QChar(c.key), QString(c.currentLength, u'x')),
            c.accepted);
    }
}

TEST_F(TableEditing, TheTextBoxAndTheCommentBoxWriteEverySelectedRow)
{
    open();
    select(2, Frequency, 4, Frequency);
    editor.enterFromTextBox(QStringLiteral(" 146.52"));
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(cell(row, Frequency), QStringLiteral("0146.5200")) << row;
        EXPECT_EQ(cell(row, Mode), QStringLiteral("FM")) << row;
        // The default data of a new frequency: Trunk and Beep off, a BC250D delay of 2.
        EXPECT_EQ(cell(row, Trunk), QStringLiteral("Off")) << row;
        EXPECT_EQ(cell(row, DelayTime), QStringLiteral("2")) << row;
        EXPECT_EQ(cell(row, Beep), QStringLiteral("Off")) << row;
    }
    EXPECT_EQ(cell(1, Frequency), QString());
    EXPECT_EQ(cell(5, Frequency), QString());

    // An empty text box empties the frequencies and nothing else.
    select(3, Frequency, 4, Frequency);
    editor.enterFromTextBox(QStringLiteral("   "));
    EXPECT_EQ(cell(3, Frequency), QString());
    EXPECT_EQ(cell(4, Mode), QStringLiteral("FM"));

    // A pasted tag gets the keys' filter and the scanner's 16 characters.
    select(2, Tag, 3, Tag);
    editor.enterFromTextBox(QStringLiteral("Qu\u00e9bec \"Central\" Station"));
    EXPECT_EQ(cell(2, Tag), QStringLiteral("Qubec Central St"));
    EXPECT_EQ(cell(3, Tag), QStringLiteral("Qubec Central St"));
    EXPECT_TRUE(env.session.easyTags.contains(QStringLiteral("Qubec Central St")));

    // The comment of every selected channel, filtered and cut to 40 characters.
    const QString long50 = QString(25, u'c') + QStringLiteral("\"\u00e9") + QString(25, u'd');
    editor.enterComment(long50);
    EXPECT_EQ(texts.comment(1), QString(25, u'c') + QString(15, u'd'));
    EXPECT_EQ(texts.comment(2), QString(25, u'c') + QString(15, u'd'));
    EXPECT_EQ(texts.comment(3), QString());
}

TEST_F(TableEditing, CommitWritesCodesIntoTheBankTheCellsShow)
{
    struct Case
    {
        const char *frequency; // the cell's text
        int zero;              // the option that hides leading zeros
        const char *code;
    };
    const Case cases[] = {
        {"", 0, "0"},
        {"0", 0, "0"},
        {" 146.52", 0, "0146.5200"},
        {"146.52", 1, "146.5200"},
        {"1400.5", 0, "1300"},
        {"1300.9", 0, "1300.9000"}, // the whole megahertz decide
    };
    open();
    int row = 1;
    for (const Case &c : cases) {
        settings().zero = c.zero;
        setCell(row, Frequency, QLatin1String(c.frequency));
        EXPECT_EQ(stored(row, Frequency), QLatin1String(c.code)) << c.frequency << " zero " << c.zero;
        ++row;
    }

    // Every other column goes back to its code; the comment goes along.
    setCell(10, Frequency, QStringLiteral("155.0"));
    setCell(10, Tag, QStringLiteral("Fire"));
    setCell(10, Trunk, QStringLiteral("On"));
    setCell(10, PlDpl, QStringLiteral("-67.0"));
    setCell(10, Mode, QStringLiteral("AM"));
    setCell(10, Step, QStringLiteral("12.5"));
    texts.setComment(9, QStringLiteral("north ridge"));
    // The cells belong to the bank they show, whichever bank the session moved to meanwhile.
    env.session.currentBank = 3;
    ASSERT_TRUE(editor.commit());
    EXPECT_EQ(image().at(0, 10, Tag), QStringLiteral("Fire"));
    EXPECT_EQ(image().at(0, 10, Trunk), QStringLiteral("1"));
    EXPECT_EQ(image().at(0, 10, PlDpl), QStringLiteral("150")); // the lock-out form of 67.0
    EXPECT_EQ(image().at(0, 10, Mode), QStringLiteral("2"));
    EXPECT_EQ(image().at(0, 10, Step), QStringLiteral("3"));
    EXPECT_EQ(image().comments[10][0], QStringLiteral("north ridge"));
    EXPECT_EQ(image().at(3, 10, Frequency), QString());
}

TEST_F(TableEditing, CommitOnABankBeyondTheDummyBankChangesNothing)
{
    open();
    setCell(1, Frequency, QStringLiteral("146.52"));
    env.session.currentBank = DummyBank + 1;
    EXPECT_FALSE(editor.commit());
    EXPECT_EQ(image().at(0, 1, Frequency), QString());
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("Create error, click tabs and try again.")});
    EXPECT_EQ(env.prompter.beeps, 1);
}

TEST_F(TableEditing, RedrawShowsTheCurrentBankWithTheZeroOption)
{
    image().at(2, 1, Frequency) = QStringLiteral("0146.5200");
    image().at(2, 2, Frequency) = QStringLiteral("1240.0000");
    image().at(2, 3, Frequency) = QStringLiteral("0");
    env.session.currentBank = 2;
    struct Case
    {
        int zero;
        const char *first;
    };
    for (const Case &c : {Case{0, "0146.5200"}, Case{1, "146.5200"}}) {
        SCOPED_TRACE(c.zero);
        settings().zero = c.zero;
        open();
        EXPECT_EQ(texts.bank(), 2);
        EXPECT_EQ(cell(1, Frequency), QLatin1String(c.first));
        EXPECT_EQ(cell(2, Frequency), QStringLiteral("1240.0000"));
        EXPECT_EQ(cell(3, Frequency), QString());
    }
    // A redraw ends typing in a cell.
    place(4, Frequency);
    typeKeys(QStringLiteral("15"));
    editor.redraw();
    EXPECT_FALSE(editor.isTyping());
    EXPECT_EQ(cell(4, Frequency), QString());
}

TEST_F(TableEditing, ClipboardCopyAndPaste)
{
    open();
    setCell(1, Frequency, QStringLiteral("0146.5200"));
    setCell(1, Tag, QStringLiteral("Alpha"));
    setCell(2, Frequency, QStringLiteral("0147.0000"));
    setCell(2, Tag, QStringLiteral("Beta"));
    select(2, Tag, 1, Frequency);
    EXPECT_EQ(editor.copyText(),
              joinClipText(QList<QStringList>{{"0146.5200", "Alpha"}, {"0147.0000", "Beta"}}));

    // From the current cell on; what passes the last column or channel 100 is left out.
    place(99, Lockout);
    editor.pasteText(QStringLiteral("On\tOff\tAM\t5.0\tExtra\n\"On\"\tOn\n0150.0000\tX"));
    const QStringList row99{cell(99, Lockout), cell(99, Attenuator), cell(99, Mode), cell(99, Step)};
    EXPECT_EQ(row99, (QStringList{"On", "Off", "AM", "5.0"}));
    EXPECT_EQ(cell(100, Lockout), QStringLiteral("On")); // no double quote enters a cell
    EXPECT_EQ(cell(100, Attenuator), QStringLiteral("On"));
    EXPECT_EQ(cell(100, Mode), QString());
    // A pasted tag gets the keys' filter and 16 characters.
    place(5, Tag);
    editor.pasteText(QStringLiteral("Qu\u00e9bec \"Central\" Station\tOn"));
    EXPECT_EQ(cell(5, Tag), QStringLiteral("Qubec Central St"));
    EXPECT_EQ(cell(5, Trunk), QStringLiteral("On"));
}

TEST_F(TableEditing, PasteFrequenciesEntersEachAsTypedUntilTheBankEnds)
{
    open();
    place(98, Tag);
    const FrequencyWriteCount n =
        editor.pasteFrequencies(QStringLiteral("155.1, 88.5 / 1400.5 and 460.2 462.3"));
    EXPECT_EQ(n.written, 3);
    EXPECT_EQ(n.outOfRange, 1);
    EXPECT_EQ(n.notFitting, 1);
    EXPECT_EQ(cell(98, Frequency), QStringLiteral("0155.1000"));
    EXPECT_EQ(cell(99, Frequency), QStringLiteral("0088.5000"));
    EXPECT_EQ(cell(100, Frequency), QStringLiteral("0460.2000"));
    EXPECT_EQ(cell(97, Frequency), QString());
    EXPECT_EQ(cell(98, Trunk), QStringLiteral("Off")); // the default data, as on typing
    EXPECT_TRUE(env.session.doc.modified);
}

} // namespace
} // namespace korvel::test::tableeditor_test
