#pragma once
// The main window's scanner commands: "&Read Data From Scanner" (F5), "&Send Data To
// Scanner" (F6) with every check before and after the transfer dialog, and Direct Tune.
// The dialog itself is opened through a function the window supplies, so this logic holds
// no widget.

#include <QString>
#include <array>
#include <functional>

namespace korvel {

class Session;
class EditorServices;
enum class TransferMode;

class TransferCommands
{
public:
    struct DialogResult
    {
        bool namesReadOk = false;
        std::array<QString, 10> bankNames;
        // A read of every bank's channels ran to its end without merging: the scanner's
        // memory replaced the document.
        bool wholeRead = false;
    };
    // Shows the transfer dialog modally in the given mode and returns what it read.
    using OpenDialog = std::function<DialogResult(TransferMode)>;

    TransferCommands(Session &session, EditorServices &services, OpenDialog openDialog,
                     std::function<bool()> save);

    void readFromScanner();
    void sendToScanner();

    // Direct Tune: the menu item's check mark; while on, every selection change tunes.
    void setDirectTune(bool on) { m_directTune = on; }
    bool directTune() const { return m_directTune; }
    void selectionChanged(int bank, int row);
    // "MA" + the row's absolute channel with at least three digits (1000 as "000").
    static QString directTuneCommand(int bank, int row);

private:
    Session &m_session;
    EditorServices &m_services;
    OpenDialog m_openDialog;
    std::function<bool()> m_save;
    bool m_directTune = false;
};

} // namespace korvel
