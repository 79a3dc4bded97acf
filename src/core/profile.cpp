/*
 * Parses profile text into an ordered list of sections, each holding its key/value entries in file
 * order, and answers lookups from that list. load reads the file's bytes and hands them to
 * fromText. value and contains both go through find, so they share its matching rules.
 * readProfileString loads the file again for every single key it reads.
 */
#include "profile.h"

#include "textfile.h"

namespace korvel {

namespace {

constexpr int MaxValueLength = 254;

// Trims, then strips one matching pair of double or single quotes. A value that starts with a
// single quote and ends with a double quote keeps both marks, because the ends differ. The cut to
// MaxValueLength comes after the quotes are removed.
QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(MaxValueLength);
}

} // namespace

Profile Profile::load(const QString &path)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes))
        return Profile();
    return fromText(bytes);
}

Profile Profile::fromText(const QByteArray &latin1Text)
{
    Profile p;
    const QList<QByteArray> lines = latin1Text.split('\n');
    for (QByteArray raw : lines) {
        // Splitting on LF alone still handles CR LF files, because trimmed() drops the CR left at
        // each line's end.
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            // Without a closing bracket the rest of the line is the name, so "[setup" names setup.
            p.m_sections.append({line.mid(1, close < 0 ? -1 : close - 1).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without "=" and pairs that come before the first section header are dropped.
        if (eq < 0 || p.m_sections.isEmpty())
            continue;
        // The split is at the first "=", so "a=b=c" gives key a and value b=c.
        p.m_sections.last().entries.append({line.left(eq).trimmed(), unquote(line.mid(eq + 1))});
    }
    return p;
}

// Names and keys compare without regard to case; inside the section, the first matching key wins.
const Profile::Entry *Profile::find(const QString &section, const QString &key) const
{
    for (const Section &s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry &e : s.entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return &e;
        // Only the first section of that name counts.
        return nullptr;
    }
    return nullptr;
}

QString Profile::value(const QString &section, const QString &key, const QString &defaultText) const
{
    const Entry *e = find(section, key);
    // The default is cut to the same length as stored values, so either path gives at most 254
    // characters.
    return e ? e->value : defaultText.left(MaxValueLength);
}

bool Profile::contains(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

QString readProfileString(const QString &path, const QString &section, const QString &key,
                          const QString &defaultText)
{
    return Profile::load(path).value(section, key, defaultText);
}

} // namespace korvel
