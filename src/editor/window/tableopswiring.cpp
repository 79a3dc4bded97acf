// Edit and Options menu commands that work on lines and banks of the memory table.

#include "featurewiring.h"
#include "editor/editing/tableops.h"

#include "core/prompter.h"
#include "core/session.h"

#include <QAction>

namespace korvel {

namespace {

using Operation = std::function<bool(TableOps &, int bank, const GridSelection &sel)>;

struct Wiring
{
    Session &session;
    EditorServices &services;

    TableOps ops()
    {
        TableOps::Hooks hooks;
        hooks.beforeChange = [this] { services.saveUndo(); };
        hooks.progress = [this](int p) { services.setProgress(p); };
        return TableOps(session, hooks);
    }

    // Commits the grid, runs the operation (which takes the undo snapshot right before it
    // changes anything) and shows the result.
    bool run(const Operation &op)
    {
        services.commitGrid();
        const int bank = services.currentBank();
        if (bank < 0 || bank > DummyBank)
            return false;
        TableOps t = ops();
        const bool changed = op(t, bank, services.selection());
        if (changed) {
            services.markModified();
            services.redrawBank();
        }
        return changed;
    }
};

} // namespace

void wireTableOperations(MainContext &ctx)
{
    auto w = std::make_shared<Wiring>(Wiring{ctx.session, ctx.services});
    auto connectOp = [&ctx](const char *name, std::function<void()> handler) { ctx.serve(name, std::move(handler)); };
    auto simple = [&connectOp, w](const char *name, Operation op) {
        connectOp(name, [w, op] { w->run(op); });
    };

    connectOp("actClearSelectedLines", [w] {
        const GridSelection before = w->services.selection();
        if (w->run([](TableOps &t, int b, const GridSelection &s) { return t.clearLines(b, s); })) {
            GridSelection cell;
            cell.anchorRow = cell.endRow = before.anchorRow;
            cell.anchorColumn = cell.endColumn = before.anchorColumn;
            w->services.setSelection(cell);
        }
    });
    simple("actInsertEmptyLine", [](TableOps &t, int b, const GridSelection &s) { return t.insertLines(b, s); });
    simple("actRemoveSelectedLines", [](TableOps &t, int b, const GridSelection &s) { return t.removeLines(b, s); });
    simple("actRemoveAllEmptyLines", [](TableOps &t, int b, const GridSelection &) { return t.removeEmptyLines(b); });
    simple("actDelete", [](TableOps &t, int b, const GridSelection &s) { return t.deleteCells(b, s); });
    simple("actClearAllLockoutChannels", [](TableOps &t, int b, const GridSelection &) { return t.clearLockedOut(b); });
    simple("actFillDown", [](TableOps &t, int b, const GridSelection &s) { return t.fillDown(b, s); });
    simple("actFillSeries", [](TableOps &t, int b, const GridSelection &s) { return t.fillSeries(b, s); });
    simple("actSortAscending", [](TableOps &t, int b, const GridSelection &s) { return t.sortBank(b, s, true); });
    simple("actSortDescending", [](TableOps &t, int b, const GridSelection &s) { return t.sortBank(b, s, false); });
    simple("actRemoveDuplicateChannels", [](TableOps &t, int b, const GridSelection &) { return t.removeDuplicates(b); });
    simple("actCenterMemoryTags", [](TableOps &t, int b, const GridSelection &) { return t.centerTags(b); });
    simple("actLeftJustify", [](TableOps &t, int b, const GridSelection &) { return t.leftJustifyTags(b); });
    // The band-plan checks rewrite modes and steps: the user sees each change (channel, field,
    // old and new) and the undo step carries the check's name.
    for (bool all : {false, true}) {
        const char *name = all ? "actBandplanCheckAllBanks" : "actBandplanCheckCurrentBank";
        if (QAction *a = ctx.action(QLatin1String(name)))
            a->setProperty("undoName", QStringLiteral("Check Table using Bandplan"));
        connectOp(name, [w, all] {
            w->services.commitGrid();
            const int bank = w->services.currentBank();
            if (!all && (bank < 0 || bank > DummyBank))
                return;
            const MemoryImage before = w->session.image;
            TableOps t = w->ops();
            if (all)
                t.bandplanCheckAll();
            else
                t.bandplanCheckBank(bank, w->services.selection());
            const QStringList changes = TableOps::describeChanges(
                before, w->session.image, all ? 0 : bank, all ? ScannerBanks - 1 : bank, w->session.settings.family());
            if (!changes.isEmpty()) {
                w->services.markModified();
                w->services.redrawBank();
            }
            w->session.prompter->message(
                changes.isEmpty() ? QStringLiteral("The band plan changed nothing.")
                                  : TableOps::changeReport(
                                        QStringLiteral("The band plan changed %1 values:").arg(changes.size()), changes),
                QStringLiteral("Check Table using Bandplan"), Prompter::Icon::Information);
        });
    }

    // The table check normalises the image; it is no edit of the user's. It says what it
    // corrected, or that there was nothing to correct.
    connectOp("actCheckDataInTable", [w] {
        w->services.commitGrid();
        const MemoryImage before = w->session.image;
        TableOps t = w->ops();
        t.checkData(w->services.currentBank(), w->services.selection());
        w->services.redrawBank();
        const QStringList changes =
            TableOps::describeChanges(before, w->session.image, 0, DummyBank, w->session.settings.family());
        w->session.prompter->message(
            changes.isEmpty() ? QStringLiteral("Check Data In Table found nothing to correct.")
                              : TableOps::changeReport(
                                    QStringLiteral("Check Data In Table corrected %1 values:").arg(changes.size()), changes),
            QStringLiteral("Check Data In Table"), Prompter::Icon::Information);
    });

    const std::pair<const char *, TableOps::DuplicateScope> duplicates[] = {
        {"actFindDuplicatesCurrentBank", TableOps::DuplicateScope::CurrentBank},
        {"actFindDuplicatesAllBanks", TableOps::DuplicateScope::AllBanks},
        {"actFindDuplicatesIncludingSubtone", TableOps::DuplicateScope::IncludingSubtone},
    };
    for (const auto &[name, scope] : duplicates) {
        connectOp(name, [w, scope = scope] {
            w->services.commitGrid();
            TableOps t(w->session);
            // Each pair is shown with the cursor on its later channel.
            t.findDuplicates(w->services.currentBank(), scope, [w](int bank, int channel) {
                if (bank != w->services.currentBank())
                    w->services.setCurrentBank(bank);
                GridSelection at = w->services.selection();
                at.anchorRow = at.endRow = channel;
                at.anchorColumn = at.endColumn = 1;
                w->services.setSelection(at);
            });
        });
    }

    // "Shift Channel Up" (Ctrl+U) moves the channel one row up, "Shift Channel Down" (Ctrl+D)
    // one row down. The operation's "up" exchanges a row with the one below, so the names map
    // to the other direction. The Reverse Channel Shift option swaps the two commands, for the
    // menu, toolbar and keys alike; this is the one place it happens.
    for (bool upAction : {true, false}) {
        connectOp(upAction ? "actShiftChannelUp" : "actShiftChannelDown", [w, upAction] {
            const bool up = w->session.settings.shiftdir == 1 ? upAction : !upAction;
            w->services.commitGrid();
            const GridSelection sel = w->services.selection();
            TableOps t = w->ops();
            const int row = t.shiftChannel(w->services.currentBank(), sel, up);
            if (row == 0)
                return;
            w->services.markModified();
            w->services.redrawBank();
            GridSelection moved = sel;
            moved.anchorRow = moved.endRow = row;
            w->services.setSelection(moved);
        });
    }
}

} // namespace korvel
