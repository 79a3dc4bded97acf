#pragma once
// The simulated scanner's ten search banks (A..J) and the search-bank menu that sets their
// mode and step.
//
// Wire formats (b = bank letter A..J, f8 = 8 digits of the frequency without the point):
//
//   LL b                 -> "LL" + f8 + " " + b   (lower limit; "LL00000000 A" when unset)
//   LU b                 -> "LU" + f8 + " " + b   (upper limit)
//   LLf8 b, LUf8 b       -> "OK"; f8 00000000 clears the limit, anything outside
//                           25.0000 .. 1300.0000 MHz gets "ERR" and leaves it
//   TA S b               -> "TA S b " + tag
//   TA S b <tag>         -> "OK"; the tag is everything after the blank, cut to 16 characters
//
// Keys (every key is acknowledged "OK" by the core; this module only changes state):
//
//   KEY09H               opens the search-bank menu: "SELECT BANK 1-0"
//   KEY02 d              in the menu: first the bank (1..9, 0 = bank J), then the item
//                        (1 limits, 2 step, 3 mode, 4 tag), then in the step or mode item the
//                        option number, which selects that option at once (on the UBC3300 "0"
//                        is the tenth step option, AUTO). A digit without an option is ignored.
//   KEY07 / KEY09        the hold key of the model family (KEY07 BC250D family, KEY09 BC785D
//                        family) leaves the menu; KEY11 (menu) leaves it as well.
//
// Display while the menu is open (line: text):
//   choosing the bank    1: "SRCH BANK SET"    2: "SELECT BANK 1-0"
//   choosing the item    1: "SRCH BANK " + b   2: "2:STEP 3:MODE"   3: "1:LIMIT 4:TAG"
//   step / mode item     1: "BANK " + b + " STEP" (" MODE")
//                        2: the selected option as an inverse line "6:20KHz", "2:FM" ...
//   tag item             1: "BANK " + b + " TAG"   3: the tag
//   limits item          1: "BANK " + b + " LIMIT" 2: lower  3: upper limit
// The option texts and numbers per model are those of the search step scheme in
// core/values.h: "5KHz" .. "100KHz", "6.25KHz", "20KHz", "AUTO"; modes "AM", "FM", "WFM",
// "NFM", "AUTO".
//
// MEM load and dump carry searchData: columns 0 and 1 the limits (NNNN.NNNN), 2 the mode
// code, 3 the step code, 4 the tag. A step the model lacks loads as AUTO.

#include "simmodule.h"

#include "core/values.h"

#include <QByteArray>
#include <array>

namespace korvel {

struct SimSearchBank
{
    qint64 lower = 0; // in units of 100 Hz, 0 = unset
    qint64 upper = 0;
    QByteArray tag;
    int mode = 5; // 1 AM, 2 FM, 3 WFM, 4 NFM, 5 AUTO
    int step = 8; // search step code (core/values.h), 8 = AUTO

    bool operator==(const SimSearchBank &) const = default;
};

class SimSearch : public SimModule
{
public:
    explicit SimSearch(Model model) : m_model(model) {}

    std::optional<QByteArray> respond(ScannerSimulator &sim, const QByteArray &cmd) override;
    void key(ScannerSimulator &sim, const QByteArray &key) override;
    bool display(const ScannerSimulator &sim, SimDisplay &out) const override;
    void clear() override;
    void toImage(MemoryImage &image) const override;
    void fromImage(const MemoryImage &image) override;

    SimSearchBank bank(int b) const { return m_banks.at(b); }
    void setBank(int b, const SimSearchBank &bank) { m_banks.at(b) = bank; }
    bool menuOpen() const { return m_stage != Stage::Closed; }

private:
    enum class Stage { Closed, ChooseBank, ChooseItem, Item };

    std::array<SimSearchBank, 10> m_banks;
    Stage m_stage = Stage::Closed;
    int m_bank = 0;
    int m_item = 0;
    Model m_model;
};

} // namespace korvel
