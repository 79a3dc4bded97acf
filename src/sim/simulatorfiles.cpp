/*
 * Both functions build a MemoryImage on the heap. Loading reads the file into it and hands it to
 * the simulator; dumping fills it from the simulator and writes it. Failures are reported through
 * the optional error string.
 */
#include "simulatorfiles.h"

#include "scannersimulator.h"

#include "core/memfile.h"
#include "core/memoryimage.h"
#include "core/settings.h"

#include <memory>

namespace korvel {

bool loadSimulatorMemory(ScannerSimulator &simulator, const QString &path, QString *error)
{
    // The image is large; keep it off the stack.
    auto image = std::make_unique<MemoryImage>();
    const MemReadResult r = readMemFile(*image, path);
    if (r.status != MemReadResult::Ok) {
        if (error)
            *error = r.message.isEmpty() ? QStringLiteral("Cannot read %1").arg(path) : r.message;
        return false;
    }
    simulator.fromImage(*image);
    return true;
}

bool dumpSimulatorMemory(const ScannerSimulator &simulator, const QString &path, QString *error)
{
    auto image = std::make_unique<MemoryImage>();
    // Channels are cleared first, so any channel the simulator does not write stays empty in the
    // file.
    image->clearAllChannels();
    simulator.toImage(*image);
    Settings settings; // savenames = 1: the bank names go into the file
    const MemWriteResult r = writeMemFile(*image, settings, path);
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace korvel
