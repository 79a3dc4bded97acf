// Every reply parser of the scanner command set on any reply text, with the channel and bank
// they are asked about taken from the input: none may crash, read outside the reply, or give a
// value outside its codes.

#include "fuzzsupport.h"

#include "link/protocol/scannercommands.h"

#include "core/values.h"

using namespace korvel;

namespace {

// An absent value passes; a present one must parse as an integer within low..high inclusive, so
// "3" passes for 0..3 while "4" or "x" fail.
bool isCodeIn(const std::optional<QString> &v, int low, int high)
{
    if (!v)
        return true;
    bool ok = false;
    const int n = v->toInt(&ok);
    return ok && n >= low && n <= high;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The low byte and the two low bits of the second byte give 0..1023, folded to 1..1000; for
    // example 0xFF and 0x03 give 1023, then 23, then channel 24.
    const int channel = 1 + (data[0] | (data[1] & 3) << 8) % 1000;
    // The second byte also gives the bank (0..10) and, from bit 4, the family, so these three are
    // not independent.
    const int bank = data[1] % 11;
    const int family = (data[1] >> 4) & 1;
    const QByteArray reply(reinterpret_cast<const char *>(data + 2), int(size - 2));

    if (const auto line = cmd::parseChannelLine(reply, channel, family)) {
        FUZZ_REQUIRE(line->frequency.isEmpty() || line->frequency.size() <= 9);
        for (const cmd::FieldValue &f : line->flags)
            FUZZ_REQUIRE(f.value == QLatin1String("0") || f.value == QLatin1String("1"));
        // Results that go unchecked here and below are still run, so a crash or a read outside the
        // reply shows up.
        line->empty();
    }
    FUZZ_REQUIRE(isCodeIn(cmd::parseMode(reply), 0, 3));
    FUZZ_REQUIRE(isCodeIn(cmd::parseDelay(reply), 0, 7));
    FUZZ_REQUIRE(isCodeIn(cmd::parseBeep(reply), 0, 1));
    FUZZ_REQUIRE(isCodeIn(cmd::parseStep(reply), 0, 9));
    cmd::parseTag(reply, channel);
    if (const auto pl = cmd::parsePlDpl(reply)) {
        FUZZ_REQUIRE(pl->size() <= 4);
        plDplText(*pl);
        normalisePlDplCode(*pl);
    }
    if (const auto name = cmd::parseBankName(reply, bank))
        FUZZ_REQUIRE(!name->isEmpty() && name->size() <= 16 && !name->contains(QLatin1Char(',')));
    if (const auto type = cmd::parseTrunkType(reply, bank))
        FUZZ_REQUIRE(type->size() <= 16);
    if (const auto p = cmd::parsePriority(reply))
        FUZZ_REQUIRE(*p >= 0 && *p <= 1000);
    cmd::detectModel(reply, ModelFlags());
    cmd::familyFromVersionText(reply, family);
    for (const QByteArray &line : cmd::replyLines(reply)) {
        FUZZ_REQUIRE(!line.isEmpty() && !line.contains('\r'));
        // Each reply kind numbered from 0 through FieldWrite is tried on every line.
        for (int k = 0; k <= int(cmd::ReplyKind::FieldWrite); ++k)
            cmd::replyBelongs(line, cmd::ReplyKind(k), channel);
        // bank % 10 keeps 0..9, so bank 10 is tried as 0.
        cmd::priorityReplyBelongs(line, bank % 10);
    }
    return 0;
}
