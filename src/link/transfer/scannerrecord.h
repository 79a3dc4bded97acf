#pragma once
// What the scanner holds, as far as the program knows it: after every transfer the channels
// (and, when the transfer covered them, the bank values, trunk, ID and search data) that went
// through are written to a MEM file per model in the program folder, with the time of the
// transfer and the port in a small side file:
//
//   <program folder>/scanners/BC796D.mem   the memory image of the scanner
//   <program folder>/scanners/BC796D.ini   [record] time=2026-12-13T07:50:00 port=/dev/ttyUSB0
//                                          known=channels,bankTags,priorityChannels,...
//
// "known" names the parts of the image a transfer has confirmed; the rest of the file is a
// placeholder. A record is started only by a transfer of all channels of all banks that went
// through; a record that exists is updated by every later transfer, for what went through:
// a stopped or failed transfer updates only the channels the report lists as done.

#include "changedset.h"
#include "transferjob.h"

#include "core/memoryimage.h"
#include "core/values.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace korvel {

class ScannerRecord
{
public:
    ScannerRecord();

    std::unique_ptr<MemoryImage> image;
    QDateTime time;
    QString port;
    RecordKnowledge known;

    // The built-in demo scanner ("demo:<model>") keeps a record of its own ("demo-BC796D"),
    // so what the demo holds never passes for the user's scanner of the same model.
    static QString key(Model model, const QString &port = QString());
    static QString memPath(const QString &programFolder, Model model, const QString &port = QString());
    static QString infoPath(const QString &programFolder, Model model, const QString &port = QString());
    static bool exists(const QString &programFolder, Model model, const QString &port = QString());

    // False when there is no record of the model (or it cannot be read).
    bool load(const QString &programFolder, Model model, const QString &port = QString());
    // Both files are replaced only when completely written.
    bool save(const QString &programFolder, Model model, QString *error = nullptr, const QString &port = QString()) const;
};

// The channels (absolute numbers) a transfer request covers, in the order they are sent.
std::vector<int> requestChannels(const TransferRequest &request);

// Brings the record of the model the transfer talked to up to date. Returns true when the
// record was written. Refused transfers and those that found no scanner change nothing.
bool recordTransfer(const QString &programFolder, const QString &port, TransferMode mode,
                    const TransferRequest &request, Outcome outcome, const TransferData &data,
                    const QDateTime &when = QDateTime::currentDateTime());

} // namespace korvel
