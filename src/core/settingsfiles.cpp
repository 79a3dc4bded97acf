/*
 * Reads and writes setup.ini and com250.ini against the Settings record. One table, Keys, ties
 * each [setup] key name to a Settings member, its default text and the way it is written.
 * ReadOrder gives the order of reading, while writing follows Keys. readSetup reads every key,
 * applying per-key overrides, then forces retired options off and bounds the timing values.
 * readComFile must come after it, because USB mode replaces delays that readSetup sets.
 */
#include "settingsfiles.h"

#include "profile.h"
#include "session.h"
#include "settings.h"
#include "textfile.h"
#include "values.h"

namespace korvel {

namespace {

// Flag writes 1 only for the value 1 and 0 otherwise. Number writes the value as is. WrittenIf012
// leaves the line out unless the value is 0, 1 or 2. Bandplan writes negatives as 0. ReadOnly is
// read but never written.
enum class Kind { Flag, Number, WrittenIf012, Bandplan, ReadOnly };

struct SetupKey
{
    const char *name;
    // The int member of Settings that the key reads into and writes from, applied as s.*member.
    int Settings::*member;
    // The text handed to the profile lookup when the key is missing; it is then parsed like a file
    // value.
    const char *defaultText;
    Kind kind;
};

// In the order of the written file.
const SetupKey Keys[] = {
    {"ffont", &Settings::ffont, "1", Kind::Flag},
    {"model", &Settings::model, "0", Kind::WrittenIf012},
    {"9khz", &Settings::khz9, "0", Kind::Flag},
    {"smart", &Settings::smart, "1", Kind::Flag},
    {"round", &Settings::round, "1", Kind::Flag},
    {"zero", &Settings::zero, "0", Kind::Flag},
    {"bandplan", &Settings::bandplan, "1", Kind::Bandplan},
    {"savenames", &Settings::savenames, "1", Kind::Flag},
    {"cleartag", &Settings::cleartag, "0", Kind::Flag},
    {"window", &Settings::window, "0", Kind::Flag},
    {"toolbar", &Settings::toolbar, "1", Kind::Flag},
    {"helpbar", &Settings::helpbar, "1", Kind::Flag},
    {"synctagsr", &Settings::synctagsr, "1", Kind::Flag},
    {"synctagst", &Settings::synctagst, "1", Kind::Flag},
    {"remtags", &Settings::remtags, "1", Kind::Flag},
    {"copytags", &Settings::copytags, "0", Kind::Flag},
    {"shiftdir", &Settings::shiftdir, "0", Kind::Flag},
    {"confirm", &Settings::confirm, "0", Kind::Flag},
    {"delid", &Settings::delid, "1", Kind::Flag},
    {"textra", &Settings::textra, "0", Kind::Flag},
    {"loadlast", &Settings::loadlast, "0", Kind::Flag},
    {"tabwidth", &Settings::tabwidth, "0", Kind::Flag},
    {"linkbank", &Settings::linkbank, "0", Kind::Flag},
    {"option1", &Settings::option1, "0", Kind::Flag},
    {"option2", &Settings::option2, "0", Kind::Flag},
    {"option3", &Settings::option3, "0", Kind::Flag},
    {"option4", &Settings::option4, "0", Kind::Flag},
    {"option5", &Settings::option5, "0", Kind::Flag},
    {"option6", &Settings::option6, "0", Kind::Flag},
    {"option7", &Settings::option7, "0", Kind::Flag},
    {"option8", &Settings::option8, "0", Kind::Flag},
    {"option9", &Settings::option9, "0", Kind::Flag},
    {"option10", &Settings::option10, "0", Kind::Flag},
    {"option11", &Settings::option11, "1", Kind::Flag},
    {"option12", &Settings::option12, "0", Kind::Flag},
    {"vcstat", &Settings::vcstat, "0", Kind::Flag},
    {"align", &Settings::align, "0", Kind::WrittenIf012},
    {"expert", &Settings::expert, "0", Kind::Flag},
    {"delay1", &Settings::delay1, "100", Kind::Number},
    {"delay2", &Settings::delay2, "200", Kind::Number},
    {"delay3", &Settings::delay3, "400", Kind::Number},
    {"delay4", &Settings::delay4, "100", Kind::Number},
    {"backupdelay", &Settings::backupdelay, "30", Kind::Number},
    {"backena", &Settings::backena, "1", Kind::Flag},
    {"findoptie0", &Settings::findoptie0, "0", Kind::Flag},
    {"findoptie1", &Settings::findoptie1, "0", Kind::Flag},
    {"findoptie2", &Settings::findoptie2, "0", Kind::Flag},
    {"qview", &Settings::qview, "1", Kind::Flag},
    {"vstart", &Settings::vstart, "0", Kind::Flag},
    {"vpos", &Settings::vpos, "0", Kind::Flag},
    {"infob", &Settings::infob, "1", Kind::Flag},
    {"vcm", &Settings::vcm, "0", Kind::Flag},
    {"enc1", &Settings::enc1, "1", Kind::Flag},
    {"enc2", &Settings::enc2, "1", Kind::Flag},
    {"enc3", &Settings::enc3, "1", Kind::Flag},
    {"enc4", &Settings::enc4, "1", Kind::Flag},
    {"remtrunk", &Settings::remtrunk, "1", Kind::ReadOnly},
};

// The order in which start-up reads the keys (val2 of [cputune] comes last).
const char *const ReadOrder[] = {
    "model",    "9khz",      "smart",       "round",   "synctagsr",  "synctagst",  "align",      "bandplan",
    "zero",     "savenames", "cleartag",    "remtags", "remtrunk",   "window",     "toolbar",    "helpbar",
    "delid",    "copytags",  "shiftdir",    "textra",  "loadlast",   "tabwidth",   "confirm",    "option1",
    "option2",  "option3",   "option4",     "option5", "option6",    "option7",    "option8",    "option9",
    "option10", "option11",  "option12",    "vcstat",  "expert",     "delay1",     "delay2",     "delay3",
    "delay4",   "linkbank",  "backupdelay", "backena", "findoptie0", "findoptie1", "findoptie2", "qview",
    "vstart",   "vpos",      "vcm",         "infob",   "ffont",      "enc1",       "enc2",       "enc3",
    "enc4",
};

// Linear, case-insensitive search of Keys. An unknown name, val2 included, gives nullptr.
const SetupKey *findKey(const QString &name)
{
    for (const SetupKey &k : Keys)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// High is checked before low; in every call here, low is below high.
void clamp(int &v, int low, int high)
{
    if (v > high)
        v = high;
    if (v < low)
        v = low;
}

} // namespace

const QStringList &setupKeys()
{
    // Built once on the first call, in Keys order. It leaves out val2, which lives in [cputune].
    static const QStringList keys = [] {
        QStringList l;
        for (const SetupKey &k : Keys)
            l << QLatin1String(k.name);
        return l;
    }();
    return keys;
}

int *setupField(Settings &settings, const QString &key)
{
    // val2 is not in Keys, so it is matched separately here. The pointer points into the given
    // settings object, so writing through it changes that record. An unknown key gives nullptr.
    if (key.compare(QLatin1String("val2"), Qt::CaseInsensitive) == 0)
        return &settings.val2;
    const SetupKey *k = findKey(key);
    return k ? &(settings.*(k->member)) : nullptr;
}

void readSetup(Settings &s, const Profile &ini, const SetupOverrides &overrides)
{
    auto read = [&](const QString &section, const QString &key, const char *def) {
        // Overrides are looked up by the lowercased key name, so the map needs lowercase keys. An
        // override replaces the file text, and both pass through parseInt.
        const auto o = overrides.constFind(key.toLower());
        return parseInt(o != overrides.cend() ? o.value() : ini.value(section, key, QLatin1String(def)));
    };
    for (const char *name : ReadOrder) {
        // Every ReadOrder name has a row in Keys, so the result is used without a check. A name
        // added to ReadOrder needs its Keys row.
        const SetupKey *k = findKey(QLatin1String(name));
        s.*(k->member) = read(QStringLiteral("setup"), QLatin1String(name), k->defaultText);
    }
    s.val2 = read(QStringLiteral("cputune"), QStringLiteral("val2"), "200");

    // Options the program no longer offers are off whatever the file says.
    s.khz9 = 0;
    s.smart = 0;
    s.option2 = 0;
    s.option7 = 0;
    s.infob = 0;

    // Out-of-range delays are pulled to the nearest bound: a delay1 of 10 reads as 25, and 5000
    // reads as 1000.
    clamp(s.delay1, 25, 1000);
    clamp(s.delay2, 100, 1000);
    clamp(s.delay3, 200, 1000);
    clamp(s.delay4, 50, 1000);
    clamp(s.backupdelay, 1, 99);
    // An out-of-range val2 is reset to its default instead of bounded: 50 and 2000 both give 200.
    if (s.val2 < 100 || s.val2 > 1000)
        s.val2 = 200;
    // Only values above 2 are reset. A negative align is kept, and its WrittenIf012 kind then
    // leaves it out of the written file.
    if (s.align > 2)
        s.align = 0;
}

void readSetupFile(Settings &settings, const AppPaths &paths, const SetupOverrides &overrides)
{
    // A missing or unreadable setup.ini gives an empty profile. Every key then takes its default
    // text before the same forcing and bounds apply.
    readSetup(settings, Profile::load(paths.file(QStringLiteral("setup.ini"))), overrides);
}

QStringList setupFileLines(const Settings &s)
{
    QStringList lines{QStringLiteral("[setup]")};
    // Lines follow Keys order, not ReadOrder. Keys forced to 0 on reading are written as 0.
    for (const SetupKey &k : Keys) {
        const int v = s.*(k.member);
        const QString key = QLatin1String(k.name) + QLatin1Char('=');
        switch (k.kind) {
        case Kind::Flag:
            lines << key + (v == 1 ? QLatin1String("1") : QLatin1String("0"));
            break;
        case Kind::Number:
            lines << key + QString::number(v);
            break;
        case Kind::WrittenIf012:
            if (v >= 0 && v <= 2)
                lines << key + QString::number(v);
            break;
        case Kind::Bandplan:
            lines << key + QString::number(v < 0 ? 0 : v);
            break;
        case Kind::ReadOnly:
            break;
        }
    }
    // val3 is always written as 0; readSetup does not read it.
    lines << QStringLiteral("[cputune]") << QStringLiteral("val2=%1").arg(s.val2) << QStringLiteral("val3=0");
    return lines;
}

bool writeSetupFile(const Settings &settings, const AppPaths &paths)
{
    // Returns only the ok flag of the write result.
    return writeTextLines(paths.file(QStringLiteral("setup.ini")), setupFileLines(settings)).ok;
}

void readComFile(Settings &s, const AppPaths &paths)
{
    const Profile ini = Profile::load(paths.file(QStringLiteral("com250.ini")));
    const QString com = QStringLiteral("com");
    // Each value falls back to its default text when com250.ini or the key is missing.
    s.port = parseInt(ini.value(com, QStringLiteral("port"), QStringLiteral("1")));
    s.baud = parseInt(ini.value(com, QStringLiteral("baud"), QStringLiteral("19200")));
    s.usbc = parseInt(ini.value(com, QStringLiteral("usbc"), QStringLiteral("0")));
    s.device = ini.value(com, QStringLiteral("device"), QString());
    // USB mode replaces delays 1 to 3 after readSetup has read and bounded them, so this must run
    // after readSetupFile. delay4 keeps its setup value.
    if (s.usbc == 1) {
        s.delay1 = 200;
        s.delay2 = 200;
        s.delay3 = 400;
    }
}

QStringList comFileLines(const Settings &s)
{
    QStringList lines{QStringLiteral("[com]"), QStringLiteral("port=%1").arg(s.port),
                      QStringLiteral("baud=%1").arg(s.baud), QStringLiteral("usbc=%1").arg(s.usbc)};
    // The device line is written trimmed, and only when it holds more than spaces. A blank device
    // therefore leaves the port number in charge.
    if (!s.device.trimmed().isEmpty())
        lines << QStringLiteral("device=") + s.device.trimmed();
    return lines;
}

bool writeComFile(const Settings &settings, const AppPaths &paths)
{
    return writeTextLines(paths.file(QStringLiteral("com250.ini")), comFileLines(settings)).ok;
}

bool comPortValid(const Settings &s)
{
    // Port 0 and anything above 19 are wrong; a negative number names no port either.
    return s.port >= 1 && s.port <= 19;
}

// The message quotes the port as read, so a port of 0 gives "...Value is set at: 0. Value must be
// between 1 and 19...".
QString badComPortMessage(const Settings &s)
{
    return QStringLiteral("The comport setting in the communication .ini file is wrong. Value is set at: ") +
           QString::number(s.port) +
           QStringLiteral(". Value must be between 1 and 19. Please run the commmunication setup program.");
}

void applyBaudLimit(Settings &s)
{
    // Speeds above 19200 are kept only when x96 is 1 and ubc33 is 0, so s.flags must already be
    // read for the limit to follow the stored flags. Example: 38400 with ubc33 at 1 becomes 19200.
    if ((s.flags.ubc33 == 1 || s.flags.x96 == 0) && s.baud > 19200)
        s.baud = 19200;
}

QString readSetupValue(const AppPaths &paths, const QString &section, const QString &key,
                       const QString &defaultText)
{
    // Loads the whole file on each call and applies the Profile rules for case, first match and
    // the 254-character cut.
    return readProfileString(paths.file(QStringLiteral("setup.ini")), section, key, defaultText);
}

QString readComValue(const AppPaths &paths, const QString &section, const QString &key,
                     const QString &defaultText)
{
    // The same single-key read, against com250.ini.
    return readProfileString(paths.file(QStringLiteral("com250.ini")), section, key, defaultText);
}

} // namespace korvel
