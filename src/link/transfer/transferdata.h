#pragma once
// What a transfer job reads and may change: a copy of the memory image and the settings, what
// the opening learned of the scanner, and the report of the last read, send or delete. The
// job works on it on the job's thread; the dialog hands it back when the job has ended.
//
//   TransferData data;
//   data.image = session.image;
//   data.settings = session.settings;
//   TransferJob job(transport, data, ui, session.paths.home);   // job.read(...) fills data

#include "transferreport.h"

#include "core/memoryimage.h"
#include "core/settings.h"

#include <QString>
#include <array>

namespace korvel {

// What the opening read from the scanner.
struct ScannerInfo
{
    std::array<QString, 10> names;
    std::array<QString, 10> trunkType;
    bool namesReadOk = false;
};

// Everything a job reads and may change.
struct TransferData
{
    MemoryImage image;
    Settings settings;
    ScannerInfo scanner;
    bool lastReadSingleBank = false; // the last read covered one bank
    TransferReport report;           // what the last read, send or delete did
};

} // namespace korvel
