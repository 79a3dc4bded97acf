/*
 * Both transfer commands only report that they are unavailable in this build and return usage
 * status 2.
 */
#include "clitransfer.h"

#include <cstdio>

namespace korvel {

int cliRead(Session &, const QStringList &)
{
    std::fputs("read: not available in this build\n", stderr);
    return 2;
}

int cliSend(Session &, const QStringList &)
{
    std::fputs("send: not available in this build\n", stderr);
    return 2;
}

} // namespace korvel
