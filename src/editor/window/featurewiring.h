#pragma once
// Feature modules connect the main window's menu and toolbar actions to their commands.
// The main window creates every action (objectName "act" + the caption in CamelCase, see the
// list below), then calls wireAllFeatures(); each feature file connects the actions it
// serves. Actions no feature claims lead to one placeholder handler in the main window.

#include "core/editorservices.h"
#include "core/session.h"

#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace korvel {

struct MainContext
{
    Session &session;
    EditorServices &services;
    QWidget *window = nullptr;
    // The action with that objectName; never null (a missing name is a programming error).
    std::function<QAction *(const QString &objectName)> action;
    // Registers a callback run whenever the grid's current cell or selection changes
    // (bank, row 1..100). Direct Tune follows it.
    std::function<void(std::function<void(int bank, int row)>)> onCurrentCellChanged;
    // Marks an action as served so the placeholder handler leaves it alone.
    std::function<void(QAction *)> claim;

    // Connects the named action's triggered signal to the handler and claims the action.
    void serve(const char *objectName, std::function<void()> handler);
};

// Action objectNames the feature modules rely on (the main window creates all of them):
//  table operations: actClearSelectedLines actInsertEmptyLine actRemoveAllEmptyLines
//    actRemoveSelectedLines actDelete actClearAllLockoutChannels actFillDown actFillSeries
//    actShiftChannelUp actShiftChannelDown actSortAscending actSortDescending
//    actFindDuplicatesCurrentBank actFindDuplicatesAllBanks actFindDuplicatesIncludingSubtone
//    actRemoveDuplicateChannels actCenterMemoryTags actLeftJustify actCheckDataInTable
//    actBandplanCheckCurrentBank actBandplanCheckAllBanks
//  copy/move/swap, find: actCopyMoveSwapChannels actCopyMoveSwapBanks actFind actReplace
//  dialogs: actEasyFill actBankTags actActiveBanks actPriorityChannels actSoftwareOptions
//  scanner: actReadDataFromScanner actSendDataToScanner actDirectTune
//  search: actRangeEditor

void wireAllFeatures(MainContext &ctx);

// Runs a dialog that works on the memory image itself (trunk editors, search ranges, and the
// dialogs they open): when the image differs afterwards, the document is marked modified,
// whichever bank the grid shows. The one place those dialogs' edits mark the document.
void runImageDialog(Session &session, const std::function<void()> &dialog);

// Shows a tool window that works beside the main window (CSV Mapper, import browser, FCC
// lookup, web catcher): the first time centred over the main window, with Escape closing it;
// every time brought to the front.
void presentToolWindow(QWidget *tool, QWidget *mainWindow); // toolwindowwiring.cpp

// One function per feature file.
void wireTableOperations(MainContext &ctx);   // tableopswiring.cpp
void wireCopyMoveFind(MainContext &ctx);      // copymovewiring.cpp
void wireEditorDialogs(MainContext &ctx);     // dialogswiring.cpp
void wireTransferCommands(MainContext &ctx);  // transferwiring.cpp
void wireSearchRanges(MainContext &ctx);      // searchwiring.cpp
void wirePrinting(MainContext &ctx);          // printwiring.cpp
void wireScannerSetup(MainContext &ctx);      // setupwiring.cpp
void wireTrunkEditors(MainContext &ctx);      // trunkwiring.cpp
void wireExchange(MainContext &ctx);          // exchangewiring.cpp
void wireOnlineDatabase(MainContext &ctx);    // onlinedbwiring.cpp
void wireVirtualControl(MainContext &ctx);    // panelwiring.cpp

} // namespace korvel
