#pragma once
// The program's way of reading scanner replies (marker search, fixed offsets), written down
// independently of the simulator so the tests can prove that what the simulator says is read
// back as what was written. Each function leaves the value untouched when its marker is missing.

#include "sim/scannersimulator.h"

#include <QByteArray>
#include <QString>

namespace korvel::test {

// Channel record fields as the memory image holds them (text codes).
struct ReadChannel
{
    QString frequency, trunk, record, lockout, attenuator, auxFlag;
    QString mode, delay, beep, step, tag, plDpl;
};

inline QByteArray nnn(int channel)
{
    return QByteArray::number(channel % 1000).rightJustified(3, '0');
}

inline QByteArray stripCr(QByteArray r)
{
    while (r.endsWith('\r'))
        r.chop(1);
    return r;
}

// "MA" reply: "C" + nnn marks the record; " F" + 8 digits; the flag markers in line order.
inline void readRecordLine(const QByteArray &reply, int channel, int family, ReadChannel &c)
{
    if (!reply.contains("C" + nnn(channel)))
        return;
    const int f = reply.indexOf(" F");
    if (f >= 0) {
        const QByteArray d = reply.mid(f + 2, 8);
        c.frequency = QString::fromLatin1(d.left(4) + '.' + d.mid(4, 4));
    }
    struct Marker
    {
        const char *text;
        QString ReadChannel::*field;
    };
    const Marker markers[] = {{" T", &ReadChannel::trunk},
                              {" D", &ReadChannel::record},
                              {" L", &ReadChannel::lockout},
                              {" A", &ReadChannel::attenuator},
                              {" R", family == 1 ? &ReadChannel::record : &ReadChannel::auxFlag},
                              {" N", &ReadChannel::trunk}};
    for (const Marker &m : markers) {
        const int p = reply.indexOf(m.text);
        if (p < 0)
            continue;
        const char v = reply.at(p + 2);
        if (v == 'N' || v == 'F')
            c.*(m.field) = v == 'N' ? QStringLiteral("1") : QStringLiteral("0");
    }
}

inline void readMode(const QByteArray &reply, ReadChannel &c)
{
    const int p = reply.indexOf("RM ");
    if (p < 0)
        return;
    const QByteArray two = reply.mid(p + 3, 2);
    const char *codes[] = {"FM", "WF", "AM", "NF"};
    for (int i = 0; i < 4; ++i)
        if (two == codes[i])
            c.mode = QString::number(i);
}

inline void readDelay(const QByteArray &reply, ReadChannel &c)
{
    const int p = reply.indexOf("DL");
    if (p < 0)
        return;
    if (reply.mid(p + 2, 1) == "F") {
        c.delay = QStringLiteral("0");
        return;
    }
    // The two characters one position after the one right after "DL" ("DLN+4"); the older
    // form with a blank ("DLN +4") is read too.
    int at = p + 3;
    if (reply.mid(at, 1) == " ")
        ++at;
    const QByteArray two = reply.mid(at, 2);
    const char *codes[] = {"+1", "+2", "+4", "+-", "-2", "-5", "-1"};
    for (int i = 0; i < 7; ++i)
        if (two == codes[i])
            c.delay = QString::number(i + 1);
}

inline void readBeep(const QByteArray &reply, ReadChannel &c)
{
    const int p = reply.indexOf("BA");
    if (p < 0)
        return;
    const QByteArray v = reply.mid(p + 2, 1);
    if (v == "F" || v == "N")
        c.beep = v == "N" ? QStringLiteral("1") : QStringLiteral("0");
}

inline void readStep(const QByteArray &reply, ReadChannel &c)
{
    const int p = reply.indexOf("ST");
    if (p < 0)
        return;
    const QByteArray two = reply.mid(p + 3, 2);
    // Tested in this order; the last match wins.
    if (two == "5K")
        c.step = QStringLiteral("0");
    if (two == "7.")
        c.step = QStringLiteral("1");
    if (reply.contains("10K"))
        c.step = QStringLiteral("2");
    if (two == "12")
        c.step = QStringLiteral("3");
    if (two == "25")
        c.step = QStringLiteral("4");
    if (two == "50")
        c.step = QStringLiteral("5");
    if (reply.contains("100K"))
        c.step = QStringLiteral("6");
    if (two == "6.")
        c.step = QStringLiteral("8");
    if (two == "20")
        c.step = QStringLiteral("9");
}

inline void readTag(const QByteArray &reply, int channel, ReadChannel &c)
{
    const QByteArray marker = "TA C " + nnn(channel) + ' ';
    const int p = reply.indexOf(marker);
    if (p < 0)
        return;
    QByteArray t = stripCr(reply.mid(p + marker.size()));
    t.replace('"', ' ');
    c.tag = QString::fromLatin1(t);
}

// The four characters after "CS" (the line's CR is not part of them), "nL" meaning n + 149.
inline void readPlDpl(const QByteArray &reply, ReadChannel &c)
{
    const int p = reply.indexOf("CS");
    if (p < 0)
        return;
    const QByteArray four = stripCr(reply.mid(p + 2, 4));
    c.plDpl =
        four.endsWith('L') ? QString::number(four.left(3).toInt() + 149) : QString::number(four.toInt());
}

// "TB" reply: type text after "TB b " up to the CR, by prefix.
inline QString readTrunkType(const QByteArray &reply, char bank)
{
    const QByteArray marker = QByteArray("TB ") + bank + ' ';
    const int p = reply.indexOf(marker);
    if (p < 0)
        return QString();
    const QByteArray t = stripCr(reply.mid(p + marker.size())).left(16).trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    struct Prefix
    {
        const char *text;
        const char *code;
    };
    const Prefix prefixes[] = {{"E2-8", "1"},   {"TYPE", "2"},   {"E2-9", "3"}, {"E2-U", "4"},  {"E2-V", "5"},
                               {"EDCS W", "6"}, {"EDCS N", "7"}, {"LT", "8"},   {"EDCS S", "9"}};
    for (const Prefix &x : prefixes)
        if (t.startsWith(x.text))
            return QString::fromLatin1(x.code);
    return QString::fromLatin1(t);
}

// "PC b": characters 5 to 7 read as a number.
inline int readPriority(const QByteArray &reply)
{
    return reply.mid(4, 3).toInt();
}

} // namespace korvel::test
