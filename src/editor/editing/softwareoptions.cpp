/*
 * OptionsForm is the dialog's working copy of the setup options. load fills it from Settings.
 * Check boxes come through optionOfCheck, whose member-pointer table ties box n to one int member,
 * where 1 means ticked. The other fields are range-checked and fall back to defaults when out of
 * range. store writes the form back after applying two rules: box 12 unticks box 0, and band plan
 * 0 unticks box 3. setCheck keeps boxes 0 and 12 exclusive while the dialog is edited, and store
 * enforces the same rule again for forms that were set directly.
 */
#include "softwareoptions.h"

#include "core/settings.h"

#include <algorithm>

namespace korvel {

void OptionsForm::setCheck(int n, bool on)
{
    // Box numbers outside 0..CheckCount-1 are ignored.
    if (n < 0 || n >= CheckCount)
        return;
    checks[n] = on;
    // Only ticking clears the partner box; unticking either one leaves the other alone.
    if (on && n == 0)
        checks[12] = false;
    if (on && n == 12)
        checks[0] = false;
}

namespace SoftwareOptions {

int Settings::*optionOfCheck(int n)
{
    // The order of this table defines the box numbering. It has exactly CheckCount entries, so
    // every n in range maps to a member.
    static int Settings::*const table[OptionsForm::CheckCount] = {
        &Settings::khz9,     &Settings::smart,     &Settings::zero,      &Settings::round,
        &Settings::savenames, &Settings::cleartag, &Settings::window,    &Settings::synctagsr,
        &Settings::synctagst, &Settings::remtags,  &Settings::shiftdir,  &Settings::option3,
        &Settings::option2,  &Settings::delid,     &Settings::textra,    &Settings::loadlast,
        &Settings::tabwidth, &Settings::option9,   &Settings::qview,     &Settings::vstart,
        &Settings::vpos,     &Settings::linkbank,  &Settings::infob,     &Settings::vcm,
        &Settings::enc1,     &Settings::enc2,      &Settings::enc3,      &Settings::enc4,
        &Settings::option11, &Settings::option12,  &Settings::vcstat,    &Settings::ffont,
    };
    if (n < 0 || n >= OptionsForm::CheckCount)
        return nullptr;
    return table[n];
}

OptionsForm load(const Settings &settings)
{
    OptionsForm f;
    for (int n = 0; n < OptionsForm::CheckCount; ++n)
        f.checks[n] = settings.*optionOfCheck(n) == 1;
    // The band plan is clamped into 0..5, while the other fields below fall back to a default when
    // out of range.
    f.bandplan = std::clamp(settings.bandplan, 0, 5);
    f.model = 0; // the hidden list has the single entry "Unknown"
    f.align = settings.align >= 0 && settings.align <= 2 ? settings.align : 0;
    // A backup delay outside 1..99 becomes 1.
    f.backupDelay = settings.backupdelay >= 1 && settings.backupdelay <= 99 ? settings.backupdelay : 1;
    f.backupEnabled = settings.backena == 1;
    f.fastTransfer = settings.fastlink == 1;
    f.openDir = settings.opendir;
    f.backupDir = settings.backdir;
    return f;
}

void store(const OptionsForm &form, Settings &settings)
{
    // Working on a copy keeps the caller's form unchanged while the two rules are applied.
    OptionsForm f = form;
    if (f.checks[12])
        f.checks[0] = false;
    // Band plan 0 forces box 3 off.
    if (f.bandplan == 0)
        f.checks[3] = false;
    for (int n = 0; n < OptionsForm::CheckCount; ++n)
        settings.*optionOfCheck(n) = f.checks[n] ? 1 : 0;
    settings.bandplan = f.bandplan;
    settings.model = f.model;
    settings.align = f.align;
    settings.backupdelay = f.backupDelay;
    settings.backena = f.backupEnabled ? 1 : 0;
    settings.fastlink = f.fastTransfer ? 1 : 0;
    settings.opendir = f.openDir;
    settings.backdir = f.backupDir;
}

} // namespace SoftwareOptions

} // namespace korvel
