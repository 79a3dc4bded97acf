/*
 * Runs the fixed command sequences of the bank tag and priority dialogs over a ScannerLine. Each
 * sequence stops at the first sendWait that fails, skipping the rest of its commands and the
 * closing flush. readPriorities flushes before each query, so readInput holds only the answer for
 * that bank.
 */
#include "banklink.h"

#include "link/protocol/scannercommands.h"

#include "core/settings.h"

#include <algorithm>

namespace korvel::banklink {

double communicationDelay(const Settings &settings)
{
    // A delay1 below 25 ms is raised to 25: 10 gives 0.025 s and 40 gives 0.04 s.
    return std::max(25, settings.delay1) / 1000.0;
}

void bankTagsOpening(ScannerLine &line, double delay)
{
    line.flush();
    for (const QString &c : {QStringLiteral("KEY01"), QStringLiteral("KEY01"), QStringLiteral("IDF"),
                             QStringLiteral("CDF"), QStringLiteral("QUF")})
        if (!line.sendWait(c, delay))
            return;
    line.flush();
}

void updateBankTags(ScannerLine &line, const std::array<QString, 10> &tags, double delay)
{
    for (int b = 0; b < 10; ++b)
        if (!line.sendWait(cmd::bankNameCommand(b, tags[b]), delay))
            return;
    line.flush();
}

void priorityOpening(ScannerLine &line, int family)
{
    line.flush();
    for (const QString &c : {cmd::leaveMenuKey(family), QStringLiteral("KEY07"), QStringLiteral("IDF"),
                             QStringLiteral("CDF"), QStringLiteral("QUF")})
        if (!line.sendWait(c, 0.1))
            return;
    line.flush();
}

std::optional<QString> priorityFromReply(const QByteArray &reply, int bank)
{
    if (!reply.startsWith(cmd::priorityQuery(bank).toLatin1()))
        return std::nullopt;
    // The digits stay text, leading zeros included: "PC A005" followed by CR gives "005", which
    // sendPriorities later appends unchanged.
    QString digits = QString::fromLatin1(reply.mid(4, 3));
    digits.remove(u'\r');
    return digits;
}

void readPriorities(ScannerLine &line, std::array<QString, 10> &boxes)
{
    for (int b = 0; b < 10; ++b) {
        line.flush();
        if (!line.sendWait(cmd::priorityQuery(b), 0.1))
            return;
        if (const std::optional<QString> v = priorityFromReply(line.readInput(), b))
            boxes[b] = *v;
    }
}

void sendPriorities(ScannerLine &line, const std::array<QString, 10> &boxes)
{
    for (int b = 0; b < 10; ++b)
        if (!line.sendWait(cmd::priorityQuery(b) + boxes[b], 0.2))
            return;
    line.flush();
}

} // namespace korvel::banklink
