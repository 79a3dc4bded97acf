#pragma once
// "Line Monitor": a non-modal window with the lines on the scanner port as they happen, from
// whichever part of the program talks (time since the port opened, direction, the text with
// CR and LF shown as ␍ ␊, the reply time). It keeps the last lines of its ring; Pause holds the
// view (the ring keeps recording), Clear empties both, the filter box shows only the lines
// that contain its text, Copy puts the selected lines (all shown lines when none is selected)
// on the clipboard and "Save As..." writes the shown lines to a text file.

#include "link/port/linemonitor.h"

#include <QAbstractTableModel>
#include <QTimer>
#include <QWidget>
#include <deque>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace korvel {

class Session;

class LineTableModel : public QAbstractTableModel
{
public:
    enum Column { Time, Port, Direction, Text, Reply, ColumnCount };
    explicit LineTableModel(int capacity, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_capacity(capacity)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void append(const QList<LineEntry> &entries); // drops the oldest beyond the capacity
    void clear();
    const LineEntry &entry(int row) const { return m_rows[size_t(row)]; }
    void setStyle(VisibleStyle style);

private:
    std::deque<LineEntry> m_rows;
    int m_capacity;
    VisibleStyle m_style = VisibleStyle::Symbols;
};

class LineMonitorWindow : public QWidget
{
public:
    // Attaches the ring to the tap while the window exists.
    LineMonitorWindow(Session &session, LineRing &ring, QWidget *parent = nullptr, LineTap &tap = lineTap());
    ~LineMonitorWindow() override;

    // Shows the monitor that belongs to parent (one per parent window), making it on first use
    // over the shared ring. A monitor opened from a modal dialog is that dialog's child, so the
    // user can work it while the dialog runs.
    static LineMonitorWindow *showFor(Session &session, QWidget *parent);

    // Takes the lines recorded since the last look (the window's timer calls it).
    void refresh();
    // The shown (filtered) lines as text, one per line, as Copy and "Save As..." write them.
    QStringList shownLines() const;
    bool paused() const;
    // How CR, LF and other control bytes show: as ␍ ␊ when the view's font has those symbols,
    // else as \r \n.
    void setVisibleStyle(VisibleStyle style) { m_model->setStyle(style); }

private:
    void copyLines();
    void saveAs();
    void clearAll();
    void updateCount();

    Session &m_session;
    LineRing &m_ring;
    LineTap &m_tap;
    LineTapAttachment m_attachment;
    qint64 m_lastSeq = 0;
    LineTableModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QTableView *m_view;
    QLineEdit *m_filter;
    QPushButton *m_pause;
    QLabel *m_count;
    QTimer m_timer;
};

} // namespace korvel
