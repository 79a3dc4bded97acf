#pragma once
// Editor services that count what a dialog asks of the main window (commit the grid, redraw,
// mark modified, refresh the bank captions) and do nothing else.

#include "core/editorservices.h"

namespace korvel::test {

class RecordingServices : public EditorServices
{
public:
    void commitGrid() override { ++commits; }
    void redrawBank() override { ++redraws; }
    void saveUndo() override {}
    void markModified() override { ++modified; }
    int currentBank() const override { return 0; }
    void setCurrentBank(int) override {}
    GridSelection selection() const override { return {}; }
    void setSelection(const GridSelection &) override {}
    void setProgress(int) override {}
    void refreshBankCaptions() override { ++captions; }
    void refreshModelCaption() override {}
    int commits = 0, redraws = 0, modified = 0, captions = 0;
};

} // namespace korvel::test
