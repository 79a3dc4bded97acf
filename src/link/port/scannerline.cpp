/*
 * Picks delay1 from 19200 baud, delay2 from 9600, else delay3.
 */
#include "scannerline.h"

namespace korvel {

int speedDelayMs(int baud, int delay1, int delay2, int delay3)
{
    return baud >= 19200 ? delay1 : (baud >= 9600 ? delay2 : delay3);
}

} // namespace korvel
