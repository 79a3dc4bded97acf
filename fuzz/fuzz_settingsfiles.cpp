// The program-folder files read at start-up: the first byte chooses the file, the rest is its
// content. Every reader must cope with anything, and the values it takes must lie in their
// ranges where the program relies on that.

#include "fuzzsupport.h"

#include "core/folderfiles.h"
#include "core/memoryimage.h"
#include "core/session.h"
#include "core/settingsfiles.h"
#include "core/startup.h"

#include <QDir>

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *names[] = {"setup.ini",  "com250.ini",  "names.dat",   "TTYPE.dat",
                                  "defdata.ini", "bandplan.dat", "lastfile.ini", "window.dat",
                                  "tabw250.ini", "tabw785.ini"};
    constexpr int count = int(sizeof names / sizeof *names);
    if (size == 0)
        return 0;
    const int which = data[0] % count;
    // Each file lives alone in the folder, so every reader sees only its own file.
    QDir folder(fuzz::scratch().path());
    for (const char *n : names)
        folder.remove(QString::fromLatin1(n));
    fuzz::writeInput(QString::fromLatin1(names[which]), data + 1, size - 1);

    Session session;
    session.paths.home = fuzz::scratch().path();
    session.paths.userConfig = fuzz::scratch().path();
    Settings &s = session.settings;
    switch (which) {
    case 0:
        readSetupFile(s, session.paths);
        break;
    case 1:
        readComFile(s, session.paths);
        comPortValid(s);
        badComPortMessage(s);
        break;
    case 2:
        readNamesDat(session.image, session.paths);
        break;
    case 3:
        readTrunkTypes(session.image, session.paths);
        break;
    case 4:
        readDefData(s, session.paths);
        break;
    case 5:
        readBandplanDat(session.image, session.paths);
        break;
    case 6:
        readLastFile(session.paths);
        break;
    case 7:
        readWindowPlacement(session);
        break;
    case 8:
    case 9:
        s.flags.bc785d = which == 9 ? 1 : 0;
        readColumnWidths(session);
        break;
    }
    return 0;
}
