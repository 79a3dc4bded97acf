#pragma once
// korvel-cli subcommands that talk to a scanner ("read", "send"). The dispatcher in
// climain.cpp hands them the arguments after the subcommand name.

#include <QStringList>

namespace korvel {

class Session;

// Each returns the process exit status; messages go to standard error.
int cliRead(Session &session, const QStringList &args);
int cliSend(Session &session, const QStringList &args);

} // namespace korvel
