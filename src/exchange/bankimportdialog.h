#pragma once
// The three bank-by-bank import dialogs: "Import frequency data from MEM files" (i2cpart),
// "Import trunk data from MEM files" (trcpart) and "Import data from ICF files" (icfpart2).
// Each reads its source file once, shows it in a viewer, and copies one source bank onto one
// destination bank per "Apply", or every bank at once.

#include "bankimport.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace korvel {

class Session;

class BankImportDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Source { MemChannels, MemTrunkIds, Icf };

    BankImportDialog(Session &session, Source source, QWidget *parent = nullptr);

    // Shows the file dialog; false when the user cancelled (the dialog is then not shown).
    // A name without the file type's extension leaves the dialog empty.
    bool chooseFile();
    // Reads the file into the dialog's copy; false (after the message) when it is refused.
    bool readPath(const QString &path);

    void chooseSource(int bank);
    void chooseDestination(int bank); // 0..9, 10 = Dummy
    int sourceBank() const { return m_source; }
    int destinationBank() const { return m_destination; }
    bool applied() const { return m_applied; }
    bool loaded() const { return m_loaded; }
    bool redNoteVisible() const;

    QTableWidget *viewer() const { return m_viewer; }
    QPushButton *applyButton() const { return m_apply; }
    QRadioButton *destinationButton(int bank) const { return m_destinations.value(bank); }
    QRadioButton *sourceButton(int bank) const { return m_sources.value(bank); }

public slots:
    // Copies the chosen source bank onto the chosen destination; false when nothing was
    // copied (no destination, or the override question answered No).
    bool apply();
    void ok();
    void importAll();
    void toggleNames();

private:
    bool isMem() const { return m_kind != Source::Icf; }
    int sourceCount() const { return isMem() ? 10 : IcfBanks; }
    void fillViewer();
    void updateDestinations();

    Session &m_session;
    Source m_kind;
    MemBankSource m_mem;
    IcfSource m_icf;
    int m_source = 0;
    int m_destination = -1;
    bool m_applied = false;
    bool m_loaded = false; // a source was read (a refused file leaves nothing to copy)
    QPushButton *m_importAll = nullptr;
    bool m_names = false;
    QTableWidget *m_viewer = nullptr;
    QList<QRadioButton *> m_sources;
    QList<QRadioButton *> m_destinations;
    QPushButton *m_namesButton = nullptr;
    QPushButton *m_apply = nullptr;
    QLabel *m_redNote = nullptr;
};

} // namespace korvel
