/*
 * Reports which banks hold data by testing every channel of each bank 0..DummyBank with
 * isEmptyChannel. A bank with data writes its label into a 22-dash strip. An empty bank instead
 * adds a line to the message, after the heading and a blank line.
 */
#include "bankemptystatus.h"

#include "core/memoryimage.h"

namespace korvel {

BankEmptyStatus bankEmptyStatus(const MemoryImage &image)
{
    auto bankHasData = [&image](int bank) {
        for (int c = 1; c <= ChannelsPerBank; ++c)
            if (!image.isEmptyChannel(bank, c))
                return true;
        return false;
    };
    BankEmptyStatus s;
    s.strip = QStringLiteral("----------------------");
    s.messageLines << QStringLiteral("Bank Empty Status:") << QString();
    for (int b = 0; b <= DummyBank; ++b) {
        const bool data = bankHasData(b);
        if (b <= 8) {
            // Bank b = 1 (shown as "2") writes '2' at index 2, so labels sit on even positions
            // 0..16.
            if (data)
                s.strip[2 * b] = QLatin1Char('1' + b);
            else
                s.messageLines << QStringLiteral("Bank %1: Empty").arg(b + 1);
        } else if (b == 9) {
            if (data)
                s.strip.replace(18, 2, QStringLiteral("10"));
            else
                s.messageLines << QStringLiteral("Bank 10: Empty");
        } else {
            if (data)
                s.strip[21] = QLatin1Char('D');
            else
                s.messageLines << QStringLiteral("Bank Dummy: Empty");
        }
    }
    return s;
}

} // namespace korvel
