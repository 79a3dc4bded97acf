#pragma once
// korvel-cli diff A.mem B.mem: one line per differing channel field,
// "BANK<TAB>CHANNEL<TAB>FIELD<TAB>A_VALUE<TAB>B_VALUE", then the bank-level differences with
// CHANNEL "-". Exit 0 equal, 1 different, 2 usage or file error.

#include <QStringList>
#include <cstdio>

namespace korvel {

class Session;

int cliDiff(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);

} // namespace korvel
