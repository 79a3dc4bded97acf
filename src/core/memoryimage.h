#pragma once
// The memory image: the program's whole copy of one scanner's programmable memory plus the
// program's own extras (comments, the dummy bank, the custom band plan). Every value is text,
// exactly as MEM files and the scanner see it.

#include <QString>
#include <array>

namespace korvel {

// Fields of a channel record: channels[field][channel][bank].
enum Field : int {
    LineNumber = 0,
    Frequency = 1,
    Tag = 2,
    Trunk = 3,
    Record = 4,
    DelayTime = 5,
    AuxFlag = 6,
    Beep = 7,
    PlDpl = 8,
    Lockout = 9,
    Attenuator = 10,
    Mode = 11,
    Step = 12,
};

constexpr int FieldCount = 13;      // fields 0..12
constexpr int ChannelSlots = 112;   // channels 0..111; 1..100 carry data
constexpr int BankSlots = 13;       // banks 0..12
constexpr int ScannerBanks = 10;    // banks 0..9 are the scanner's
constexpr int DummyBank = 10;       // scratch bank, never saved nor sent
constexpr int SearchRangeBank = 11; // search ranges live in channels[1..5][0..9][11]
constexpr int CustomPlanBank = 12;  // custom band plan: channels[1..3][0..49][12]
constexpr int ChannelsPerBank = 100;
constexpr int IdEntrySlots = 111;   // 0..99 the ten lists, 100..109 scratch list, 110 swap
constexpr int IdListSlots = 11;     // list 10 is the scratch list's tag

template <typename T, std::size_t... N> struct NestedArray;
template <typename T, std::size_t N> struct NestedArray<T, N> { using type = std::array<T, N>; };
template <typename T, std::size_t N, std::size_t... Rest> struct NestedArray<T, N, Rest...> {
    using type = std::array<typename NestedArray<T, Rest...>::type, N>;
};
template <typename T, std::size_t... N> using Table = typename NestedArray<T, N...>::type;

class MemoryImage
{
public:
    MemoryImage();

    // channels[field][channel][bank]
    Table<QString, FieldCount, ChannelSlots, BankSlots> channels;
    // comments[channel][bank], at most 40 characters, never sent to the scanner
    Table<QString, ChannelSlots, BankSlots> comments;

    std::array<QString, 12> bankTags;       // 0..9 banks, 10 dummy, 11 "Search"
    std::array<int, 10> priorityChannels;   // absolute channel numbers
    std::array<int, 10> scanBankActive;
    std::array<int, 10> searchBankActive;
    std::array<QString, 16> fipsCodes;
    std::array<QString, 10> trunkType;
    Table<QString, 10, 10> trunkSystemSettings;
    Table<QString, 10, 3, 8> trunkBankSettings;
    Table<QString, 10, IdEntrySlots, 5> idEntries;
    Table<QString, 10, IdListSlots> idListTags;
    Table<QString, 10, 10> searchData;

    // Convenience accessor in the natural reading order.
    QString &at(int bank, int channel, int field) { return channels[field][channel][bank]; }
    const QString &at(int bank, int channel, int field) const { return channels[field][channel][bank]; }

    // A channel is empty when its frequency reads as the number 0.
    bool isEmptyChannel(int bank, int channel) const;
    // Every field of channels 0..111 of the bank: frequency "0", the others "".
    void clearBank(int bank);
    // Every field of every channel of banks 0..12 to empty text (start-up state).
    void clearAllChannels();
    // The defaults of the bank-level tables (tags, priority channels, ID list tags, ...).
    void resetBankTables();
    void resetDefaultBankTags();    // "Bank: 1" ... "Bank: 10", "Dummy", "Search"
    void resetIdListTags();         // "Bank b List l"
    void resetPriorityChannels();   // b * 100 + 1
};

// Absolute channel number: bank * 100 + channel (1..1000 scanner banks, 1001..1100 dummy).
constexpr int absoluteChannel(int bank, int channel) { return bank * 100 + channel; }
constexpr int bankOfAbsolute(int n) { return (n - 1) / 100; }
constexpr int channelOfAbsolute(int n) { return n - bankOfAbsolute(n) * 100; }

} // namespace korvel
