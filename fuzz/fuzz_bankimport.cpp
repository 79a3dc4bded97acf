// The bank-by-bank imports on any file: the Icom clone file reader (inputs starting with a
// byte below 0x80) and the MEM bank and trunk-ID import readers (the others; the second byte
// picks the banks). A bank applied
// to the memory image changes that bank's own fields and nothing else; an ICF channel brings
// a 4+4 frequency (with the raster's further decimals) or none, a six-character name, a mode
// the table knows and a step code.

#include "memsplice.h"

#include "exchange/bankimport.h"

#include <QRegularExpression>

#include <memory>

using namespace korvel;

namespace {

// The image every import starts from: cleared, with a value in every table it must not touch.
const MemoryImage &freshImage()
{
    static const std::unique_ptr<MemoryImage> image = [] {
        auto m = std::make_unique<MemoryImage>();
        m->clearAllChannels();
        for (int b = 0; b < BankSlots; ++b)
            m->at(b, 101, Tag) = QStringLiteral("beyond");
        for (int b = 0; b < 10; ++b)
            m->idEntries[b][100][0] = QStringLiteral("scratch");
        m->comments[1][0] = QStringLiteral("kept");
        return m;
    }();
    return *image;
}

// Every field of the image that a bank import may not touch, compared with a copy.
void requireOnlyBankChanged(const MemoryImage &before, const MemoryImage &after, int bank, int firstChannel,
                            int lastChannel, bool idsOnly)
{
    for (int f = 0; f < FieldCount; ++f)
        for (int c = 0; c < ChannelSlots; ++c)
            for (int b = 0; b < BankSlots; ++b) {
                const bool mayChange = !idsOnly && b == bank && c >= firstChannel && c <= lastChannel && f >= Frequency;
                if (!mayChange)
                    FUZZ_REQUIRE(after.channels[f][c][b] == before.channels[f][c][b]);
            }
    for (int b = 0; b < 10; ++b)
        for (int e = 0; e < IdEntrySlots; ++e)
            for (int k = 0; k < 5; ++k)
                if (!(idsOnly && b == bank && e < 100))
                    FUZZ_REQUIRE(after.idEntries[b][e][k] == before.idEntries[b][e][k]);
    FUZZ_REQUIRE(after.comments == before.comments);
    FUZZ_REQUIRE(after.bankTags == before.bankTags);
    FUZZ_REQUIRE(after.trunkType == before.trunkType);
    FUZZ_REQUIRE(after.idListTags == before.idListTags);
    FUZZ_REQUIRE(after.searchData == before.searchData);
}

void importIcf(const QString &path, int sourceBank, int destination)
{
    auto source = std::make_unique<IcfSource>();
    const ImportReadResult r = readIcfSource(path, *source);
    if (!r.ok()) {
        FUZZ_REQUIRE(r.message == QLatin1String("Not a valid file!"));
        FUZZ_REQUIRE(source->lines.isEmpty());
        return;
    }
    FUZZ_REQUIRE(source->lines.size() == IcfDataLines);
    static const QRegularExpression frequency(QStringLiteral("^[0-9]{4}\\.[0-9]{4,6}$"));
    for (const IcfChannel &ch : source->channels) {
        FUZZ_REQUIRE(ch.frequency.isEmpty() || frequency.match(ch.frequency).hasMatch());
        FUZZ_REQUIRE(ch.name.size() == 6);
        FUZZ_REQUIRE(ch.mode.isEmpty() || ch.mode == QLatin1String("0") || ch.mode == QLatin1String("1") ||
                     ch.mode == QLatin1String("2"));
        const QString step = icfStepCode(ch.stepDigit);
        FUZZ_REQUIRE(step.isEmpty() || (step.size() == 1 && step[0] >= QLatin1Char('0') && step[0] <= QLatin1Char('9')));
    }
    auto image = std::make_unique<MemoryImage>(freshImage());
    applyIcfBank(*image, *source, sourceBank % IcfBanks, destination);
    requireOnlyBankChanged(freshImage(), *image, destination, 1, IcfChannelsPerBank, false);
}

void importMem(const QString &path, MemImportKind kind, int sourceBank, int destination)
{
    auto source = std::make_unique<MemBankSource>();
    const ImportReadResult r = readMemBankSource(path, kind, *source);
    if (!r.ok())
        FUZZ_REQUIRE(r.message == QLatin1String("Not a valid file!") || r.message == QLatin1String("File is not compatible."));
    // What was read before an error stays in the source and may be applied all the same.
    auto image = std::make_unique<MemoryImage>(freshImage());
    const bool ids = kind == MemImportKind::TrunkIds;
    if (ids)
        destination %= ScannerBanks;
    applyMemBank(*image, *source, kind, sourceBank % ScannerBanks, destination);
    requireOnlyBankChanged(freshImage(), *image, destination, 1, ChannelsPerBank, ids);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int sourceBank = data[1] & 0x0f;
    const int destination = (data[1] >> 4) % (DummyBank + 1);
    if (data[0] < 0x80) {
        importIcf(fuzz::writeInput(QStringLiteral("import.icf"), data + 2, size - 2), sourceBank, destination);
    } else {
        // A MEM input is spliced into a valid file (memsplice.h).
        const QByteArray mem = fuzz::spliceIntoMemFile(data + 2, size - 2);
        const QString path = fuzz::writeInput(QStringLiteral("import.mem"), reinterpret_cast<const uint8_t *>(mem.constData()),
                                              size_t(mem.size()));
        importMem(path, data[0] & 1 ? MemImportKind::TrunkIds : MemImportKind::Channels, sourceBank, destination);
    }
    return 0;
}
