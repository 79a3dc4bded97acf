#pragma once
// A main window on a temporary program folder, driven with mouse and key events.

#include "support/testenv.h"

#include "core/columns.h"
#include "editor/table/editorstrip.h"
#include "editor/window/mainwindow.h"
#include "editor/table/memorygrid.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace korvel::test {

// Catches the URLs the program hands to the desktop (help pages, manual) instead of opening them.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

class WindowTest : public ::testing::Test
{
protected:
    TestEnv env;
    std::unique_ptr<MainWindow> win;

    Settings &settings() { return env.session.settings; }
    MemoryImage &image() { return env.session.image; }

    void openWindow(Model model = Model::BC250D)
    {
        settings().flags = ModelFlags::fromModel(model);
        win = std::make_unique<MainWindow>(env.session);
        win->resize(1100, 700);
        win->show();
    }
    MemoryGrid *grid() { return win->grid(); }
    int columnOf(Field f) { return win->tableEditor().texts().columnOf(f); }

    // Mouse click on a cell (row 1..100); with Shift it extends the selection.
    void click(int row, Field f, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QModelIndex i = grid()->model()->index(row - 1, columnOf(f));
        grid()->scrollTo(i);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, mods, grid()->visualRect(i).center());
    }
    void typeInGrid(const QString &text, bool enter = true)
    {
        QTest::keyClicks(grid(), text);
        if (enter)
            QTest::keyClick(grid(), Qt::Key_Return);
    }
    void typeInTextBox(const QString &text)
    {
        QLineEdit *box = win->strip()->textBox();
        box->setFocus();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The stored code after the grid has been committed.
    QString stored(int row, Field f, int bank = -1)
    {
        win->commitGrid();
        return image().at(bank < 0 ? env.session.currentBank : bank, row, f);
    }
    // Puts a channel into the image and shows it.
    void putChannel(int row, const QString &freq, Field f = Frequency, const QString &code = QString())
    {
        image().at(env.session.currentBank, row, Frequency) = freq;
        if (f != Frequency)
            image().at(env.session.currentBank, row, f) = code;
        win->redrawBank();
    }
};

} // namespace korvel::test
