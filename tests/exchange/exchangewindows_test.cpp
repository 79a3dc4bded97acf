// The export, import and mapper windows driven as a user would, through the main window's
// actions where they are reached from there.

#include "support/modalwait.h"
#include "support/testenv.h"

#include "core/memfile.h"
#include "core/textfile.h"
#include "editor/window/mainwindow.h"
#include "editor/table/tableeditor.h"
#include "exchange/advancedimportdialog.h"
#include "exchange/csvexport.h"
#include "exchange/csvmapperwindow.h"
#include "exchange/exportcsvdialog.h"
#include "exchange/webcatcherwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Clears the bank and fills channels 1, 12 and 23 (r + 1 + r × 10 for r = 0, 1, 2), writing each
// row's twelve texts to field numbers 1 to 12 in order.
void fillBank(MemoryImage &m, int bank)
{
    m.clearBank(bank);
    const char *rows[][12] = {
        {"0155.2200", "Fire North", "0", "0", "3", "1", "1", "12", "0", "1", "3", "3"},
        {"0462.5625", "FRS 1", "1", "0", "0", "0", "0", "0", "1", "0", "0", "8"},
        {"0121.5000", "Guard", "0", "0", "4", "0", "1", "160", "0", "0", "2", "1"},
    };
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 12; ++f)
            m.at(bank, r + 1 + r * 10, f + 1) = QString::fromLatin1(rows[r][f]);
}

// TestEnv supplies the session, the queued file-dialog answers and the prompter. openWindow sets
// the model flags on the session before the MainWindow is built from it, and win stays empty until
// then.
class ExchangeWindows : public ::testing::Test
{
protected:
    TestEnv env;
    std::unique_ptr<MainWindow> win;
    QTemporaryDir dir;

    void openWindow(Model model)
    {
        env.session.settings.flags = ModelFlags::fromModel(model);
        win = std::make_unique<MainWindow>(env.session);
        win->resize(1100, 700);
        win->show();
    }
};

// The first queued answer is an empty name, standing for a cancelled file dialog, so the first OK
// leaves the dialog open. The second answer gives the target and closes it. onModal runs the
// checks once the modal dialog appears, and checked shows they ran.
TEST_F(ExchangeWindows, ExportFromTheFileMenu)
{
    openWindow(Model::BC785D);
    fillBank(env.session.image, 1);
    win->setCurrentBank(1);
    const QString target = dir.filePath(QStringLiteral("bank2"));
    env.files.answers << QString() << target; // first cancelled: the dialog stays open
    bool checked = false;
    onModal([&](QWidget *w) {
        auto *dialog = qobject_cast<ExportCsvDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export CSV data"));
        EXPECT_EQ(dialog->choice(), ExportChoice::CurrentBank);
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("ok"));
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        checked = true;
    });
    win->action(QStringLiteral("actExportCsvData"))->trigger();
    ASSERT_TRUE(checked);
    // Both file dialogs were requested, and the first with the CSV filter.
    ASSERT_EQ(env.files.requests.size(), 2);
    EXPECT_EQ(env.files.requests[0].filter, QStringLiteral("Comma Separated Files (*.csv)|*.csv"));
    // The export added .csv to the chosen name.
    const QStringList lines = readTextLines(target + QStringLiteral(".csv"));
    ASSERT_EQ(lines.size(), 101);
    // Channel 1 of bank index 1 reads "2,101", that is bank + 1 and index × 100 + channel. Record
    // shows On from the aux field, although rec is 0.
    EXPECT_EQ(lines[1], QStringLiteral("2,101,0155.2200,Fire North,Off,4,On,On,100.0,Off,On,NFM,12.5"));
}

