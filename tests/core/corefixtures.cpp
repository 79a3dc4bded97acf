/*
 * Builds the shared test data and wraps file access for the core tests. filledImage gives every
 * table a value that spells out its own bank, channel or index, so data read back into the wrong
 * slot shows up in a comparison. FileSizeLimit lowers the process's file-size limit while it lives
 * and puts the old limits back when it is destroyed. The byte and line helpers return empty data
 * when a file cannot be opened, so a missing file looks the same as an empty one.
 */
#include "corefixtures.h"

#include <QFile>

#include <csignal>
#include <sys/resource.h>

namespace korvel::test {

// The frequency joins 150 plus the bank with 125 times the channel, each padded to four digits.
// Bank 3, channel 8 gives "0153.1000". From channel 80 upward the product has five digits, so bank
// 0, channel 100 gives "0150.12500". Every other field is a small number taken from the channel or
// bank, so neighbouring channels differ.
MemoryImage filledImage()
{
    MemoryImage m;
    // The loop runs up to and including DummyBank, so the dummy bank holds data too.
    for (int b = 0; b <= DummyBank; ++b)
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            m.at(b, c, Frequency) = QStringLiteral("%1.%2")
                                        .arg(150 + b, 4, 10, QLatin1Char('0'))
                                        .arg(c * 125, 4, 10, QLatin1Char('0'));
            m.at(b, c, Tag) = QStringLiteral("Tag %1, ch %2").arg(b).arg(c);
            m.at(b, c, Trunk) = QString::number(c % 2);
            m.at(b, c, Record) = QString::number((c / 2) % 2);
            m.at(b, c, DelayTime) = QString::number(c % 8);
            m.at(b, c, AuxFlag) = QString::number(b % 2);
            m.at(b, c, Beep) = QString::number((c + 1) % 2);
            m.at(b, c, PlDpl) = QString::number(c % 292);
            m.at(b, c, Lockout) = QString::number((c / 3) % 2);
            m.at(b, c, Attenuator) = QString::number((c / 5) % 2);
            m.at(b, c, Mode) = QString::number(c % 4);
            m.at(b, c, Step) = QString::number(c % 10);
            // comments is indexed channel first and bank second, the reverse of at(bank, channel,
            // field).
            m.comments[c][b] = QStringLiteral("Comment b%1 c%2").arg(b).arg(c);
        }
    for (int n = 0; n < 12; ++n)
        m.bankTags[n] = QStringLiteral(" Tag, number %1").arg(n);
    for (int n = 0; n < 10; ++n)
        for (int f = 1; f <= 5; ++f)
            m.channels[f][n][SearchRangeBank] = QStringLiteral("sr%1-%2").arg(n).arg(f);
    for (int b = 0; b < 10; ++b) {
        for (int e = 0; e < 100; ++e)
            for (int k = 0; k < 5; ++k)
                m.idEntries[b][e][k] = QStringLiteral("id%1.%2.%3").arg(b).arg(e).arg(k);
        for (int l = 0; l < 10; ++l)
            m.idListTags[b][l] = QStringLiteral("List, %1/%2").arg(b).arg(l);
        for (int k = 0; k < 10; ++k)
            m.trunkSystemSettings[b][k] = QStringLiteral("ts%1.%2").arg(b).arg(k);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 8; ++k)
                m.trunkBankSettings[b][r][k] = QStringLiteral("tb%1.%2.%3").arg(b).arg(r).arg(k);
        for (int k = 0; k < 10; ++k)
            m.searchData[b][k] = QStringLiteral("sd%1.%2").arg(b).arg(k);
        m.trunkType[b] = QString::number((b + 1) % 8);
        m.scanBankActive[b] = b % 2;
        m.searchBankActive[b] = (b + 1) % 2;
        // Bank 2 gets 2*100+7+2 = 209. Each bank gets a different value above its own hundred.
        m.priorityChannels[b] = b * 100 + 7 + b;
    }
    for (int k = 0; k < 16; ++k)
        m.fipsCodes[k] = QStringLiteral("%1").arg(6000 + k);
    return m;
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    // The signal stays ignored after the object is gone.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    m_oldSoft = (long long)old.rlim_cur;
    m_oldHard = (long long)old.rlim_max;
    // Only the soft limit is lowered and the hard limit keeps its value, so the destructor can
    // raise the soft limit back to what it was.
    rlimit lim{rlim_t(bytes), old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit lim{rlim_t(m_oldSoft), rlim_t(m_oldHard)};
    setrlimit(RLIMIT_FSIZE, &lim);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QStringList fileLines(const QString &path)
{
    // A final CR LF leaves one empty element after the split, and only that one is dropped:
    // "a\r\nb\r\n" gives {"a", "b"}, while "a\r\n\r\n" gives {"a", ""}.
    QStringList l = QString::fromLatin1(fileBytes(path)).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace korvel::test
