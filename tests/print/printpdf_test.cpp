// Listings end to end: korvel-cli print writes a PDF whose text holds the listing, and the
// print dialog saves the same PDF or reports a missing printer.

#include "support/testenv.h"

#include "core/memfile.h"
#include "print/printdialog.h"
#include "testpaths.h"

#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvel::test {

namespace {

QString cliBinary()
{
    return QStringLiteral(KORVEL_BIN_DIR "/src/korvel-cli");
}

// The PDF's text laid out as on the page, or an empty string without pdftotext.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists(cliBinary()))
            GTEST_SKIP() << "korvel-cli is not built";
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }

    int run(const QStringList &args, QString *err = nullptr)
    {
        QProcess p;
        p.start(cliBinary(), QStringList{QStringLiteral("--home"), home.path(), QStringLiteral("--user-config"),
                                         config.path()} +
                                 args);
        if (!p.waitForFinished(60000))
            return -1;
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }

    QString sample()
    {
        MemoryImage m;
        m.bankTags[0] = QStringLiteral("Police");
        m.at(0, 1, Frequency) = QStringLiteral("0155.0150");
        m.at(0, 1, Tag) = QStringLiteral("County Dispatch");
        const Field fields[] = {Trunk, Record, DelayTime, Beep, PlDpl, Lockout, Attenuator, Mode, Step};
        const char *codes[] = {"0", "1", "2", "0", "8", "0", "1", "3", "7"};
        for (int i = 0; i < 9; ++i)
            m.at(0, 1, fields[i]) = QLatin1String(codes[i]);
        const QString path = work.filePath(QStringLiteral("in.mem"));
        EXPECT_TRUE(writeMemFile(m, Settings(), path).ok);
        return path;
    }

    QTemporaryDir home, config, work;
};

TEST_F(PrintPdf, CliPrintsABankListingToAPdf)
{
    const QString in = sample();
    const QString out = work.filePath(QStringLiteral("bank1.pdf"));
    ASSERT_EQ(run({QStringLiteral("print"), in, out, QStringLiteral("--bank"), QStringLiteral("1")}), 0);
    const QString text = pdfText(out);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Korvel for Uniden +- ")).match(text).hasMatch()) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bank: 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bankname: Police")));
    EXPECT_TRUE(text.contains(QStringLiteral("County Dispatch")));
    EXPECT_TRUE(text.contains(QStringLiteral("Empty")));
    EXPECT_TRUE(text.contains(QStringLiteral("Korvel --- Page 1 / 2")) ||
                text.contains(QStringLiteral("Korvel   ---   Page 1 / 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 / 2")));
    // The tag and the mode keep their own columns on the line of channel 1.
    const QRegularExpression line(QStringLiteral("1:\\s+0155\\.0150\\s+County Dispatch\\s+Off\\s+2\\s+On\\s+Off\\s+88\\.5\\s+Off\\s+On\\s+NFM\\s+Auto"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.left(1200).toStdString();
}

TEST_F(PrintPdf, CliRefusesBadInputWithoutWritingTheOutput)
{
    const QString in = sample();
    const QString out = work.filePath(QStringLiteral("x.pdf"));
    QString err;
    EXPECT_EQ(run({QStringLiteral("print"), in, out}, &err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("usage: korvel-cli print")));
    EXPECT_EQ(run({QStringLiteral("print"), in, out, QStringLiteral("--bank"), QStringLiteral("12")}), 2);
    EXPECT_EQ(run({QStringLiteral("print"), work.filePath(QStringLiteral("missing.mem")), out,
                   QStringLiteral("--search")}),
              1);
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_EQ(run({QStringLiteral("print"), in, out, QStringLiteral("--search")}), 0);
    EXPECT_TRUE(pdfText(out).contains(QStringLiteral("Search / Edge data.")));
}

TEST(PrintDialogTest, OpensOnActiveBankAndSavesTheChosenListingAsPdf)
{
    TestEnv env;
    env.session.image.at(3, 5, Frequency) = QStringLiteral("0460.1250");
    PrintDialog dialog(env.session, 3);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Let's Print..."));
    EXPECT_EQ(dialog.choice(), PrintChoice::ActiveBank);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("choices"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Active Bank"));
    // A look at the window: KORVEL_SCREENSHOTS=DIR saves it there.
    if (const QString shots = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !shots.isEmpty())
        dialog.grab().save(shots + QStringLiteral("/printie.png"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bank4.pdf"));
    env.files.answers << pdf;
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("saveAsPdf"))->click();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(dialog.isVisible());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Bank: 4")));
        EXPECT_TRUE(text.contains(QStringLiteral("305:")));
    }
}

TEST(PrintDialogTest, PrintingWithoutAPrinterSaysSo)
{
    // No printer installed: whatever output Qt falls back to, the user is told and nothing
    // is written.
    TestEnv env;
    PrintDialog dialog(env.session, 0);
    dialog.setPrinterNames([] { return QStringList(); });
    EXPECT_FALSE(dialog.printNow());
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text,
              QStringLiteral("Problem in printerroutine #1\n Err = 482\n Error: No printer is installed. Use \"Save as "
                             "PDF...\" or choose a printer with \"Setup Printer\"."));
    // The same on this machine's own list, when it has no printer.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        PrintDialog plain(env.session, 0);
        EXPECT_FALSE(plain.printNow());
        ASSERT_EQ(env.prompter.shown.size(), 2);
        EXPECT_EQ(env.prompter.shown[1].text, env.prompter.shown[0].text);
    }
    // A PDF file set up as the printer's output prints without a printer.
    QTemporaryDir dir;
    dialog.printer().setOutputFormat(QPrinter::PdfFormat);
    dialog.printer().setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    EXPECT_TRUE(dialog.printNow());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out.pdf"))));
}

TEST(PrintDialogTest, PrintsToThePrinterItWasSetUpFor)
{
    TestEnv env;
    PrintDialog dialog(env.session, 0);
    dialog.setChoice(PrintChoice::SearchData);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    dialog.printer().setOutputFormat(QPrinter::PdfFormat);
    dialog.printer().setOutputFileName(out);
    EXPECT_TRUE(dialog.printNow());
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        EXPECT_TRUE(pdfText(out).contains(QStringLiteral("Search / Edge data.")));
    else
        EXPECT_TRUE(QFile::exists(out));
}

} // namespace

} // namespace korvel::test
