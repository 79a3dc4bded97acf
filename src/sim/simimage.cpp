/*
 * Converts the simulator's memory to and from the program's memory image, bank by bank, with
 * channel ch of bank b stored at channels[b * 100 + ch - 1]. Writing turns every field into the
 * image's text or number form. Reading clamps each value into what the model can hold. The model
 * family decides which image flag carries the channel's R flag and how the delay code maps.
 */
#include "simimage.h"

#include "simchannels.h"

#include "core/memoryimage.h"

namespace korvel {

void simMemoryToImage(const SimMemory &memory, Model model, MemoryImage &image)
{
    const int fam = ModelFlags::fromModel(model).family();
    auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (int bank = 0; bank < 10; ++bank) {
        for (int ch = 1; ch <= 100; ++ch) {
            const SimChannel &c = memory.channels[bank * 100 + ch - 1];
            // The line number field is left blank for every channel.
            image.at(bank, ch, LineNumber) = QString();
            // The 100 Hz units are split into MHz and remainder: 1625500 gives "0162.5500", and an
            // empty channel gives "0000.0000".
            image.at(bank, ch, Frequency) = QStringLiteral("%1.%2")
                                                .arg(c.frequency / 10000, 4, 10, QLatin1Char('0'))
                                                .arg(c.frequency % 10000, 4, 10, QLatin1Char('0'));
            image.at(bank, ch, Tag) = QString::fromLatin1(c.tag);
            image.at(bank, ch, Trunk) = bit(c.trunk);
            // What the program's read rules make of the D and R markers.
            image.at(bank, ch, Record) = bit(fam == 1 ? c.rFlag : c.delay != 0);
            // AuxFlag is "1" only on family 0 with the R flag set, so on other families it is
            // always "0".
            image.at(bank, ch, AuxFlag) = bit(fam == 0 && c.rFlag);
            image.at(bank, ch, DelayTime) = QString::number(c.delay);
            image.at(bank, ch, Beep) = bit(c.beep);
            image.at(bank, ch, PlDpl) = QString::number(c.plDpl);
            image.at(bank, ch, Lockout) = bit(c.lockout);
            image.at(bank, ch, Attenuator) = bit(c.attenuator);
            image.at(bank, ch, Mode) = QString::number(c.mode);
            image.at(bank, ch, Step) = QString::number(c.step);
        }
        image.bankTags[bank] = QString::fromLatin1(memory.bankNames[bank]);
        image.trunkType[bank] = QString::number(memory.trunkTypes[bank]);
        image.priorityChannels[bank] = memory.priority[bank];
        image.scanBankActive[bank] = memory.scanBanks[bank] ? 1 : 0;
        image.searchBankActive[bank] = memory.searchBanks[bank] ? 1 : 0;
    }
}

void simMemoryFromImage(const MemoryImage &image, Model model, SimMemory &memory)
{
    const int fam = ModelFlags::fromModel(model).family();
    auto on = [](const QString &v) { return parseInt(v) == 1; };
    for (int bank = 0; bank < 10; ++bank) {
        for (int ch = 1; ch <= 100; ++ch) {
            // When the frequency is out of range, the channel keeps these defaults in every field,
            // so its tag and flags are dropped as well.
            SimChannel c;
            // The frequency goes through the same four-and-four form the program sends.
            const QString f = formatFrequency44(image.at(bank, ch, Frequency));
            // The eight digits around the point are joined: "0162.5500" gives "01625500".
            const QByteArray f8 = (f.left(4) + f.mid(5, 4)).toLatin1();
            const qint64 freq = f8.size() == 8 && simAllDigits(f8) ? f8.toLongLong() : 0;
            if (freq >= SimMinFrequency && freq <= SimMaxFrequency) {
                c.frequency = freq;
                c.tag = image.at(bank, ch, Tag).toLatin1().left(16);
                c.trunk = on(image.at(bank, ch, Trunk));
                // This reverses the write: family 1 reads the R flag from Record, other families
                // read it from AuxFlag.
                c.rFlag = on(image.at(bank, ch, fam == 1 ? Record : AuxFlag));
                const int d = parseInt(image.at(bank, ch, DelayTime));
                // Codes outside 0..7 become 0, and on family 0 any nonzero code becomes 2: 5 gives
                // 2.
                c.delay = d < 0 || d > 7 ? 0 : (fam == 0 && d != 0 ? 2 : d);
                c.beep = on(image.at(bank, ch, Beep));
                const int pl = parseInt(normalisePlDplCode(image.at(bank, ch, PlDpl)));
                // Any value outside 0..142 and 150..291 becomes 0.
                c.plDpl = (pl >= 0 && pl <= 142) || (pl >= 150 && pl <= 291) ? pl : 0;
                c.lockout = on(image.at(bank, ch, Lockout));
                c.attenuator = on(image.at(bank, ch, Attenuator));
                const int mode = parseInt(image.at(bank, ch, Mode));
                c.mode = mode >= 0 && mode <= 3 ? mode : 0;
                const QString stepText = image.at(bank, ch, Step).trimmed();
                // A blank step means AUTO (7), and a step the model lacks also becomes 7.
                const int step = stepText.isEmpty() ? 7 : parseInt(stepText);
                c.step = SimChannels::hasStep(model, step) ? step : 7;
            }
            memory.channels[bank * 100 + ch - 1] = c;
        }
        memory.bankNames[bank] = image.bankTags[bank].toLatin1().left(16);
        const int t = parseInt(image.trunkType[bank]);
        memory.trunkTypes[bank] = t >= 0 && t <= 9 ? t : 0;
        const int p = image.priorityChannels[bank];
        // A priority channel outside the bank's own hundred falls back to the bank's first
        // channel: bank 3 with 150 gets 301.
        memory.priority[bank] = p >= bank * 100 + 1 && p <= bank * 100 + 100 ? p : bank * 100 + 1;
        memory.scanBanks[bank] = image.scanBankActive[bank] != 0;
        memory.searchBanks[bank] = image.searchBankActive[bank] != 0;
    }
}

} // namespace korvel