// With the dummy bank current, the bank box starts on index 0.
TEST_F(ExchangeWindows, AdvancedDataImportMovesAndWritesValues)
{
    openWindow(Model::BC250D);
    env.session.currentBank = DummyBank;
    AdvancedImportDialog dialog(env.session, win.get());
    dialog.show();
    EXPECT_EQ(dialog.chosenBank(), 0); // bank "1" while the dummy bank is current

    QString text;
    // This builds 150 table cells. Value i is 400 + i / 10, a point, and (i % 10) × 125 in four
    // digits, so i = 1 gives 400.0125 and i = 149 gives 414.1125. The trailing "Ch.5 400.0000"
    // repeats i = 0, and the found list still counts 150.
    for (int i = 0; i < 150; ++i)
        text += QStringLiteral("<td>%1.%2</td>\n").arg(400 + i / 10).arg(i % 10 * 125, 4, 10, QLatin1Char('0'));
    text += QStringLiteral("Ch.5 400.0000");
    dialog.importText(text);
    EXPECT_EQ(dialog.foundList()->count(), 150);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("foundCount"))->text(), QStringLiteral("150"));

    // Nothing chosen yet: the questions, answered No.
    env.prompter.answer(Prompter::No);
    // Each answer is queued before the call that asks. exportToTable asks whether to close anyway,
    // while exportToClipboard only reports.
    dialog.exportToTable();
    env.prompter.answer(Prompter::No);
    dialog.exportToClipboard();
    EXPECT_EQ(env.prompter.texts(), (QStringList{QStringLiteral("You did not select any frequencies. Close this window anyway?"),
                                                 QStringLiteral("You did not select any frequencies.")}));
    dialog.moveOneLeft();
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("Select an item from the right list."));

    // One hundred values move first, then the remaining 50.
    dialog.moveHundredRight();
    EXPECT_EQ(dialog.selectedList()->count(), 100);
    dialog.moveAllRight();
    EXPECT_EQ(dialog.selectedList()->count(), 150);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("selectedCount"))->text(), QStringLiteral("150"));
    // Double-clicking the first selected value, 400.0000, sends it back to the found list.
    // moveOneRight then appends it, so the selection starts at 400.0125 and ends with 400.0000.
    emit dialog.selectedList()->itemDoubleClicked(dialog.selectedList()->item(0));
    EXPECT_EQ(dialog.foundValues(), QStringList{QStringLiteral("400.0000")});
    dialog.foundList()->setCurrentRow(0);
    dialog.moveOneRight();
    EXPECT_EQ(dialog.selectedValues().last(), QStringLiteral("400.0000"));

    // 150 selected values write 100 channels, each as typing it gives, and say so; the tag
    // stays.
    dialog.findChild<QComboBox *>(QStringLiteral("bank"))->setCurrentIndex(3);
    // Index 3 of the bank box is bank 3 of the image.
    env.session.image.clearBank(3);
    env.session.image.at(3, 1, Tag) = QStringLiteral("keep");
    dialog.exportToTable();
    // Only 100 channels exist, so the first 100 selected values fill them. Channel 1 takes
    // 400.0125, since 400.0000 now comes last, stored with a leading 0 as typing would give it.
    EXPECT_EQ(env.session.image.at(3, 1, Frequency), QStringLiteral("0400.0125"));
    EXPECT_EQ(env.session.image.at(3, 100, Frequency), QStringLiteral("0") + dialog.selectedValues()[99]);
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("100 frequencies written; 50 did not fit in the bank."));
    // Only the frequency is written, so the tag stays.
    EXPECT_EQ(env.session.image.at(3, 1, Tag), QStringLiteral("keep"));
    EXPECT_TRUE(dialog.tableChanged());
    EXPECT_TRUE(env.session.doc.modified);

    // A start near the end writes up to channel 100 only; the box keeps 1..100.
    auto *start = dialog.findChild<QLineEdit *>(QStringLiteral("startChannel"));
    // Typing 250 and finishing the edit brings the box back to 100.
    start->setText(QStringLiteral("250"));
    emit start->editingFinished();
    EXPECT_EQ(start->text(), QStringLiteral("100"));
    env.session.image.clearBank(4);
    dialog.findChild<QComboBox *>(QStringLiteral("bank"))->setCurrentIndex(4);
    // The text is set without finishing the edit and is still used. A start of 97 leaves room for
    // four values: channels 97..100 take the first four, and channel 96 keeps the cleared "0".
    start->setText(QStringLiteral("97"));
    dialog.exportToTable();
    EXPECT_EQ(env.session.image.at(4, 97, Frequency), QStringLiteral("0400.0125"));
    EXPECT_EQ(env.session.image.at(4, 100, Frequency), QStringLiteral("0") + dialog.selectedValues()[3]);
    EXPECT_EQ(env.session.image.at(4, 96, Frequency), QStringLiteral("0"));

    dialog.exportToClipboard();
    // The clipboard gets the values as found, without the leading 0, each followed by CRLF.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("400.0125\r\n400.0250\r\n")));
}

