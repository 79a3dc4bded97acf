// The frequency harvest of the Advanced Data Import and the Web Frequency Catcher on any text,
// saved web page or clipboard: every value is one decimal number above zero, at most 15
// characters, found in the input, listed once; the file and the same text as clipboard give
// the same values while the limit is not reached; the clipboard reads its first 58000
// characters only.

#include "fuzzsupport.h"

#include "exchange/harvest.h"

#include "core/values.h"

#include <QSet>

using namespace korvel;

namespace {

void checkValues(const QStringList &values, const QString &text)
{
    FUZZ_REQUIRE(values.size() <= HarvestLimit + 1);
    FUZZ_REQUIRE(QSet<QString>(values.begin(), values.end()).size() == values.size());
    for (const QString &v : values) {
        FUZZ_REQUIRE(!v.isEmpty() && v.size() <= 15);
        FUZZ_REQUIRE(v.count(QLatin1Char('.')) == 1);
        for (QChar c : v)
            FUZZ_REQUIRE(c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
        FUZZ_REQUIRE(parseNumber(v) > 0);
        FUZZ_REQUIRE(text.contains(v));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("page.html"), data, size);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    bool ok = false;
    const QStringList fromFile = harvestFile(path, &ok);
    FUZZ_REQUIRE(ok);
    checkValues(fromFile, text);

    FrequencyHarvest clip;
    clip.harvestClipboardText(text);
    checkValues(clip.values(), text.left(ClipboardHarvestChars));
    if (text.size() <= ClipboardHarvestChars && fromFile.size() < HarvestLimit && clip.values().size() < HarvestLimit)
        FUZZ_REQUIRE(clip.values() == fromFile);

    // Harvesting more text only adds to the list.
    FrequencyHarvest twice;
    twice.harvestText(text);
    const QStringList once = twice.values();
    twice.harvestText(text);
    FUZZ_REQUIRE(twice.values() == once);
    return 0;
}
