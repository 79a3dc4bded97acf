#pragma once
// A part of the simulated scanner: the channel memory and bank settings, the trunk settings
// and ID lists, the search banks, the system options, the live display with its modes and the
// activity timeline. Each part lives in its own module; the ScannerSimulator owns the modules
// (see simmodules.cpp for the standard set) and consults them in the order they were added.
//
// Modules run under the simulator's lock (a recursive mutex), so they may call the
// simulator's public accessors (channel(), bankName(), now() ...) from any of these hooks.

#include <QByteArray>

#include <algorithm>
#include <array>
#include <optional>

namespace korvel {

class MemoryImage;
class ScannerSimulator;

// The four display lines as the "LCD" replies carry them: 16 characters of text and 16
// attribute characters per line (" " normal, "#" blinking, sixteen "*" = inverse line).
struct SimDisplay
{
    std::array<QByteArray, 4> text;
    std::array<QByteArray, 4> attributes;

    SimDisplay();
    // Sets line i (0..3), padding or cutting text and attributes to 16 characters; an empty
    // attribute string means a normal line.
    void setLine(int i, const QByteArray &lineText, const QByteArray &lineAttributes = {});
    void setInverse(int i, const QByteArray &lineText);
};

class SimModule
{
public:
    virtual ~SimModule() = default;

    // A command line (without CR) that the core did not answer (identification, keys, the
    // display); the first module that returns a reply (without CR) answers it. std::nullopt =
    // not this module's command.
    virtual std::optional<QByteArray> respond(ScannerSimulator &sim, const QByteArray &cmd)
    {
        return std::nullopt;
    }
    // A key press ("KEY11", "KEY02 3", "KEY09H" ...) that the core acknowledges with "OK".
    // Every module sees every key, in order.
    virtual void key(ScannerSimulator &sim, const QByteArray &key) {}
    // Fills the display when this module shows something now (a menu it has open, the scan
    // display); the first module that returns true owns the display.
    virtual bool display(const ScannerSimulator &sim, SimDisplay &out) const { return false; }
    // Factory state (construction, clearMemory(), the "AC" command).
    virtual void clear() {}
    // The module's share of the memory image (MEM load and dump).
    virtual void toImage(MemoryImage &image) const {}
    virtual void fromImage(const MemoryImage &image) {}
};

// Shared by the core's and the modules' command parsers: the plain acknowledgement and
// refusal, a command's bank letter (A..J) as 0..9 (-1 for any other character), whether a
// field is all digits (and not empty), the frequencies the scanner takes, in units of 100 Hz
// (25.0000 .. 1300.0000 MHz), and the display text of a frequency.
inline const QByteArray SimOk = QByteArrayLiteral("OK");
inline const QByteArray SimErr = QByteArrayLiteral("ERR");
inline int simBankOf(char c)
{
    return c >= 'A' && c <= 'J' ? c - 'A' : -1;
}
inline bool simAllDigits(const QByteArray &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
constexpr qint64 SimMinFrequency = 250000;
constexpr qint64 SimMaxFrequency = 13000000;
// A frequency in units of 100 Hz as the display shows it, "0155.0150".
inline QByteArray simFrequencyText(qint64 f)
{
    return QByteArray::number(f / 10000).rightJustified(4, '0') + '.' +
           QByteArray::number(f % 10000).rightJustified(4, '0');
}

} // namespace korvel
