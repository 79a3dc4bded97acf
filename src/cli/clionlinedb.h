#pragma once
// korvel-cli rr-import: builds one bank from the online frequency database without a window.
//
//   korvel-cli rr-import --endpoint URL --user NAME (--system SID | --county CTID | --agency AID)
//                        --bank N [--yes] IN.mem OUT.mem
//
// The password comes from the environment variable KORVEL_RR_PASSWORD, else from the system
// keychain (the entry the import browser's "Remember password" stores); never from the
// command line. Everything of the system, county or agency is taken, as after "Select All"
// in the browser; the tag options are the browser's saved ones. When bank N (1..10) already
// holds data, --yes answers the question to go on (without it the import is declined).
// Exit status 0 on success, 1 when the service, the import or a file failed, 2 for a usage
// error; messages go to standard error.

#include <QStringList>

#include <cstdio>

namespace korvel {

class Session;

int cliRrImport(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);

} // namespace korvel
