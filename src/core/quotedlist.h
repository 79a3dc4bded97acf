#pragma once
// Reader for the classic quoted-list text files (MEM files, TTYPE.dat, lastfile.ini, ...):
// items are separated by commas; an item in double quotes may hold commas and spaces and ends
// at its closing quote; an unquoted item ends at the next comma or line end and loses its
// surrounding spaces; a line end also ends an item. Lines end in CR LF (a lone CR or LF is
// accepted too). Whole lines can be read as well, mixed with items, as the file layouts need.

#include <QByteArray>
#include <QString>

namespace korvel {

class QuotedListReader
{
public:
    explicit QuotedListReader(const QByteArray &latin1Text);

    // Next item; false at the end of the text (nothing left to read).
    bool readItem(QString &item);
    // Rest of the current line (without its line end); false at the end of the text.
    bool readLine(QString &line);
    bool atEnd() const { return m_pos >= m_text.size(); }

private:
    bool atLineEnd() const;
    void skipLineEnd();

    QByteArray m_text;
    int m_pos = 0;
};

// Thrown by StrictListReader when the text ends before the layout does.
struct QuotedListPastEnd
{
};

// A reader for fixed layouts: an item or a line past the end of the text throws
// QuotedListPastEnd, so a reader of a whole layout needs one catch, not a check per read.
class StrictListReader
{
public:
    explicit StrictListReader(const QByteArray &latin1Text) : m_in(latin1Text) {}
    QString item()
    {
        QString s;
        if (!m_in.readItem(s))
            throw QuotedListPastEnd{};
        return s;
    }
    QString line()
    {
        QString s;
        if (!m_in.readLine(s))
            throw QuotedListPastEnd{};
        return s;
    }

private:
    QuotedListReader m_in;
};

// A value made safe for a quoted item of a written file: the format has no escape for the
// double quote, so it is written as a single quote; a line break would split the line, so
// CR and LF become spaces.
QString quotedItem(const QString &value);
// The same cleaning for a value written as the rest of a line ("#$BT0 tag").
QString lineSafe(const QString &value);

} // namespace korvel