// Pressing the button harvests the current clipboard at once, and units, commas and semicolons are
// not taken as values. The reject is queued with a zero-delay timer, so it runs from the event
// loop after the signal handler returns.
TEST_F(ExchangeWindows, WebCatcherHarvestsTheClipboardAtOnce)
{
    openWindow(Model::BC250D);
    QApplication::clipboard()->setText(QStringLiteral("Tower 118.700 MHz, Ground 121.900; ATIS 127.125"));
    win->action(QStringLiteral("actWebFrequencyCatcher"))->trigger();
    auto *catcher = win->findChild<WebCatcherWindow *>();
    ASSERT_NE(catcher, nullptr);
    EXPECT_TRUE(catcher->isVisible());
    QStringList found;
    QObject::connect(catcher, &WebCatcherWindow::importDialogOpened, [&found](QDialog *d) {
        found = static_cast<AdvancedImportDialog *>(d)->foundValues();
        QTimer::singleShot(0, d, &QDialog::reject);
    });
    QTest::mouseClick(catcher->findChild<QPushButton *>(QStringLiteral("pressToImport")), Qt::LeftButton);
    EXPECT_EQ(found, (QStringList{QStringLiteral("118.700"), QStringLiteral("121.900"), QStringLiteral("127.125")}));
    catcher->close();
}

// The catcher stays open beside the table: what is typed into the table meanwhile survives
// its "Export To Table:".
TEST_F(ExchangeWindows, WebCatcherExportKeepsEditsTypedMeanwhile)
{
    openWindow(Model::BC250D);
    // texts() is the table's model. Its rows count from 0, so row 4 is channel 5 and row 0 is
    // channel 1.
    BankTexts &model = win->tableEditor().texts();
    win->action(QStringLiteral("actWebFrequencyCatcher"))->trigger();
    auto *catcher = win->findChild<WebCatcherWindow *>();
    ASSERT_NE(catcher, nullptr);
    // Typed into the table while the catcher stands open, not committed yet.
    model.setTextOf(4, Frequency, QStringLiteral("0155.5500"));
    model.setTextOf(4, Tag, QStringLiteral("Typed meanwhile"));
    model.setTextOf(0, Tag, QStringLiteral("Tag of channel 1"));
    QApplication::clipboard()->setText(QStringLiteral("Tower 118.700 MHz, Ground 121.900"));
    // The queued call runs from the event loop while the import dialog is up. It moves every value
    // right, clicks Export To Table, and only then queues the close.
    QObject::connect(catcher, &WebCatcherWindow::importDialogOpened, [](QDialog *d) {
        auto *dialog = static_cast<AdvancedImportDialog *>(d);
        QTimer::singleShot(0, d, [dialog] {
            dialog->moveAllRight();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("exportTable")), Qt::LeftButton);
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
    });
    QTest::mouseClick(catcher->findChild<QPushButton *>(QStringLiteral("pressToImport")), Qt::LeftButton);
    // processEvents lets the queued calls run before the image is read.
    QApplication::processEvents();
    const MemoryImage &image = env.session.image;
    // The catcher's values fill channels 1 and 2 of bank 0. Channel 1's frequency is replaced
    // while its uncommitted tag is kept, and channel 5's typed frequency and tag survive the
    // export.
    EXPECT_EQ(image.at(0, 1, Frequency), QStringLiteral("0118.7000")); // as typing gives it
    EXPECT_EQ(image.at(0, 2, Frequency), QStringLiteral("0121.9000"));
    EXPECT_EQ(image.at(0, 1, Tag), QStringLiteral("Tag of channel 1"));
    EXPECT_EQ(image.at(0, 5, Tag), QStringLiteral("Typed meanwhile"));
    EXPECT_EQ(image.at(0, 5, Frequency), QStringLiteral("0155.5500"));
    // And the redrawn table shows both.
    EXPECT_EQ(model.textOf(4, Tag), QStringLiteral("Typed meanwhile"));
    EXPECT_EQ(model.textOf(0, Frequency), QStringLiteral("0118.7000"));
    catcher->close();
}

