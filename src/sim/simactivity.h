#pragma once
// The simulated scanner's activity timeline: the transmissions on the air, when they start and
// end, on which frequency and with which tone or talk-group ID. The live panel module
// (simpanel.h) stops on them; they come from an activity file or the demo scanner's minute of
// traffic.
//
// Usage:
//
//   QVector<SimTransmission> activity;
//   QString error;
//   if (!loadActivityFile(path, &activity, &error))
//       fail(error); // /tmp/air.txt, line 3: unknown tone "CTCSS:99.9"
//   sim.module<PanelSimModule>()->setActivity(activity, 60); // repeats every minute

#include <QByteArray>
#include <QString>
#include <QVector>

namespace korvel {

struct SimTransmission
{
    double startS = 0;
    double durationS = 0;
    qint64 frequency = 0; // 100 Hz units
    enum Tone { None, Ctcss, Dcs, TalkGroup } tone = None;
    QByteArray toneText; // "100.0", "023", the talk-group ID
    int signal = 0;      // 0..255; 0 = derived from the frequency
    bool encrypted = false; // line 2 shows "ENC" in place of the modulation while it is received
    bool p25 = false;       // line 2 shows "P25" (an encrypted one shows "ENC")
    bool newId = false;     // a talk-group the scanner calls new: line 3 "NEW" on the 296-class
    bool contains(double t) const { return t >= startS && t < startS + durationS; }
};

// Reads an activity file: one transmission per non-comment line,
// "START_S DURATION_S FREQUENCY_MHZ [CTCSS:nnn.n | DCS:nnn | TGID:id] [ENC] [P25] [NEW]";
// "#" starts a comment. The tone is one of the 38 CTCSS tones or 104 DCS codes, a talk-group
// ID is 1..8 letters, digits or "-"; the flags come in any order, each once, NEW only with a
// TGID. False with an error naming the line when a line cannot be read.
bool parseActivity(const QByteArray &text, QVector<SimTransmission> *out, QString *error);
bool loadActivityFile(const QString &path, QVector<SimTransmission> *out, QString *error);
// The demo scanner's minute of traffic on its demo memory.
QVector<SimTransmission> demoActivity();

} // namespace korvel
