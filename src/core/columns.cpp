/*
 * Maps stored channel fields to memory-table columns for a model family, and converts between
 * stored codes and cell texts. tableColumns fixes the column order, displayText and
 * codeFromDisplay route the on/off fields to one pair of converters and the other fields to
 * per-field ones, and channelDisplayTexts runs each column of one channel through displayText.
 */
#include "columns.h"

#include "values.h"

namespace korvel {

QList<Field> tableColumns(int family)
{
    // Any family other than 1, not only 0, gets the layout without Record.
    if (family == 1)
        return {Frequency, Tag, Trunk, DelayTime, Record, Beep, PlDpl, Lockout, Attenuator, Mode, Step};
    return {Frequency, Tag, Trunk, DelayTime, Beep, PlDpl, Lockout, Attenuator, Mode, Step};
}

QString columnTitle(Field field)
{
    switch (field) {
    case Frequency:
        return QStringLiteral("Freq. (MHz)");
    case Tag:
        return QStringLiteral("Tag");
    case Trunk:
        return QStringLiteral("Trunk");
    case Record:
        return QStringLiteral("Record");
    case DelayTime:
        return QStringLiteral("Delay Time");
    case Beep:
        return QStringLiteral("Beep Alert");
    case PlDpl:
        return QStringLiteral("PL/DPL");
    case Lockout:
        return QStringLiteral("Lock Out");
    case Attenuator:
        return QStringLiteral("Attenuator");
    case Mode:
        return QStringLiteral("Mode");
    case Step:
        return QStringLiteral("Step");
    // These fields have no column, so they fall through to an empty title.
    case LineNumber:
    case AuxFlag:
        break;
    }
    return QString();
}

// AuxFlag counts as on/off here although no column shows it, so both conversions still treat it as
// Off/On.
static bool isOnOffField(Field field)
{
    return field == Trunk || field == Record || field == AuxFlag || field == Beep || field == Lockout ||
           field == Attenuator;
}

QString displayText(Field field, const QString &code, int family)
{
    if (isOnOffField(field))
        return onOffText(code);
    switch (field) {
    case DelayTime:
        return delayText(code, family);
    case PlDpl:
        return plDplText(code);
    case Mode:
        return modeText(code);
    case Step:
        return stepText(code);
    default:
        return code;
    }
}

QString codeFromDisplay(Field field, const QString &text, int family)
{
    if (isOnOffField(field))
        return onOffCode(text);
    switch (field) {
    case DelayTime:
        return delayCode(text, family);
    case PlDpl:
        // The typed text is normalised first, so a differently written PL/DPL value can still
        // match a code.
        return plDplCode(normalisePlDplCode(text));
    case Mode:
        return modeCode(text);
    case Step:
        return stepCode(text);
    default:
        return text;
    }
}

QStringList channelDisplayTexts(const MemoryImage &image, int bank, int channel, int family)
{
    const QList<Field> columns = tableColumns(family);
    QStringList texts;
    texts.reserve(columns.size());
    // A blank channel still yields one empty text per column, so the list length always equals the
    // column count.
    const bool blank = image.isEmptyChannel(bank, channel);
    for (Field f : columns)
        texts << (blank ? QString() : displayText(f, image.at(bank, channel, f), family));
    return texts;
}

} // namespace korvel
