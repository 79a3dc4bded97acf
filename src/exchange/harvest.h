#pragma once
// Frequency harvest of the Advanced Data Import: everything that looks like a frequency in a
// text file, a saved web page or the clipboard, each value once, in order of appearance.
// Text is cut into tokens at ";", ">", "-", ",", TAB, blank, CR and LF; a token whose first
// point has digits on both sides loses as many characters from its front as it has
// non-digits before the point, and as many from its end as it has non-digits after it, and
// is cut to 15 characters. The rest must be one decimal number above 0 (so dates and
// addresses with more points give nothing) not already listed.

#include <QString>
#include <QStringList>

namespace korvel {

constexpr int HarvestLimit = 1000;        // adding stops once more values than this are held
constexpr int ClipboardHarvestChars = 58000;

class FrequencyHarvest
{
public:
    // Harvests one text (a line of a file, or the whole clipboard text). Nothing happens when
    // more than HarvestLimit values are held already.
    void harvestText(const QString &text);
    // Reads the file line by line (Latin-1) while at most HarvestLimit values are held;
    // false when it cannot be read.
    bool harvestFile(const QString &path);
    // The clipboard text cut to its first ClipboardHarvestChars characters.
    void harvestClipboardText(const QString &text);

    const QStringList &values() const { return m_values; }
    void clear() { m_values.clear(); }

    // The value a candidate token gives, or an empty text when it gives none.
    static QString valueOfToken(const QString &token);

private:
    QStringList m_values;
};

// Convenience: the values harvested from the file, as the dialog lists them.
QStringList harvestFile(const QString &path, bool *ok = nullptr);

} // namespace korvel
