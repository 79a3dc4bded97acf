/*
 * Checks the quoted-list reader and the table column helpers. The reader keeps one read position
 * that readItem and readLine share, so each expected value depends on the calls made before it.
 * readItem splits on commas and honours quotes, while readLine returns the rest of a line as it
 * stands. quotedItem prepares a field for writing as one item. The columns part checks each
 * family's column layout and the round trip from stored code to cell text and back.
 */
#include "core/columns.h"
#include "core/quotedlist.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(QuotedList, ItemsAndLines)
{
    // Traced: spaces around plain are trimmed; the quoted "a, b " keeps its comma and spaces; text
    // after a closing quote ("junk") is dropped; ",," gives an empty item; a quote never closed
    // runs to the end of its line.
    QuotedListReader in("  plain  ,\"a, b \" ,\"x\"junk,,last\r\n"
                        "\"open quote\r\n"
                        "whole line, with \"quotes\"\r\n"
                        "\"\"\n"
                        "lf only\r"
                        "end");
    const QStringList want{"plain", "a, b ", "x", "", "last", "open quote"};
    for (const QString &w : want) {
        QString item;
        ASSERT_TRUE(in.readItem(item));
        EXPECT_EQ(item, w);
    }
    QString line;
    // After six items the position is at the start of the third line, so the whole line comes back
    // with its commas and quotes intact.
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line, QStringLiteral("whole line, with \"quotes\""));
    QString item;
    // A pair of quotes alone gives an empty item. A bare LF ends that line and a bare CR ends the
    // next, so "lf only" comes out without the CR.
    ASSERT_TRUE(in.readItem(item));
    EXPECT_EQ(item, QString());
    ASSERT_TRUE(in.readItem(item));
    EXPECT_EQ(item, QStringLiteral("lf only"));
    // The last line has no terminator and is still returned. After it both readers report the end.
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line, QStringLiteral("end"));
    EXPECT_FALSE(in.readItem(item));
    EXPECT_FALSE(in.readLine(line));

    // Traced: the text is wrapped in double quotes, inner double quotes become single quotes, and
    // the CR and the LF each become one space, giving two spaces.
    EXPECT_EQ(quotedItem(QStringLiteral("say \"hi\"\r\nnow")), QStringLiteral("\"say 'hi'  now\""));
}

TEST(Columns, LayoutPerFamilyAndCellTexts)
{
    QStringList titles250, titles785;
    // Family 1 inserts a Record column after Delay Time, so its layout has 11 columns against
    // family 0's 10.
    for (Field f : tableColumns(0))
        titles250 << columnTitle(f);
    for (Field f : tableColumns(1))
        titles785 << columnTitle(f);
    EXPECT_EQ(
        titles250.join('|'),
        QStringLiteral("Freq. (MHz)|Tag|Trunk|Delay Time|Beep Alert|PL/DPL|Lock Out|Attenuator|Mode|Step"));
    EXPECT_EQ(titles785.join('|'),
              QStringLiteral(
                  "Freq. (MHz)|Tag|Trunk|Delay Time|Record|Beep Alert|PL/DPL|Lock Out|Attenuator|Mode|Step"));

    struct Case
    {
        Field field;
        const char *code;
        int family;
        const char *text;
        const char *back;
    };
    // Each code is turned into display text and that text back into a code, so back can differ
    // from code. A delay of 7 shows as "2" in family 0 and returns "2", but in family 1 it shows
    // "-10" and returns "7". "5L" shows "-79.7" and returns "154". An unknown Beep code, an empty
    // Step, a frequency and a tag with spaces pass through unchanged.
    const Case cases[] = {
        {Trunk, "1", 0, "On", "1"},
        {Record, "0", 1, "Off", "0"},
        {Beep, "x", 0, "x", "x"},
        {DelayTime, "7", 0, "2", "2"},
        {DelayTime, "7", 1, "-10", "7"},
        {DelayTime, "0", 0, "None", "0"},
        {PlDpl, "5L", 0, "-79.7", "154"},
        {PlDpl, "39", 0, "023", "39"},
        {Mode, "3", 0, "NFM", "3"},
        {Step, "8", 0, "6.25", "8"},
        {Step, "", 0, "", ""},
        {Frequency, "0162.5500", 0, "0162.5500", "0162.5500"},
        {Tag, " Fire ", 1, " Fire ", " Fire "},
    };
    for (const Case &c : cases) {
        const QString text = displayText(c.field, QLatin1String(c.code), c.family);
        EXPECT_EQ(text, QLatin1String(c.text)) << c.field << " " << c.code;
        EXPECT_EQ(codeFromDisplay(c.field, text, c.family), QLatin1String(c.back))
            << c.field << " " << c.code;
    }

    MemoryImage m;
    // A Frequency of "Empty" blanks the whole row, even the tag set below it.
    m.at(0, 1, Frequency) = QStringLiteral("Empty");
    m.at(0, 1, Tag) = QStringLiteral("hidden");
    m.at(0, 2, Frequency) = QStringLiteral("0155.0000");
    m.at(0, 2, Mode) = QStringLiteral("2");
    // Family 1 gives an 11-entry list of empty texts.
    EXPECT_EQ(channelDisplayTexts(m, 0, 1, 1), QStringList(11, QString()));
    const QStringList row = channelDisplayTexts(m, 0, 2, 0);
    ASSERT_EQ(row.size(), 10);
    EXPECT_EQ(row[0], QStringLiteral("0155.0000"));
    // Index 8 is the Mode column in the family 0 layout above, and code 2 shows as "AM".
    EXPECT_EQ(row[8], QStringLiteral("AM"));
}
