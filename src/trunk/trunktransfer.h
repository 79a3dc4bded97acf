#pragma once
// The trunk phases of the transfer dialog: the trunk bank settings (menu walks, control
// channel, fleet map, user band plans) and the talk-group ID lists with their tags. Both run
// as DataPhases of a TransferJob over the job's transport and work on the job's copy of the
// memory image, so a stopped phase hands back everything read until then.
//
// Every wait looks at STOP; a stop ends the phase at once (the job then ends as Stopped).
//
// Family 0 delay: the memory image holds the BC250D family's trunk delay as the index of that
// family's delay list, "0" none and "1" the 2-second delay, for every trunk type. Reading
// stores "1" for on, the editor shows "1" as "2", and sending takes any stored value from
// "1" to "7" (older files hold "2") as on.

#include "link/transfer/transferjob.h"

namespace korvel {

class TrunkSettingsPhase : public DataPhase
{
public:
    Kind kind() const override { return TrunkBankSettings; }
    bool read(TransferJob &job) override;
    bool send(TransferJob &job) override;
};

class TrunkIdPhase : public DataPhase
{
public:
    Kind kind() const override { return TrunkIds; }
    bool read(TransferJob &job) override;
    bool send(TransferJob &job) override;
};

// The bank digit of the scanner's menus: banks 1..9 as "1".."9", bank 10 as "0".
QString menuBankDigit(int bank);

} // namespace korvel
