// The control panel's reply reader, display decoder and hit detection on any byte stream.
//
// The input is a run of pieces: a byte naming the poll step the piece answers, a byte giving
// its length, then the piece itself. Pieces arrive in any order and are appended to the reply
// buffer the way the serial line delivers them, so one reply may be split at any byte; a
// complete reply is decoded and the activity log looks at the state every other piece. Every
// decoded value must stay in its range, and what the log writes must keep its record shape.

#include "fuzzsupport.h"

#include "panel/activitylog.h"
#include "panel/displaydecoder.h"

#include "core/memoryimage.h"

#include <QDateTime>

#include <memory>

using namespace korvel;

namespace {

bool isIn(const QString &v, std::initializer_list<const char *> allowed)
{
    for (const char *a : allowed)
        if (v == QLatin1String(a))
            return true;
    return false;
}

void checkState(const PanelState &s)
{
    FUZZ_REQUIRE(s.signal >= 0 && s.signal <= 255);
    FUZZ_REQUIRE(s.signalSegments() >= 0 && s.signalSegments() <= 8);
    FUZZ_REQUIRE(s.trunkBankNumber >= 0 && s.trunkBankNumber <= 10);
    FUZZ_REQUIRE(s.currentBank >= 0 && s.currentBank <= 10);
    FUZZ_REQUIRE(s.subtoneKind >= 0 && s.subtoneKind <= 3);
    for (int i = 0; i < 4; ++i) {
        FUZZ_REQUIRE(s.lines[i].text.size() <= (i == 0 ? 18 : 16));
        FUZZ_REQUIRE(s.lines[i].attributes.size() <= 16);
    }
    FUZZ_REQUIRE(s.frequency.size() <= 9);
    FUZZ_REQUIRE(s.channel.size() <= 4);
    FUZZ_REQUIRE(s.modeCode.isEmpty() || s.modeCode == QLatin1String("Menu") || s.modeCode.size() == 2);
    FUZZ_REQUIRE(isIn(s.modulation, {"", "WFM", "FM", "AM", "NFM"}));
    FUZZ_REQUIRE(isIn(s.trunkTypeText, {"", "Motorola", "Edacs", "LTR"}));
    FUZZ_REQUIRE(isIn(s.hitKind, {"", "VFO", "SCAN", "TRUNK", "CONV", "SRC"}));
    FUZZ_REQUIRE(s.talkGroupId.size() <= 8);
    FUZZ_REQUIRE(!s.idValid || !s.talkGroupId.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    PanelState state;
    state.model.model = Model(data[0] % 5);
    ActivityLog log;
    ActivityOptions options;
    options.onlyNew = data[0] & 0x08;
    options.lockoutSearch = data[0] & 0x10;
    options.resumeSearch = data[0] & 0x20;
    options.lockoutTrunkSearch = data[0] & 0x40;
    options.resumeTrunkSearch = data[0] & 0x80;
    log.setOptions(options);

    static const std::unique_ptr<MemoryImage> image = [] {
        auto m = std::make_unique<MemoryImage>();
        m->trunkType[0] = QStringLiteral("1");
        m->trunkType[1] = QStringLiteral("6");
        m->idEntries[0][0][0] = QStringLiteral("01234");
        m->idEntries[0][0][1] = QStringLiteral("Dispatch");
        m->idEntries[1][0][0] = QStringLiteral("0-123");
        m->idEntries[1][0][1] = QStringLiteral("Fire");
        return m;
    }();

    QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    QByteArray buffer;
    int pieces = 0;
    size_t at = 1;
    while (at + 2 <= size) {
        const int step = data[at] % 13;
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        buffer += QByteArray(reinterpret_cast<const char *>(data + at + 2), qsizetype(length));
        at += 2 + length;
        if (replyComplete(step, buffer)) {
            if (step == ReplyLcd)
                decodeDisplay(buffer, state);
            else
                decodeReply(step, buffer, state);
            buffer.clear();
            checkState(state);
            state.idTag = lookupIdTag(*image, state.trunkBankNumber, state.talkGroupId);
            panelStatusText(state, state.statusText);
        }
        if (++pieces % 2 == 0) {
            now = now.addMSecs(500);
            const ActivityLog::Pass pass = log.check(state, now);
            FUZZ_REQUIRE(pass.records.size() <= 3);
            for (const QByteArray &key : pass.commands)
                FUZZ_REQUIRE(key == "KEY06" || key == "KEY00");
            if (data[at - 1] & 1)
                log.clearStopMemory();
        }
    }
    FUZZ_REQUIRE(log.rowCount() >= 0 && log.rowCount() <= ActivityLog::HistoryRows);
    FUZZ_REQUIRE(log.history().size() == ActivityLog::HistoryRows);
    for (const QStringList &row : log.history())
        FUZZ_REQUIRE(row.size() == ActivityLog::Fields);
    FUZZ_REQUIRE(log.historyFileLines().size() == ActivityLog::HistoryRows + 1);
    return 0;
}
