#include "panelkeys.h"

#include <QRegularExpression>

#include <cmath>

namespace korvel {

namespace {

// The pause between keys of a multi-key sequence.
constexpr int KeyPauseMs = 100;

KeySequence one(const char *command)
{
    return {KeyStep{0, QByteArray(command)}};
}

int modeNumber(const QString &modeCode, bool *ok)
{
    return modeCode.toInt(ok);
}

bool isMenu(const PanelState &s)
{
    return s.modeCode == QLatin1String("Menu");
}

QByteArray eightDigits(const QString &frequency)
{
    const QString f = formatFrequency44(frequency);
    return (f.left(4) + f.mid(5, 4)).toLatin1();
}

} // namespace

KeySequence manualSequence(const QString &modeCode, int family)
{
    // From the menu, family 1 presses KEY01 and, 100 ms later, KEY07; other families need only
    // KEY07.
    if (modeCode == QLatin1String("Menu")) {
        if (family == 1)
            return {{0, "KEY01"}, {KeyPauseMs, "KEY07"}};
        return one("KEY07");
    }
    bool ok = false;
    const int mode = modeNumber(modeCode, &ok);
    // A non-numeric code or modes 00 and 01 need only KEY07.
    if (!ok || mode <= 1)
        return one("KEY07");
    // Search modes 2..5: KEY01, then KEY07 after 100 ms, then a further 100 ms step without a
    // command.
    if (mode <= 5)
        return {{0, "KEY01"}, {KeyPauseMs, "KEY07"}, {KeyPauseMs, {}}};
    // Higher modes start with KEY13; family 1 sends KEY01 right after it and waits 200 ms instead
    // of 100 before KEY07, giving KEY13 (0), KEY01 (0), KEY07 (200), empty (100).
    KeySequence seq{{0, "KEY13"}};
    int pause = KeyPauseMs;
    if (family == 1) {
        seq.append(KeyStep{0, "KEY01"});
        pause += KeyPauseMs;
    }
    seq.append(KeyStep{pause, "KEY07"});
    seq.append(KeyStep{KeyPauseMs, {}});
    return seq;
}

KeySequence modeKeySequence(int key, const PanelState &s, bool rightButton)
{
    switch (key) {
    case KeyScan:
        return one("KEY01");
    case KeyService:
        return one("KEY10");
    case KeySearch:
        return one("KEY09");
    case KeyHold:
        return one("KEY07");
    case KeyMenu:
        return one("KEY11");
    case KeyTrunk:
        return one("KEY13");
    case KeyResume:
        return one("KEY00");
    case KeyTransfer:
        return one("KEY12");
    case KeyMute:
        return one("KEY12H");
    case KeyAtt:
        // ATT sends the opposite of the current state: ATF while the attenuator is on, ATN while
        // it is off.
        return one(s.attenuator ? "ATF" : "ATN");
    case KeyLockOut:
        // The right button sends the key with an H suffix, as it does for PRI.
        return one(rightButton ? "KEY06H" : "KEY06");
    case KeyManual:
        return manualSequence(s.modeCode, s.model.family());
    default:
        return {};
    }
}

QByteArray keypadCommand(int key)
{
    // Digits 0..9 become "KEY02 " plus the digit, 10 becomes KEY04 and 11 KEY03; any other key
    // gives an empty command.
    if (key >= 0 && key <= 9)
        return "KEY02 " + QByteArray::number(key);
    if (key == 10)
        return "KEY04";
    if (key == 11)
        return "KEY03";
    return {};
}

KeySequence functionKeySequence(int key, const PanelState &s, bool rightButton)
{
    const Model m = s.model.model;
    const bool family1 = s.model.family() == 1;
    switch (key) {
    // DOWN, UP and CH/FREQ have commands only on family 1, BC296D and UBC3300, the models
    // keyLayout shows them for; elsewhere they give an empty sequence.
    case FnDown:
        if (family1)
            return one("KEY08");
        if (m == Model::BC296D || m == Model::UBC3300)
            return one("KEY16");
        return {};
    case FnPri:
        return one(rightButton ? "KEY05H" : "KEY05");
    case FnLight:
        return one("KEY08");
    case FnMode: {
        const QByteArray c = modulationCommand(s.modulation);
        return c.isEmpty() ? KeySequence{} : KeySequence{{0, c}};
    }
    case FnUp:
        if (family1)
            return one("KEY07");
        if (m == Model::BC296D || m == Model::UBC3300)
            return one("KEY15");
        return {};
    // CLR acts only in mode 01, sending KEY03 twice 100 ms apart.
    case FnClr:
        if (s.modeCode == QLatin1String("01"))
            return {{0, "KEY03"}, {KeyPauseMs, "KEY03"}};
        return {};
    case FnChFreq:
        if (family1)
            return one("KEY14");
        if (m == Model::BC296D)
            return one("KEY14H");
        if (m == Model::UBC3300)
            return one("KEY07H");
        return {};
    case FnVUp:
        return one("KEY15");
    case FnVDown:
        return one("KEY16");
    // BUSY and any unknown key give an empty sequence.
    default:
        return {};
    }
}

QByteArray modulationCommand(const QString &modulation)
{
    // The mode button steps to the next modulation: WFM to FM, FM to NFM, NFM to AM, AM back to
    // WFM; an unknown modulation gives no command.
    if (modulation == QLatin1String("WFM"))
        return "RM FM";
    if (modulation == QLatin1String("FM"))
        return "RM NFM";
    if (modulation == QLatin1String("NFM"))
        return "RM AM";
    if (modulation == QLatin1String("AM"))
        return "RM WFM";
    return {};
}

bool inScannerRange(double mhz)
{
    // Whole megahertz 513..805 and 961..1239 are excluded, so 512.9 is in range, 805.5 is not and
    // 806.0 is.
    const int whole = int(std::floor(mhz));
    return mhz >= 25.0 && mhz <= 1300.0 && !(whole >= 513 && whole <= 805) && !(whole >= 961 && whole <= 1239);
}

QVector<QByteArray> tuneCommands(const QString &text, QString *normalised, QString *problem)
{
    const QString typed = text.trimmed();
    const QString f = formatFrequency44(typed);
    // normalised is filled even when the text is rejected.
    if (normalised)
        *normalised = f;
    QString why;
    static const QRegularExpression wellFormed(QStringLiteral("^[0-9]{4}\\.[0-9]{4}$"));
    // Checks run in order and only the first problem is reported; any problem yields no commands.
    if (typed.isEmpty())
        why = QStringLiteral("Not tuned: type a frequency in MHz, e.g. 154.4300.");
    else if (!wellFormed.match(f).hasMatch())
        why = QStringLiteral("Not tuned: \"%1\" is not a frequency; type MHz with one point, e.g. 154.4300.").arg(typed);
    else if (!inScannerRange(f.toDouble()))
        why = QStringLiteral("Not tuned: %1 MHz is outside the scanner's range (25-512, 806-960, 1240-1300 MHz).").arg(f);
    if (problem)
        *problem = why;
    if (!why.isEmpty())
        return {};
    // MA999 comes before the RF command; eightDigits drops the point from the validated 4.4 form,
    // so a normalised "0154.4300" gives "RF01544300".
    return {QByteArray("MA999"), "RF" + eightDigits(f)};
}

QByteArray toggleCommand(ActiveGroup group, std::array<bool, 10> flags, int number)
{
    // flags is a copy: the chosen bank or list is flipped in it, and a number outside 1..10 gives
    // the current set unchanged. With A and C on, toggling 3 gives "SB A".
    if (number >= 1 && number <= 10)
        flags[number - 1] = !flags[number - 1];
    QByteArray c = group == ActiveGroup::ScanBanks ? "SB " : group == ActiveGroup::SearchBanks ? "CB " : "IS ";
    for (int i = 0; i < 10; ++i)
        if (flags[i])
            c += char('A' + i);
    return c;
}

KeySequence presetSearchSequence(const SearchPreset &p, int d)
{
    KeySequence seq{{d, "KEY07"},
                    {d, "LL" + eightDigits(p.start) + " J"},
                    {d, "LU" + eightDigits(p.end) + " J"},
                    {d, "TA S J " + p.tag.toLatin1()},
                    {d, "KEY01"},
                    {d, "KEY09"},
                    {d, "CB J"},
                    {d, "RM " + p.mode.trimmed().toLatin1()}};
    // A step command is added only when the preset's step is one of these values, so "12.5" adds
    // "ST 12.5K"; otherwise no ST command is added.
    static const char *const steps[] = {"5", "7.5", "10", "12.5", "25", "50", "100"};
    for (const char *st : steps)
        if (p.step.trimmed() == QLatin1String(st))
            seq.append(KeyStep{d, QByteArray("ST ") + st + 'K'});
    return seq;
}

int presetPauseMs(int baud, int delay1, int delay2, int delay3)
{
    // Up to 4800 baud uses delay3, up to 9600 delay2, anything faster delay1; 19200 baud, for
    // example, gives delay1.
    if (baud <= 4800)
        return delay3;
    if (baud <= 9600)
        return delay2;
    return delay1;
}

KeyLayout keyLayout(const PanelState &s)
{
    KeyLayout k;
    const Model m = s.model.model;
    const bool family1 = s.model.family() == 1;
    const bool menu = isMenu(s);
    bool ok = false;
    const int mode = modeNumber(s.modeCode, &ok);
    // Trunk modes are the mode codes above 9.
    const bool trunk = ok && mode > 9;

    k.modeCaption = {trunk ? "ID SCAN" : "SCAN",
                     m == Model::UBC3300 ? "AIR/STEP" : "SERVICE",
                     trunk ? "ID SEARCH" : "SEARCH",
                     trunk ? "ID HOLD" : "HOLD",
                     menu ? "BACK" : "MENU",
                     "TRUNK",
                     "RESUME",
                     "TRANSFER",
                     "MUTE",
                     "ATT",
                     "Lock Out",
                     menu ? "EXIT MENU" : "MANUAL"};
    k.modeVisible.fill(true);
    // In the menu only the MENU place (captioned BACK) and the MANUAL place (captioned EXIT MENU)
    // stay visible, by their positions in the caption list.
    if (menu)
        for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10})
            k.modeVisible[i] = false;
    k.manualAtTrunkPlace = menu;

    k.modeLit[KeyScan] = modeIn(s.modeCode, {0, 12, 13, 16, 17, 20, 21});
    k.modeLit[KeyService] = modeIn(s.modeCode, {4, 5});
    k.modeLit[KeySearch] = modeIn(s.modeCode, {2, 3, 10, 11, 14, 15, 18, 19});
    // HOLD is lit for the hold variant of each scan and search mode.
    k.modeLit[KeyHold] = modeIn(s.modeCode, {3, 5, 11, 13, 15, 17, 19, 21});
    k.modeLit[KeyMenu] = menu;
    k.modeLit[KeyTrunk] = trunk;
    k.modeLit[KeyManual] = s.modeCode == QLatin1String("01");
    k.modeLit[KeyAtt] = s.attenuator;
    k.modeLit[KeyMute] = s.mute;
    k.modeLit[KeyLockOut] = s.lockout;

    k.functionCaption = {"DOWN", "PRI", "LIGHT", "BUSY", "MODE", "UP", "CLR", "CH/FREQ", "V UP", "V DOWN"};
    const bool hasUpDown = family1 || m == Model::BC296D || m == Model::UBC3300;
    k.functionVisible[FnDown] = hasUpDown;
    k.functionVisible[FnUp] = hasUpDown;
    k.functionVisible[FnPri] = !menu;
    k.functionVisible[FnLight] = !family1 && !menu;
    k.functionVisible[FnBusy] = true;
    k.functionVisible[FnMode] = !menu;
    k.functionVisible[FnClr] = !menu;
    k.functionVisible[FnChFreq] = hasUpDown;
    // The volume keys and knob appear only when class296() is true.
    k.functionVisible[FnVUp] = s.model.class296();
    k.functionVisible[FnVDown] = s.model.class296();
    k.volumeKnob = s.model.class296();
    k.recordOutOption = family1;
    // In modes 12, 16 and 20, the ID scan modes of panelStatusText's table, the keypad point is
    // captioned bank/list.
    k.keypadPointCaption = modeIn(s.modeCode, {12, 16, 20}) ? QStringLiteral("bank/list") : QStringLiteral(".");
    return k;
}

QString encryptionIndicator(const PanelState &s)
{
    return s.lines[1].text.mid(10, 3);
}

bool shouldSkipEncrypted(const PanelState &s, const std::array<int, 4> &enc)
{
    // Skipping applies only while ENC is shown and the mode's enc setting is 1: enc[0] for mode
    // 10, enc[1] for 12, enc[2] for 02, enc[3] for 00.
    if (encryptionIndicator(s) != QLatin1String("ENC"))
        return false;
    const QString &m = s.modeCode;
    return (m == QLatin1String("10") && enc[0] == 1) || (m == QLatin1String("12") && enc[1] == 1) ||
           (m == QLatin1String("02") && enc[2] == 1) || (m == QLatin1String("00") && enc[3] == 1);
}

} // namespace korvel
