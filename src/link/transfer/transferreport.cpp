/*
 * Collects counts per kind in first-use order, the failures with their reasons, the channels done
 * and failed, the notes and the interruption reason, then turns them into the summary and failure
 * lines. begin must come first for each operation, since it wipes everything, the subject and the
 * verify count included.
 */
#include "transferreport.h"

#include <algorithm>

namespace korvel {

void TransferReport::begin(Operation operation)
{
    *this = TransferReport();
    m_operation = operation;
    m_started = true;
}

QString TransferReport::verifiedText() const
{
    // No verify (-1), an interrupted transfer, or any failure whose reason starts with "verify:"
    // gives an empty text.
    if (m_verified < 0 || interrupted())
        return QString();
    for (const Failure &f : m_failures)
        if (f.reason.startsWith(QLatin1String("verify:")))
            return QString();
    return QStringLiteral("Verified: %1 channels match").arg(m_verified);
}

TransferReport::Count &TransferReport::count(const QString &kind)
{
    for (Count &c : m_counts)
        if (c.kind == kind)
            return c;
    // A kind met for the first time is appended, so the summary lists kinds in the order they were
    // first counted.
    m_counts.push_back({kind, 0, 0});
    return m_counts.back();
}

const TransferReport::Count *TransferReport::find(const QString &kind) const
{
    for (const Count &c : m_counts)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

void TransferReport::addDone(const QString &kind, int n)
{
    count(kind).done += n;
}

void TransferReport::addFailure(const QString &kind, int channel, const QString &reason)
{
    // A channel counts once however many of its fields failed.
    m_failures.push_back({kind, channelItem(channel), reason});
    // Every call keeps a failure line, but the failed count rises only on that channel's first
    // failure under any kind.
    if (!channelFailed(channel)) {
        m_failedChannels.push_back(channel);
        ++count(kind).failed;
    }
}

void TransferReport::addFailure(const QString &kind, const QString &item, const QString &reason)
{
    ++count(kind).failed;
    m_failures.push_back({kind, item, reason});
}

void TransferReport::addDoneChannel(int channel)
{
    addDone(Channels);
    m_doneChannels.push_back(channel);
}

bool TransferReport::channelDone(int channel) const
{
    return !channelFailed(channel) &&
           std::find(m_doneChannels.begin(), m_doneChannels.end(), channel) != m_doneChannels.end();
}

void TransferReport::setInterrupted(const QString &reason)
{
    // Only the first reason is kept; an empty reason becomes "stopped".
    if (m_interrupted.isEmpty())
        m_interrupted = reason.isEmpty() ? QStringLiteral("stopped") : reason;
}

int TransferReport::done(const QString &kind) const
{
    const Count *c = find(kind);
    return c ? c->done : 0;
}

int TransferReport::failed(const QString &kind) const
{
    const Count *c = find(kind);
    return c ? c->failed : 0;
}

bool TransferReport::channelFailed(int channel) const
{
    return std::find(m_failedChannels.begin(), m_failedChannels.end(), channel) != m_failedChannels.end();
}

QString TransferReport::summary() const
{
    static const char *names[] = {"Read", "Send", "Delete Bank"};
    QStringList parts;
    int failedTotal = 0;
    for (const Count &c : m_counts) {
        // A kind that has failures but nothing done is left out of the list and shows only in the
        // failed total; a kind with neither still shows as "0 kind".
        if (c.done > 0 || c.failed == 0)
            parts << QStringLiteral("%1 %2").arg(c.done).arg(c.kind);
        failedTotal += c.failed;
    }
    // The array is indexed by the Operation value, so its names follow the enum's order.
    QString s = QString::fromLatin1(names[m_operation]);
    if (!m_subject.isEmpty())
        s += QLatin1Char(' ') + m_subject;
    s += QStringLiteral(": ");
    s += parts.isEmpty() ? QStringLiteral("nothing went through") : parts.join(QStringLiteral(", ")) +
                                                                        QStringLiteral(" went through");
    if (failedTotal > 0)
        s += QStringLiteral("; %1 failed").arg(failedTotal);
    s += QLatin1Char('.');
    if (interrupted())
        s += QStringLiteral(" Not finished: ") + m_interrupted + QLatin1Char('.');
    return s;
}

QStringList TransferReport::failureLines() const
{
    QStringList out;
    for (const Failure &f : m_failures)
        out << f.text();
    return out;
}

QStringList TransferReport::lines() const
{
    return QStringList{summary()} + m_notes + failureLines();
}

} // namespace korvel
