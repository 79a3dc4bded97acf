#pragma once
// Classic profile (ini) files as the program's configuration files use them: section and key
// names match without regard to case, the first matching section and key win, a missing file
// or key gives the caller's default text. Values lose surrounding spaces and one pair of
// surrounding quotes, and are cut to 254 characters (the reader's 255-character buffer).
// Writers lay their files out line by line themselves (textfile.h).

#include <QList>
#include <QMap>
#include <QString>

namespace korvel {

class Profile
{
public:
    Profile() = default;
    // An empty profile when the file cannot be read.
    static Profile load(const QString &path);
    static Profile fromText(const QByteArray &latin1Text);

    QString value(const QString &section, const QString &key, const QString &defaultText) const;
    bool contains(const QString &section, const QString &key) const;

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };
    const Entry *find(const QString &section, const QString &key) const;

    QList<Section> m_sections;
};

// One read, as the program does it for a single key.
QString readProfileString(const QString &path, const QString &section, const QString &key,
                          const QString &defaultText);

} // namespace korvel
