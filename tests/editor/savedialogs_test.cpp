// Save dialogs for what is made from the document (CSV export, PDF listing) start beside the
// open MEM file and suggest its name; an unnamed document falls back to the usual folder.

#include "windowfixture.h"

#include "core/memfile.h"
#include "exchange/exportcsvdialog.h"
#include "print/printdialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace korvel::test {

TEST_F(WindowTest, ExportAndPdfDialogsStartBesideTheOpenFile)
{
    openWindow(Model::BC796D);
    QTemporaryDir docs;
    const QString mem = docs.filePath(QStringLiteral("paste.mem"));
    putChannel(1, QStringLiteral("0155.0150"));
    // Saving the image makes `paste.mem` a real file in the temporary folder that the named cases
    // point the document at.
    ASSERT_TRUE(writeMemFile(image(), settings(), mem).ok);
    struct Case
    {
        const char *name;
        bool named;
        const char *action;
        const char *button;
        const char *title;
        QString fileName;
    };
    // Each row names the action, the button clicked inside the opened dialog, and the title and
    // suggested name the save request must carry; named cases take the MEM file's base name with
    // the new extension.
    const Case cases[] = {
        {"csv of paste.mem", true, "actExportCsvData", "ok", "Export CSV data", "paste.csv"},
        {"pdf of paste.mem", true, "actPrint", "saveAsPdf", "Save as PDF", "paste.pdf"},
        {"pdf untitled", false, "actPrint", "saveAsPdf", "Save as PDF", "listing.pdf"},
        {"csv untitled", false, "actExportCsvData", "ok", "Export CSV data", "export.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // `Untitled` as the name makes the document unnamed, so the folder falls back to the
        // session's start folder.
        env.session.doc.name = c.named ? mem : QStringLiteral("Untitled");
        env.files.requests.clear();
        // With no queued answer the save request is recorded and then cancelled, so nothing is
        // written.
        env.files.answers.clear(); // the save dialog is cancelled
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget *d = QApplication::activeModalWidget();
            ASSERT_TRUE(d);
            shown = true;
            d->findChild<QPushButton *>(QLatin1String(c.button))->click();
            // The dialog is closed after the click, so `trigger` returns and the next case starts
            // with no modal widget.
            d->close();
        });
        win->action(QLatin1String(c.action))->trigger();
        ASSERT_TRUE(shown);
        ASSERT_EQ(env.files.requests.size(), 1);
        const auto &r = env.files.requests[0];
        EXPECT_EQ(r.title, QLatin1String(c.title));
        EXPECT_EQ(r.fileName, c.fileName);
        if (c.named)
            EXPECT_EQ(QDir(r.folder), QDir(docs.path()));
        else
            EXPECT_EQ(r.folder, env.session.startFolder());
        EXPECT_FALSE(r.folder.isEmpty());
    }
}

} // namespace korvel::test
