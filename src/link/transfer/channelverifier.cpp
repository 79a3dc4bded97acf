/*
 * Verifies channels after a send by reading each one back through a ChannelReader into a separate
 * memory image and comparing it with the image that was sent. verify walks the list in order,
 * skips channels the report already failed, blanks the read-back slot, paces between reads, and
 * hands each result to differences. Any difference turns a done channel into a failed one. A read
 * that ends early stops the whole verification and reports how many channels were left; only a
 * full pass records the number that matched.
 */
#include "channelverifier.h"

#include "channelreader.h"

#include "core/memdiff.h"
#include "core/memoryimage.h"

#include <memory>

namespace korvel {

std::vector<ChannelVerifier::Difference> ChannelVerifier::differences(const MemoryImage &sent,
                                                                      const MemoryImage &back, int n, int family)
{
    const int bank = bankOfAbsolute(n);
    const int ch = channelOfAbsolute(n);
    std::vector<Difference> out;
    // The frequency as it went out on the line ("PM"), and as the scanner names it.
    const QString f = sent.at(bank, ch, Frequency);
    // A frequency that parses to zero or less counts as an empty channel and is expected back as
    // "0000.0000"; any other frequency is expected in the four-and-four form it was sent in.
    const bool empty = parseNumber(f) <= 0;
    const QString want = empty ? QStringLiteral("0000.0000") : formatFrequency44(f);
    const QString got = back.at(bank, ch, Frequency);
    // Both sides are reduced to their digits before comparing, so only the digits can differ, not
    // the punctuation.
    if (!fieldEqual(Frequency, cmd::frequencyDigits(want), cmd::frequencyDigits(got), family,
                    FieldReading::ScannerReadBack)) {
        out.push_back({QStringLiteral("frequency"), want, got});
        return out;
    }
    if (empty)
        return out;
    struct Compared
    {
        const char *what;
        int field;
    };
    const Compared fields[] = {{"trunk", Trunk},
                               {"lockout", Lockout},
                               {"attenuator", Attenuator},
                               {"record", family == 1 ? Record : AuxFlag},
                               {"beep", Beep},
                               {"delay", DelayTime},
                               {"mode", Mode},
                               {"step", Field::Step},
                               {"tag", Tag},
                               {"PL/DPL", PlDpl}};
    for (const Compared &c : fields) {
        const QString &was = sent.at(bank, ch, c.field);
        const QString &reads = back.at(bank, ch, c.field);
        if (!fieldEqual(c.field, was, reads, family, FieldReading::ScannerReadBack))
            out.push_back({QLatin1String(c.what), was, reads});
    }
    return out;
}

ChannelVerifier::ChannelVerifier(TransferLink &link) : m_link(link)
{
}

Exchange ChannelVerifier::verify(const std::vector<int> &channels, const NotVerified &notVerified)
{
    TransferData &data = m_link.data();
    TransferReport &report = data.report;
    JobUi &ui = m_link.ui();
    const int family = data.settings.family();
    ChannelReader reader(m_link);
    // One read-back image serves every channel; only the current channel's fields are blanked
    // before each read.
    auto back = std::make_unique<MemoryImage>();
    ui.status(QStringLiteral("Verifying"));
    const int total = int(channels.size());
    int matching = 0;
    for (int i = 0; i < total; ++i) {
        const int n = channels[size_t(i)];
        if (report.channelFailed(n))
            continue; // already named
        const int bank = bankOfAbsolute(n);
        const int ch = channelOfAbsolute(n);
        m_link.showChannel(n);
        ui.progress(percentOf(i + 1, 0, total));
        ui.position(i + 1, total);
        // Blanking matters because take leaves a field it cannot parse as it was, so a field that
        // could not be read compares as empty.
        for (int f = 0; f < FieldCount; ++f)
            back->at(bank, ch, f) = QString();
        // There is no pause before the first read; between reads, the same pacing applies as
        // between replies.
        if (i != 0 && !m_link.paceAfterReply())
            return Exchange::Stopped;
        const Exchange s = reader.read(n, *back);
        if (s != Exchange::Ok) {
            // The count includes the current channel: with total 10 and i 3, notVerified gets 7
            // left from channel n.
            m_link.interrupted(s, notVerified(total - i, n));
            return s;
        }
        m_link.resetRetries();
        const std::vector<Difference> found = differences(data.image, *back, n, family);
        if (found.empty())
            ++matching;
        for (const Difference &d : found) {
            // The done count is lowered only while the report does not yet count the channel as
            // failed.
            if (!report.channelFailed(n))
                report.addDone(TransferReport::Channels, -1); // it did not go through after all
            report.addFailure(TransferReport::Channels, n,
                              QStringLiteral("verify: %1 reads back '%2', sent '%3'").arg(d.what, d.reads, d.sent));
        }
    }
    ui.progress(0);
    // matching excludes channels that were skipped because they had already failed.
    report.setVerified(matching);
    return Exchange::Ok;
}

} // namespace korvel
