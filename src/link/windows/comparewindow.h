#pragma once
// Scanner > Compare With Scanner...: reads the scanner (all banks or one) into an image of
// its own, without touching the document, and lists the differences channel by channel and
// field by field (bank, channel, field, the file's value, the scanner's value). Each row can
// take the scanner's value into the document or keep the file's; the window is modal, so
// everything it changed is one undo step of its menu command. Offline it compares the
// document with another MEM file or with the record of the last transfer.

#include "link/port/jobrunner.h"
#include "link/transfer/transferjob.h"

#include "core/editorservices.h"
#include "core/memdiff.h"

#include <QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace korvel {

class Session;

class CompareWindow : public QDialog
{
    Q_OBJECT
public:
    // The sources of the list, in its order after the eleven scanner entries.
    enum Source { ScannerAll = 0, ScannerBank1 = 1, MemFile = 11, Record = 12 };

    CompareWindow(Session &session, EditorServices &services, QWidget *parent = nullptr);
    ~CompareWindow() override;

    // Compares with the source chosen in the list (a scanner read runs as a job).
    void compare();
    bool jobRunning() const { return m_runner.busy(); }
    JobRunner &runner() { return m_runner; }
    const std::vector<ImageDifference> &differences() const { return m_diffs; }
    // Row choices: true = the scanner's (other) value is in the document.
    bool taken(int row) const { return m_taken.at(size_t(row)); }
    void setChoice(const QList<int> &rows, bool take);

protected:
    void done(int result) override;

private:
    void buildUi();
    void showDifferences(const MemoryImage &other, const DiffScope &scope, const QString &otherTitle);
    void readScanner(int bank);
    void setBusy(bool on);

    Session &m_session;
    EditorServices &m_services;
    std::unique_ptr<MemoryImage> m_original; // the document when compared
    std::unique_ptr<MemoryImage> m_other;
    std::vector<ImageDifference> m_diffs;
    std::vector<bool> m_taken;

    JobRunner m_runner;
    QueuedJobUi m_ui;
    StopFlag m_stop;
    std::unique_ptr<LinePort> m_port;
    std::unique_ptr<LineTransport> m_transport;
    std::unique_ptr<TransferData> m_data;
    std::unique_ptr<TransferJob> m_job;

    QComboBox *m_source = nullptr;
    QPushButton *m_compareButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_take = nullptr;
    QPushButton *m_keep = nullptr;
    QPushButton *m_takeAll = nullptr;
    QPushButton *m_keepAll = nullptr;
};

} // namespace korvel
