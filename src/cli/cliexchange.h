#pragma once
// korvel-cli doors to the import and export tools:
//
//   korvel-cli export IN.mem OUT.csv (--bank N | --all | --search | --ids N | --ids-all)
//   korvel-cli harvest FILE
//   korvel-cli import (--mem FILE | --ids FILE | --icf FILE) (--all | --from SRC --to DEST)
//                     [--yes] IN.mem OUT.mem
//
// export writes exactly the lines the "Export CSV data" dialog writes for the choice (banks
// count from 1). harvest prints the values the Advanced Data Import lists under "Frequency
// data found:", one per line. import copies banks as the import dialogs do: SRC is a bank
// number 1..10 (A..H for an ICF file), DEST 1..10 or D (the dummy bank; not for --ids);
// --all copies every source bank onto the bank of the same number without asking. A
// non-empty destination is overridden only with --yes; otherwise the dialog's question is
// printed and nothing is written. Exit status 0 on success, 1 for a refused or unreadable
// file or a declined override (OUT untouched), 2 for a usage error.

#include <QStringList>

#include <cstdio>

namespace korvel {

class Session;

int cliExport(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);
int cliHarvest(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);
int cliImport(Session &session, const QStringList &args, std::FILE *out, std::FILE *err);

} // namespace korvel
