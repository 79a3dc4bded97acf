#pragma once
// "Show Bank Empty Status": which banks hold channels, as the status bar's strip and as the
// message that lists the empty banks.
//
//   const BankEmptyStatus s = bankEmptyStatus(image);
//   statusPanel->setText(s.strip);            // "1-2-3-------------10-D"
//   prompter.message(s.messageLines.join(CrLf));

#include <QString>
#include <QStringList>

namespace korvel {

class MemoryImage;

// Bank-empty strip ("1-2-..." with "10" and "D") and the message lines for the empty banks.
struct BankEmptyStatus
{
    QString strip;
    QStringList messageLines;
};
BankEmptyStatus bankEmptyStatus(const MemoryImage &image);

} // namespace korvel