TEST_F(ExchangeWindows, ExportMapperPasteRoundTripOfABank)
{
    openWindow(Model::BC785D);
    MemoryImage &image = env.session.image;
    fillBank(image, 0);
    // Tags that start like the switch texts and carry a Latin-1 letter.
    for (int f = Frequency; f <= Step; ++f) {
        image.at(0, 40, f) = image.at(0, 1, f);
        image.at(0, 41, f) = image.at(0, 1, f);
    }
    // These tags begin like On and Off and carry é, so neither the mapper nor the paste may turn
    // them into switch texts.
    image.at(0, 40, Tag) = QStringLiteral("ONEIDA CO FIRE");
    image.at(0, 41, Tag) = QStringLiteral("OFFICE Caf\u00e9");
    // redrawBank shows the changed image in the table before the export and paste.
    win->redrawBank();
    const QString csv = dir.filePath(QStringLiteral("bank1.csv"));
    ASSERT_TRUE(writeCsvExport(image, ExportChoice::CurrentBank, 0, csv).ok);

    win->action(QStringLiteral("actImportCsvFile"))->trigger();
    auto *mapper = win->findChild<CsvMapperWindow *>();
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->windowTitle(), QStringLiteral("CSV Mapper: Import And Modify CSV Files .104"));
    // The CSV's header line lands in grid row 1, so channel c sits in grid row c + 1 (channel 40
    // in row 41). CSV column k sits in grid column k, with column 0 holding row numbers.
    mapper->openPath(csv);
    MapperGrid &grid = mapper->grid();
    EXPECT_EQ(grid.rows(), 111);
    EXPECT_EQ(grid.cell(0, 3), QStringLiteral("Frequency (MHz)"));
    EXPECT_EQ(grid.cell(0, 4), QStringLiteral("Tag/Name"));
    EXPECT_EQ(grid.cell(2, 3), QStringLiteral("0155.2200"));
    // The mapper keeps the tags as written: case and Latin-1 letters alike.
    EXPECT_EQ(grid.cell(41, 4), QStringLiteral("ONEIDA CO FIRE"));
    EXPECT_EQ(grid.cell(42, 4), QStringLiteral("OFFICE Caf\u00e9"));

    // Frequency to Step of channels 1..100 (grid rows 2..101) to the clipboard ...
    mapper->select(2, 3, 101, 13);
    // Rows 2..101 are channels 1..100, and columns 3..13 run from Frequency to Step, giving 100
    // rows by 11 columns.
    EXPECT_EQ(mapper->statusText(), QStringLiteral("Selection: 100 Rows x 11 Cols | Row:2 | RowSel:101 | Col:3 | ColSel:13"));
    mapper->copy();
    // ... and pasted into bank 3 of the table.
    win->setCurrentBank(2);
    GridSelection at;
    win->setSelection(at);
    win->action(QStringLiteral("actPaste"))->trigger();
    // The image is read next, so the pasted table texts are committed to it first.
    win->commitGrid();
    for (int c = 1; c <= 100; ++c) {
        // Channels that are empty in bank 0 must come out empty in bank 2.
        if (image.isEmptyChannel(0, c)) {
            EXPECT_TRUE(image.isEmptyChannel(2, c)) << c << " " << image.at(2, c, Frequency).toStdString();
            continue;
        }
        for (int f = Frequency; f <= Step; ++f) {
            // Record and AuxFlag are checked apart below, since the CSV's Record column carries
            // the aux flag.
            if (f == Record || f == AuxFlag)
                continue;
            QString expected = image.at(0, c, f);
            if (f == Tag) // the table's own paste takes characters up to code 126 only
                expected.remove(QRegularExpression(QStringLiteral("[^\\x{0}-\\x{7e}]")));
            EXPECT_EQ(image.at(2, c, f), expected) << "channel " << c << " field " << f;
        }
        // The CSV's Record column carries the aux flag; the table's Record column takes it.
        EXPECT_EQ(image.at(2, c, Record), image.at(0, c, AuxFlag)) << c;
    }
    EXPECT_EQ(image.at(2, 40, Tag), QStringLiteral("ONEIDA CO FIRE"));
    // The é, above code 126, is dropped by the table's paste.
    EXPECT_EQ(image.at(2, 41, Tag), QStringLiteral("OFFICE Caf"));
    mapper->close();
}

