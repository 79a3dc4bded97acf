#pragma once
// The general scanner parameters (form bc780set): the system options of menu 3, the FIPS
// codes and the memory reset. Holds its own port from opening to closing; the sequences run
// on the job thread while the window shows the hourglass.

#include "link/setup/generalparams.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel {

class LinePort;
class ScannerSession;
class Session;

class GeneralParamsDialog : public QDialog
{
    Q_OBJECT
public:
    // port: the scanner door (tests); by default the port the settings name.
    explicit GeneralParamsDialog(Session &session, QWidget *parent = nullptr,
                                 std::unique_ptr<LinePort> port = {});
    ~GeneralParamsDialog() override;

    QComboBox *rowList(generalparams::Row row) const { return m_lists[row]; }
    QLabel *rowLabel(generalparams::Row row) const { return m_labels[row]; }
    QLineEdit *fipsBox(int slot) const { return m_fips[slot - 1]; } // slot 1..15
    QGroupBox *fipsFrame() const { return m_fipsFrame; }
    QLineEdit *resetBox() const { return m_resetBox; }
    QPushButton *resetButton() const { return m_reset; }
    QPushButton *readButton() const { return m_read; }
    QPushButton *sendButton() const { return m_send; }
    ScannerSession &scanner() { return *m_scanner; }
    bool busy() const;
    void waitIdle();

public Q_SLOTS:
    void readFromScanner();
    void sendToScanner();
    void storeFips();
    void clearFips();
    void resetScanner();

Q_SIGNALS:
    void sequenceFinished();

private:
    generalparams::Positions positions() const;
    generalparams::FipsBoxes fipsBoxes() const;
    void showFips(const generalparams::FipsBoxes &boxes);
    void setBusy(bool on);

    Session &m_session;
    std::unique_ptr<ScannerSession> m_scanner;
    std::array<QComboBox *, generalparams::RowCount> m_lists{};
    std::array<QLabel *, generalparams::RowCount> m_labels{};
    std::array<QLineEdit *, generalparams::FipsSlots> m_fips{};
    QGroupBox *m_fipsFrame = nullptr;
    QLineEdit *m_resetBox = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_read = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace korvel
