#pragma once
// The options behind the "Software Setup:" dialog: check box n (0..31) belongs to one option
// of the settings record. The form is filled from the record on opening and written back
// on "Ok".

#include "core/settings.h"

#include <QString>
#include <array>

namespace korvel {


struct OptionsForm
{
    static constexpr int CheckCount = 32;
    std::array<bool, CheckCount> checks{};
    int bandplan = 0;       // list positions
    int model = 0;
    int align = 0;
    int backupDelay = 1;    // 1..99
    bool backupEnabled = false;
    bool fastTransfer = false; // the reply-paced link
    QString openDir;
    QString backupDir;

    // Ticks or unticks box n; ticking 0 ("Advanced Frequency Upload") unticks 12
    // ("Automatic Advanced Frequency Upload") and the other way round.
    void setCheck(int n, bool on);
};

namespace SoftwareOptions {

// The option of check box n, or nullptr outside 0..31.
int Settings::*optionOfCheck(int n);
OptionsForm load(const Settings &settings);
// "Ok": the form into the record (band plan "None" turns rounding off, box 12 wins over 0).
void store(const OptionsForm &form, Settings &settings);

} // namespace SoftwareOptions

} // namespace korvel
