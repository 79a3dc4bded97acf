/*
 * Reads a text script of radio transmissions into SimTransmission records and builds a fixed demo
 * script. Each non-blank line holds a start time, a duration and a frequency in MHz, then at most
 * one tone (CTCSS, DCS or talk-group) and the flags ENC, P25 and NEW; anything after '#' is
 * ignored. parseActivity checks everything on a line and stops at the first bad one, emptying the
 * output and reporting the line number. loadActivityFile reads a file into parseActivity and puts
 * the path in front of any error.
 */
#include "simactivity.h"

#include "core/values.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <cmath>

namespace korvel {

namespace {

bool parseFrequency(const QByteArray &text, qint64 *out)
{
    bool ok = false;
    const double mhz = text.toDouble(&ok);
    // Only finite frequencies above 0 and up to 100000 MHz are accepted. They are stored in 100 Hz
    // units, rounded: "155.475" becomes 1554750.
    if (!ok || !std::isfinite(mhz) || mhz <= 0 || mhz > 100000)
        return false;
    *out = qint64(std::llround(mhz * 10000.0));
    return true;
}

} // namespace

bool parseActivity(const QByteArray &text, QVector<SimTransmission> *out, QString *error)
{
    out->clear();
    // Every physical line counts, blank and comment lines included, so reported numbers match the
    // file.
    int lineNo = 0;
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
        out->clear();
        return false;
    };
    static const QRegularExpression idForm(QStringLiteral("^[0-9A-Za-z-]{1,8}$"));
    for (QByteArray line : text.split('\n')) {
        ++lineNo;
        const int hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        // simplified() collapses runs of whitespace, so splitting on single blanks gives clean
        // fields.
        line = line.simplified();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split(' ');
        SimTransmission t;
        bool okStart = false, okDuration = false;
        if (f.size() >= 3) {
            t.startS = f[0].toDouble(&okStart);
            t.durationS = f[1].toDouble(&okDuration);
        }
        if (f.size() < 3 || !okStart || !okDuration || !std::isfinite(t.startS) || !std::isfinite(t.durationS) ||
            t.startS < 0 || t.durationS <= 0 || !parseFrequency(f[2], &t.frequency))
            return fail(QStringLiteral("expected START_S DURATION_S FREQUENCY_MHZ "
                                       "[CTCSS:nnn.n | DCS:nnn | TGID:id] [ENC] [P25] [NEW]"));
        for (int i = 3; i < f.size(); ++i) {
            const QByteArray &word = f[i];
            const QString shown = QString::fromLatin1(word);
            // Each flag may appear once; a repeat is an error rather than being ignored.
            bool *flag = word == "ENC" ? &t.encrypted : word == "P25" ? &t.p25 : word == "NEW" ? &t.newId : nullptr;
            if (flag) {
                if (*flag)
                    return fail(QStringLiteral("%1 given twice").arg(shown));
                *flag = true;
                continue;
            }
            const int colon = word.indexOf(':');
            // A word that starts with ':' or has no colon gets an empty kind and is reported as
            // unknown.
            const QByteArray kind = colon > 0 ? word.left(colon) : QByteArray();
            const QByteArray value = colon > 0 ? word.mid(colon + 1) : QByteArray();
            if (kind != "CTCSS" && kind != "DCS" && kind != "TGID")
                return fail(QStringLiteral("unknown word \"%1\" (a tone, ENC, P25 or NEW)").arg(shown));
            // Only one tone of any kind is allowed per line, so "CTCSS:..." together with
            // "TGID:..." is rejected.
            if (t.tone != SimTransmission::None)
                return fail(QStringLiteral("more than one tone"));
            if (kind == "CTCSS") {
                bool ok = false;
                const double hz = value.toDouble(&ok);
                // The tone is normalised to one decimal before the lookup, so "CTCSS:103.50" is
                // stored as "103.5".
                const QString tone = QString::number(hz, 'f', 1);
                if (!ok || !ctcssTones().contains(tone))
                    return fail(QStringLiteral("unknown tone \"%1\"").arg(shown));
                t.tone = SimTransmission::Ctcss;
                t.toneText = tone.toLatin1();
            } else if (kind == "DCS") {
                // Short codes are zero-padded to three digits, so "DCS:23" is checked and stored
                // as "023". An empty code is refused.
                const QByteArray code = value.rightJustified(3, '0');
                if (value.isEmpty() || !dcsCodes().contains(QString::fromLatin1(code)))
                    return fail(QStringLiteral("unknown tone \"%1\"").arg(shown));
                t.tone = SimTransmission::Dcs;
                t.toneText = code;
            } else {
                if (!idForm.match(QString::fromLatin1(value)).hasMatch())
                    return fail(QStringLiteral("a talk-group ID is 1 to 8 letters, digits or \"-\": \"%1\"").arg(shown));
                t.tone = SimTransmission::TalkGroup;
                t.toneText = value;
            }
        }
        // NEW is checked after all words are read, so the tone may come after NEW on the line.
        if (t.newId && t.tone != SimTransmission::TalkGroup)
            return fail(QStringLiteral("NEW is for a talk-group (TGID:id)"));
        out->append(t);
    }
    return true;
}

bool loadActivityFile(const QString &path, QVector<SimTransmission> *out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    QString e;
    if (!parseActivity(f.readAll(), out, &e)) {
        if (error)
            *error = path + QStringLiteral(", ") + e;
        return false;
    }
    return true;
}

// Frequencies use parseFrequency's 100 Hz units, so 1181000 is 118.1 MHz. Start times run from 4
// to 47 s, all within one minute.
QVector<SimTransmission> demoActivity()
{
    // One minute on the demo memory (loadDemoMemory): police, fire and air-band traffic.
    QVector<SimTransmission> out;
    auto add = [&](double start, double duration, qint64 f, SimTransmission::Tone tone = SimTransmission::None,
                   const char *toneText = "") {
        SimTransmission t;
        t.startS = start;
        t.durationS = duration;
        t.frequency = f;
        t.tone = tone;
        t.toneText = toneText;
        out.append(t);
    };
    add(4, 6, 1554750, SimTransmission::Ctcss, "103.5"); // NLEEC
    add(16, 5, 1181000);                                 // Tower
    add(26, 7, 1542800, SimTransmission::Dcs, "023");    // Fire Mutual Aid
    add(38, 4, 1553700);                                 // Sheriff Disp
    add(47, 6, 1215000);                                 // Guard
    return out;
}

} // namespace korvel
