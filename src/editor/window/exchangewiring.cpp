// CSV export, Advanced Data Import, Web Frequency Catcher, CSV Mapper, and the bank imports
// from MEM and ICF files.

#include "featurewiring.h"

#include "exchange/advancedimportdialog.h"
#include "exchange/bankimportdialog.h"
#include "exchange/csvmapperwindow.h"
#include "exchange/exportcsvdialog.h"
#include "exchange/webcatcherwindow.h"

#include <QPointer>
#include <memory>

namespace korvel {

void wireExchange(MainContext &ctx)
{
    Session &session = ctx.session;
    EditorServices &services = ctx.services;
    QWidget *window = ctx.window;

    ctx.serve("actExportCsvData", [&session, &services, window] {
        // The export writes what the table shows, including an edit not yet committed.
        services.commitGrid();
        // Export saves no undo and does not redraw, since it only reads the session.
        ExportCsvDialog dialog(session, services.currentBank(), window);
        dialog.exec();
    });

    ctx.serve("actAdvancedDataImport", [&session, &services, window] {
        services.commitGrid();
        // The import dialog receives the services and may act on the editor while open; the bank
        // is redrawn after it closes.
        AdvancedImportDialog dialog(session, &services, window);
        dialog.exec();
        services.redrawBank();
    });

    // The shared QPointer lets every trigger reuse one window. Because the window deletes itself
    // on close, the pointer turns null and the next trigger builds a new window.
    auto catcher = std::make_shared<QPointer<WebCatcherWindow>>();
    ctx.serve("actWebFrequencyCatcher", [&session, &services, window, catcher] {
        // An undo point is saved on every trigger, even when an existing window is only presented
        // again.
        services.saveUndo();
        if (!*catcher) {
            *catcher = new WebCatcherWindow(session, &services, window);
            (*catcher)->setAttribute(Qt::WA_DeleteOnClose);
        }
        presentToolWindow(*catcher, window);
    });

    auto mapper = std::make_shared<QPointer<CsvMapperWindow>>();
    // Follows the same reuse pattern as the catcher, but saves no undo and makes the window
    // top-level with Qt::Window.
    ctx.serve("actImportCsvFile", [&session, &services, window, mapper] {
        if (!*mapper) {
            *mapper = new CsvMapperWindow(session, window);
            (*mapper)->setServices(&services);
            (*mapper)->setWindowFlag(Qt::Window);
            (*mapper)->setAttribute(Qt::WA_DeleteOnClose);
        }
        presentToolWindow(*mapper, window);
    });

    // Shared by the three bank imports, which differ only in source. Choosing no file returns
    // before any redraw.
    auto bankImport = [&session, &services, window](BankImportDialog::Source source) {
        services.commitGrid();
        BankImportDialog dialog(session, source, window);
        if (!dialog.chooseFile())
            return;
        // An ICF file that was refused ("Not a valid file!") leaves nothing to show.
        if (source == BankImportDialog::Source::Icf && !dialog.loaded())
            return;
        dialog.exec();
        // The document is marked modified only when the dialog applied something, but the bank is
        // redrawn after every shown dialog.
        if (dialog.applied()) {
            session.doc.modified = true;
            services.markModified();
        }
        services.redrawBank();
    };
    ctx.serve("actFrequenciesFromMemFile", [bankImport] { bankImport(BankImportDialog::Source::MemChannels); });
    ctx.serve("actTrunkIdsAndTagsFromMemFile", [bankImport] { bankImport(BankImportDialog::Source::MemTrunkIds); });
    ctx.serve("actImportIcfFileAdvanced", [bankImport] { bankImport(BankImportDialog::Source::Icf); });
}

} // namespace korvel