// The mapper with a real mouse: the status follows clicks, a double click on a column's
// caption sorts by that column (ascending, then descending), and "Add Column" adds one.
TEST_F(ExchangeWindows, MapperStatusSortingAndAddColumnByMouseAndMenu)
{
    CsvMapperWindow mapper(env.session);
    mapper.resize(900, 600);
    mapper.show();
    const QString path = dir.filePath(QStringLiteral("names.csv"));
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("146.5000,Charlie"), QStringLiteral("145.1000,Alpha"),
                                      QStringLiteral("147.2000,Bravo")}).ok);
    mapper.openPath(path);
    QTableView *view = mapper.view();
    auto centre = [view](int row, int column) { return view->visualRect(view->model()->index(row, column)).center(); };
    // The three lines have no heading. first finds the first grid row holding data in column 1,
    // without assuming where the open places it.
    int first = -1;
    for (int r = 1; r < mapper.grid().rows() && first < 0; ++r)
        if (!mapper.grid().cell(r, 1).isEmpty())
            first = r;
    ASSERT_GE(first, 1);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre(first, 1));
    // A plain click selects one cell, and RowSel and ColSel repeat Row and Col.
    EXPECT_EQ(mapper.statusText(),
              QStringLiteral("Selection: 1 Rows x 1 Cols | Row:%1 | RowSel:%1 | Col:1 | ColSel:1").arg(first));
    // Shift-click extends from the anchor. Row and Col give the clicked cell (first + 2, column
    // 2), RowSel and ColSel keep the anchor (first, column 1), and the size reads 3 rows by 2
    // columns.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(first + 2, 2));
    EXPECT_EQ(mapper.statusText(), QStringLiteral("Selection: 3 Rows x 2 Cols | Row:%1 | RowSel:%2 | Col:2 | ColSel:1")
                                       .arg(first + 2)
                                       .arg(first));

    auto names = [&] {
        QStringList n;
        for (int r = first; r < first + 3; ++r)
            n << mapper.grid().cell(r, 2);
        return n;
    };
    // Through the window system, as a mouse does it: press, release, press, release.
    auto doubleClick = [&](int row, int column) {
        // The point is mapped from the viewport into the window, because the event goes to the
        // window handle.
        QTest::mouseDClick(mapper.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           view->viewport()->mapTo(&mapper, centre(row, column)));
        QApplication::processEvents();
    };
    // Row 0 is the caption row, and a double click there sorts by column 2, ascending the first
    // time.
    doubleClick(0, 2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")}));
    EXPECT_EQ(mapper.grid().cell(first, 1), QStringLiteral("145.1000")); // whole rows move
    // Waiting past the double-click interval keeps the two double clicks apart.
    QTest::qWait(QApplication::doubleClickInterval() + 50); // two double clicks, not one triple click
    doubleClick(0, 2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Charlie"), QStringLiteral("Bravo"), QStringLiteral("Alpha")}));

    const int columns = mapper.grid().columns();
    auto *add = mapper.findChild<QAction *>(QStringLiteral("actAddColumn"));
    ASSERT_NE(add, nullptr);
    add->trigger();
    // Both the grid and the view's model gain one column.
    EXPECT_EQ(mapper.grid().columns(), columns + 1);
    EXPECT_EQ(view->model()->columnCount(), columns + 1);
}

TEST_F(ExchangeWindows, MapperOpensTheRealListsAndSaves)
{
    CsvMapperWindow mapper(env.session);
    mapper.show();
    const QDir lists(fixturePath(QStringLiteral("frequency-lists")));
    if (!lists.exists())
        GTEST_SKIP() << "fixtures folder absent";
    // The frequency and name/tag columns the mapper finds in each CSV.
    struct Case
    {
        const char *file;
        int frequencyColumn;
        int nameColumn;
    };
    const Case cases[] = {
        {"chirp_US_Marine_VHF_Channels.csv", 3, 2},
        {"reband_radioreference_export_style.csv", 1, 6},
        {"reband_uniden_bc125at_style.csv", 3, 2},
        {"seattleacs_IcomCS_2m.csv", 3, 2},
        {"seattleacs_RTSystems_2m.csv", 2, 7},
        // The worksheet's heading has line breaks inside quoted cells, and line ends always end
        // a line: "Display Name" lands one column left of its data. The RX frequencies carry
        // no heading the caption texts know and are found by their values.
        {"seattleacs_ICS-217A_20250922.csv", 5, 2},
    };
    // Each case names the grid columns where the frequency and tag captions must appear. An empty
    // prompter.shown means opening the file raised no message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        mapper.openPath(lists.filePath(QLatin1String(c.file)));
        EXPECT_TRUE(env.prompter.shown.isEmpty());
        const MapperGrid &g = mapper.grid();
        // More than 11 rows means lines were placed beyond the caption row.
        EXPECT_GT(g.rows(), 11);
        EXPECT_EQ(g.cell(0, c.frequencyColumn), QStringLiteral("Frequency (MHz)"));
        EXPECT_EQ(g.cell(0, c.nameColumn), QStringLiteral("Tag/Name"));
        int frequencies = 0;
        // This counts the columns captioned as frequencies, and each file needs at least one.
        for (int col = 1; col < g.columns(); ++col)
            frequencies += g.cell(0, col) == QLatin1String("Frequency (MHz)");
        EXPECT_GE(frequencies, 1);
    }
    // Every file opens; the plain list has no comma in a line, so by default nothing is
    // placed, and without that filter every line is.
    for (const QString &name : lists.entryList(QDir::Files)) {
        mapper.openPath(lists.filePath(name));
        EXPECT_TRUE(env.prompter.shown.isEmpty()) << name.toStdString();
        // The plain list has no commas, so with the comma filter on by default no line is placed
        // and row 1 stays empty.
        if (name.startsWith(QLatin1String("folahey"))) {
            EXPECT_EQ(mapper.grid().cell(1, 1), QString());
        }
    }
    // Without the comma filter every line is placed.
    mapper.findChild<QCheckBox *>(QStringLiteral("filterComma"))->setChecked(false);
    mapper.openPath(lists.filePath(QStringLiteral("folahey_frequencies.txt")));
    EXPECT_EQ(mapper.grid().cell(2, 1), QStringLiteral("462.5625 MHz"));

    const QString out = dir.filePath(QStringLiteral("mapped"));
    // The queued answer names the save file without an extension, and saveAsCsv adds .csv.
    env.files.answers << out;
    mapper.saveAsCsv();
    const QStringList saved = readTextLines(out + QStringLiteral(".csv"));
    // There is one saved line per grid row: the banner first, then each row's number before its
    // cells.
    ASSERT_EQ(saved.size(), mapper.grid().rows());
    EXPECT_EQ(saved[0], QStringLiteral("TrunkSitegrab,data,Vandrel,The Netherlands"));
    EXPECT_TRUE(saved[2].startsWith(QStringLiteral("2,462.5625 MHz,")));
    mapper.close();
}

} // namespace
