// SEARCH.TXT on any bytes: at most 200 presets, each with 4+4 frequency texts, a mode and a
// step from the range editor's lists, and a list text built from them.

#include "fuzzsupport.h"

#include "search/searchpresets.h"

using namespace korvel;

namespace {

bool isIn(const QString &v, std::initializer_list<const char *> allowed)
{
    for (const char *a : allowed)
        if (v == QLatin1String(a))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QVector<SearchPreset> presets = parseSearchPresets(text);
    FUZZ_REQUIRE(presets.size() <= MaxSearchPresets);
    for (const SearchPreset &p : presets) {
        FUZZ_REQUIRE(p.start.size() == 9 && p.end.size() == 9);
        FUZZ_REQUIRE(isIn(p.mode, {"FM", "NFM", "AM", "WFM"}));
        FUZZ_REQUIRE(isIn(p.step, {"5", "25", "10", "12.5", "7.5", "100", "50"}));
        FUZZ_REQUIRE(presetListText(p).startsWith(p.start + QStringLiteral(" - ") + p.end));
        p.isEmpty();
    }
    // The free-form guesses on the raw text as well.
    FUZZ_REQUIRE(isIn(presetModeFromField(QString::fromLatin1(text)), {"FM", "NFM", "AM", "WFM"}));
    FUZZ_REQUIRE(isIn(presetStepFromField(QString::fromLatin1(text)), {"5", "25", "10", "12.5", "7.5", "100", "50"}));
    return 0;
}
