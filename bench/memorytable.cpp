// How quickly the memory table moves a bank between the grid and the memory image: the grid
// commit, the redraw, a bank switch through the window, and frequency normalisation.

#include "core/filechooser.h"
#include "core/prompter.h"
#include "core/session.h"
#include "editor/table/frequencyentry.h"
#include "editor/window/mainwindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

// Members are destroyed in reverse order, so the window goes before the session, prompter and file
// chooser it was built with.
struct Fixture
{
    ScriptedPrompter prompter;
    ScriptedFileChooser files;
    Session session;
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        session.prompter = &prompter;
        session.files = &files;
        session.image.clearAllChannels();
        // Fills banks 0 through DummyBank, the dummy bank included; bank 2, channel 5 gets
        // "0105.0250", since the bank number times 125 is zero-padded to four digits.
        for (int b = 0; b <= DummyBank; ++b)
            for (int c = 1; c <= ChannelsPerBank; ++c) {
                session.image.at(b, c, Frequency) =
                    QStringLiteral("0%1.%2").arg(100 + c).arg(b * 125, 4, 10, QLatin1Char('0'));
                session.image.at(b, c, Tag) = QStringLiteral("Channel %1").arg(c);
                // The other fields cycle with the channel number, so neighbouring rows differ.
                session.image.at(b, c, PlDpl) = QString::number(c % 140);
                session.image.at(b, c, Mode) = QString::number(c % 4);
                session.image.at(b, c, Step) = QString::number(c % 8);
            }
        // The window is made only after every bank of the image has been filled.
        window = std::make_unique<MainWindow>(session);
        window->resize(1100, 700);
        window->show();
    }
};

void commitGrid(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state)
        f.window->commitGrid();
}
BENCHMARK(commitGrid);

void redrawBank(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state)
        f.window->redrawBank();
}
BENCHMARK(redrawBank);

void switchBank(benchmark::State &state)
{
    Fixture f;
    int bank = 0;
    for (auto _ : state) {
        // Steps 1, 2, ... 9, 0 and round again, so every call moves to a bank other than the
        // current one.
        bank = (bank + 1) % 10;
        f.window->setCurrentBank(bank);
        // Handles the events the switch posted, so their work counts in the time.
        QApplication::processEvents();
    }
}
BENCHMARK(switchBank);

void normaliseFrequencies(benchmark::State &state)
{
    Settings settings;
    const BandPlan plan = builtInBandPlan('A');
    const QStringList typed{QStringLiteral("155.0130"), QStringLiteral("162.55625"),
                            QStringLiteral("151.0025"), QStringLiteral("1000"), QStringLiteral("446.00625")};
    // Each iteration normalises all five entries, so the time reported covers five calls.
    for (auto _ : state)
        for (const QString &t : typed)
            benchmark::DoNotOptimize(normaliseFrequency(t, settings, plan, EntrySource::TextBox));
}
BENCHMARK(normaliseFrequencies);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
