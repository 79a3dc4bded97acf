#pragma once
// The settings record (setup.ini), the communication settings (com250.ini), the model flags,
// the registry folder values and the default data per channel.

#include "values.h"

#include <QString>
#include <array>

namespace korvel {

struct Settings
{
    // [setup] keys, named after their keys ("9khz" is khz9).
    int ffont = 1, model = 0, khz9 = 0, smart = 1, round = 1, zero = 0, bandplan = 1;
    int savenames = 1, cleartag = 0, window = 0, toolbar = 1, helpbar = 1;
    int synctagsr = 1, synctagst = 1, remtags = 1, copytags = 0, shiftdir = 0, confirm = 0;
    int delid = 1, textra = 0, loadlast = 0, tabwidth = 0, linkbank = 0;
    int option1 = 0, option2 = 0, option3 = 0, option4 = 0, option5 = 0, option6 = 0;
    int option7 = 0, option8 = 0, option9 = 0, option10 = 0, option11 = 1, option12 = 0;
    int vcstat = 0, align = 0, expert = 0;
    int delay1 = 100, delay2 = 200, delay3 = 400, delay4 = 100;
    int backupdelay = 30, backena = 1;
    int findoptie0 = 0, findoptie1 = 0, findoptie2 = 0;
    int qview = 1, vstart = 0, vpos = 0, infob = 1, vcm = 0;
    int enc1 = 1, enc2 = 1, enc3 = 1, enc4 = 1;
    int remtrunk = 1;
    int val2 = 200; // [cputune]
    // "Fast transfer (send the next command as soon as the reply is in)": kept in the user's
    // store (section "link", key "fastTransfer"), not in setup.ini.
    int fastlink = 0;

    // com250.ini [com]
    int port = 1;
    int baud = 19200;
    int usbc = 0;
    // Any device path ("/dev/ttyUSB0", a pseudo-terminal, "demo:BC785D"); takes precedence
    // over the port number when not empty.
    QString device;

    // Scanner model flags (per-user store "VandrelKorvel", section "model").
    ModelFlags flags;

    // Registry folder values; "unknown" is replaced by the program folder on reading.
    QString opendir, savedir, backdir;

    // Default data per channel (defdata.ini): 11 enabled flags, 11 values.
    std::array<int, 11> defEnabled{1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0};
    std::array<int, 11> defValues{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    Model scannerModel() const { return flags.model(); }
    int family() const { return flags.family(); }
    bool isOn(int flag) const { return flag == 1; }

    // The port name the link opens: device when set, else the serial port of number port.
    QString portName() const;
};

} // namespace korvel
