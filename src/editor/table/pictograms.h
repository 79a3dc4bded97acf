#pragma once
// Drawn icons for the toolbar commands that no freedesktop icon name covers.

#include <QIcon>

namespace korvel {

enum class Pictogram {
    ReadFromScanner,
    SendToScanner,
    VirtualControl,
    RangeEditor,
    BankTags,
    CopyMoveSwapChannels,
    CopyMoveSwapBanks,
    RemoveAllEmptyLines,
    FillSeries,
    CutLines,
    CopyLines,
    PasteLines,
    FindDuplicates,
    RemoveDuplicates,
    EasyFill,
    DataImport,
    ClearLines,
    FillDown,
};

QIcon pictogram(Pictogram kind);

} // namespace korvel
