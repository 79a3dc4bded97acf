// File > Print... opens the print dialog on the window's current bank.

#include "windowfixture.h"

#include "print/printdialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace korvel::test {

TEST_F(WindowTest, PrintMenuOpensThePrintDialogOnTheCurrentBank)
{
    openWindow();
    putChannel(7, QStringLiteral("0155.0150"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listing.pdf"));
    // The queued file answer is the PDF path, so Save as PDF writes there without a real file
    // chooser.
    env.files.answers << pdf;

    bool shown = false;
    // The zero-delay timer fires inside the modal dialog's event loop, where the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<PrintDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = true;
        EXPECT_EQ(dialog->choice(), PrintChoice::ActiveBank);
        dialog->findChild<QPushButton *>(QStringLiteral("saveAsPdf"))->click();
    });
    win->findChild<QAction *>(QStringLiteral("actPrint"))->trigger();
    // `shown` proves the callback ran, because `ASSERT_TRUE` inside the lambda only returns from
    // the lambda.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QFile::exists(pdf));
}

} // namespace korvel::test
