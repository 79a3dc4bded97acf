#pragma once
// The import browser's two trees (TV1 and tv2) with their buttons and counter, and the five
// selection lists (ListView1..ListView5, on a page of their own) that mirror the trees row
// for row: ticking a tree node ticks everything below it and its rows, and ticking a row
// ticks its node. It draws what a BrowserSelection holds; the ticks live in its widgets
// until Import or Copy To Clipboard take them. A second after a tick the counter shows how
// many talk groups (trunk mode) or frequencies are ticked; its timer is the child "Timer4".
//
//     BrowserTreesWidget trees(browser.selection());
//     tabs->addTab(trees.buildListsPage(), QStringLiteral("Selection Lists"));
//     connect(&browser, &ImportBrowser::treesLoaded, &trees, &BrowserTreesWidget::fill);
//     browser.takeTicks(trees.tickedKeys(BrowserTreesWidget::FirstTree), {});

#include "browserselection.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel {

class BrowserTreesWidget : public QWidget
{
    Q_OBJECT
public:
    enum Tree { FirstTree, SecondTree };

    explicit BrowserTreesWidget(const BrowserSelection &selection, QWidget *parent = nullptr);

    // Builds the page of the five lists, for the window's tabs (made when the window lays
    // out its tabs, so that keyboard focus reaches it in its place).
    QTabWidget *buildListsPage();
    // The talk-group tree and its buttons show in trunk mode only; the first tree then
    // takes the whole width.
    void setSecondTreeShown(bool shown);
    // What the counter counts: the talk groups of the second tree, else the frequencies of
    // the first.
    void setTrunkMode(bool trunk) { m_trunk = trunk; }

    // Draws the selection's trees and lists, nothing ticked, and counts a second later.
    void fill();
    // Nothing shown; the counter reads "0 / 0".
    void clear();
    // Ticks a node as the user does (everything below it and its rows follow).
    void tick(const QString &key);
    QSet<QString> tickedKeys(Tree tree) const;

    QString counterText() const;
    void stopCounter();

private:
    QTreeWidget *treeOf(Tree which) const { return which == FirstTree ? m_tv1 : m_tv2; }
    void addNodes(QTreeWidget *tree, const QList<BrowserSelection::TreeNode> &nodes);
    void fillLists();
    void onItemChanged(QTreeWidgetItem *item, int column);
    void onListItemChanged(QTreeWidgetItem *item, int column);
    void syncListChecks(QTreeWidgetItem *treeItem);
    void setAllTicked(QTreeWidget *tree, bool on);
    void recount();

    const BrowserSelection &m_selection;
    bool m_trunk = false;
    bool m_updatingChecks = false;
    QTreeWidget *m_tv1 = nullptr;
    QTreeWidget *m_tv2 = nullptr;
    QWidget *m_tv2Area = nullptr; // tv2 with its two buttons
    QLabel *m_counterLabel = nullptr; // Label3
    QTimer *m_counter = nullptr;      // Timer4
    QTabWidget *m_listTabs = nullptr;
    QTreeWidget *m_listView[BrowserSelection::ListCount] = {}; // ListView1..ListView5
    QHash<QString, QTreeWidgetItem *> m_treeNodeByKey; // TV1 and tv2
    QHash<QString, QTreeWidgetItem *> m_listRowByKey;  // the five lists
};

} // namespace korvel
