/*
 * Shows a BrowserSelection as two checkable trees and five tabbed lists, keeps ticks in step
 * between tree nodes and list rows through their shared keys, and shows a count of ticked leaves
 * after a one-second pause. fill() adds the nodes, then fillLists() builds the rows and the two
 * key maps; clear() empties everything. m_updatingChecks is set while code changes check states
 * itself, so the itemChanged handlers ignore the signals this raises instead of acting on them
 * again. The widget only reads the selection: callers take tickedKeys() and hand them to the
 * selection's tickFromTrees. m_trunk chooses which tree the counter reads.
 */
#include "browsertreeswidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace korvel {

namespace {

// Holds the node's key in column 0, on tree items and list rows alike.
constexpr int KeyRole = Qt::UserRole + 1;

// Adds the nodes under a tree's top or under an item, each with its key and unticked.
template <typename Parent> void addTreeNodes(Parent *parent, const QList<BrowserSelection::TreeNode> &nodes)
{
    for (const BrowserSelection::TreeNode &n : nodes) {
        QTreeWidgetItem *item = new QTreeWidgetItem(parent, QStringList{n.text});
        item->setData(0, KeyRole, n.key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        addTreeNodes(item, n.children);
        if (n.expanded)
            item->setExpanded(true);
    }
}

// Walks depth first and collects the keys of checked inner nodes as well as leaves. Roots and
// categories come along, and only keys that have rows match anything.
void collectChecked(QTreeWidgetItem *item, QSet<QString> &keys)
{
    if (item->checkState(0) == Qt::Checked)
        keys.insert(item->data(0, KeyRole).toString());
    for (int i = 0; i < item->childCount(); ++i)
        collectChecked(item->child(i), keys);
}

} // namespace

BrowserTreesWidget::BrowserTreesWidget(const BrowserSelection &selection, QWidget *parent)
    : QWidget(parent)
    , m_selection(selection)
{
    // A single-shot timer. Each change restarts it, so a burst of ticks gives one recount a second
    // after the last one.
    m_counter = new QTimer(this);
    m_counter->setObjectName(QStringLiteral("Timer4"));
    m_counter->setSingleShot(true);
    m_counter->setInterval(1000);
    connect(m_counter, &QTimer::timeout, this, &BrowserTreesWidget::recount);

    auto *trees = new QHBoxLayout(this);
    trees->setContentsMargins(0, 0, 0, 0);
    // Both trees are monospace, so the padded columns of the node lines line up.
    auto makeTree = [this](const QString &name) {
        auto *t = new QTreeWidget(this);
        t->setObjectName(name);
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->setFont(QFont(QStringLiteral("Monospace")));
        t->setMinimumHeight(90);
        connect(t, &QTreeWidget::itemChanged, this, &BrowserTreesWidget::onItemChanged);
        return t;
    };
    m_tv1 = makeTree(QStringLiteral("TV1"));
    m_tv2 = makeTree(QStringLiteral("tv2"));
    auto *left = new QVBoxLayout;
    // The talk-group tree with its buttons stays hidden until setSecondTreeShown(true).
    m_tv2Area = new QWidget(this);
    auto *right = new QVBoxLayout(m_tv2Area);
    right->setContentsMargins(0, 0, 0, 0);
    m_tv2Area->hide();
    left->addWidget(m_tv1, 1);
    right->addWidget(m_tv2, 1);
    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    QPushButton *selectAll1 = button(QStringLiteral("Select All"), QStringLiteral("selectAll1"));
    QPushButton *unselectAll1 = button(QStringLiteral("Unselect All"), QStringLiteral("unselectAll1"));
    QPushButton *selectAll2 = button(QStringLiteral("Select All"), QStringLiteral("selectAll2"));
    QPushButton *unselectAll2 = button(QStringLiteral("Unselect All"), QStringLiteral("unselectAll2"));
    m_counterLabel = new QLabel(QStringLiteral("0 / 0"), this);
    m_counterLabel->setObjectName(QStringLiteral("Label3"));
    auto *leftButtons = new QHBoxLayout;
    leftButtons->addWidget(selectAll1);
    leftButtons->addWidget(unselectAll1);
    leftButtons->addStretch();
    leftButtons->addWidget(m_counterLabel);
    auto *rightButtons = new QHBoxLayout;
    rightButtons->addWidget(selectAll2);
    rightButtons->addWidget(unselectAll2);
    rightButtons->addStretch();
    left->addLayout(leftButtons);
    right->addLayout(rightButtons);
    trees->addLayout(left, 1);
    trees->addWidget(m_tv2Area, 1);
    connect(selectAll1, &QPushButton::clicked, this, [this] { setAllTicked(m_tv1, true); });
    connect(unselectAll1, &QPushButton::clicked, this, [this] { setAllTicked(m_tv1, false); });
    connect(selectAll2, &QPushButton::clicked, this, [this] { setAllTicked(m_tv2, true); });
    connect(unselectAll2, &QPushButton::clicked, this, [this] { setAllTicked(m_tv2, false); });
}

// Only this fills m_listView, which fillLists() and clear() go through, so it has to run before
// either of them.
QTabWidget *BrowserTreesWidget::buildListsPage()
{
    // What Import and Copy To Clipboard take, one list per kind of row.
    m_listTabs = new QTabWidget(this);
    m_listTabs->setObjectName(QStringLiteral("listTabs"));
    m_listTabs->setDocumentMode(true);
    // The captions follow the order of BrowserSelection::List.
    const char *captions[BrowserSelection::ListCount] = {"Talkgroups", "Site Frequencies", "Frequencies", "Sites",
                                                         "Groups"};
    for (int i = 0; i < BrowserSelection::ListCount; ++i) {
        auto *list = new QTreeWidget(this);
        list->setObjectName(QStringLiteral("ListView%1").arg(i + 1));
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setAlternatingRowColors(true);
        list->setHeaderLabels(BrowserSelection::listColumns(BrowserSelection::List(i)));
        list->header()->setSectionResizeMode(QHeaderView::Interactive);
        list->header()->setStretchLastSection(true);
        connect(list, &QTreeWidget::itemChanged, this, &BrowserTreesWidget::onListItemChanged);
        m_listView[i] = list;
        m_listTabs->addTab(list, QString::fromLatin1(captions[i]));
    }
    return m_listTabs;
}

void BrowserTreesWidget::setSecondTreeShown(bool shown)
{
    m_tv2Area->setVisible(shown);
}

void BrowserTreesWidget::addNodes(QTreeWidget *tree, const QList<BrowserSelection::TreeNode> &nodes)
{
    // Sorting is off while adding, so items are not sorted again on each insert; fill() turns it
    // back on.
    tree->setSortingEnabled(false);
    addTreeNodes(tree, nodes);
}

void BrowserTreesWidget::fill()
{
    // Setting check states in addTreeNodes raises itemChanged; the flag keeps the handlers out.
    m_updatingChecks = true;
    // The talk-group tree has nodes for a trunk system only and is left alone otherwise.
    const bool second = m_selection.source() == BrowserSelection::Source::TrunkSystem;
    // Adds without clearing the trees, so clear() has to come first.
    addNodes(m_tv1, m_selection.firstTree());
    if (second)
        addNodes(m_tv2, m_selection.secondTree());
    for (QTreeWidget *tree : {m_tv1, m_tv2}) {
        if (tree == m_tv2 && !second)
            continue;
        tree->setSortingEnabled(true);
        // Sorts every level by its line text; the keys stay on their items.
        tree->sortItems(0, Qt::AscendingOrder);
    }
    m_updatingChecks = false;
    fillLists();
    m_counter->start();
}

void BrowserTreesWidget::fillLists()
{
    m_updatingChecks = true;
    // The rows are rebuilt with the ticks the selection holds.
    m_listRowByKey.clear();
    for (QTreeWidget *list : m_listView)
        list->clear();
    for (int i = 0; i < BrowserSelection::ListCount; ++i) {
        for (const BrowserSelection::ListLine &line : m_selection.listLines(BrowserSelection::List(i))) {
            auto *row = new QTreeWidgetItem(m_listView[i], line.cells);
            row->setData(0, KeyRole, line.key);
            // Tristate is turned off, so a row is only checked or unchecked.
            row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
            row->setCheckState(0, line.ticked ? Qt::Checked : Qt::Unchecked);
            m_listRowByKey.insert(line.key, row);
        }
    }
    for (QTreeWidget *list : m_listView)
        for (int c = 0; c + 1 < list->columnCount(); ++c)
            list->resizeColumnToContents(c);

    // The tree nodes by key, for ticking from the lists.
    m_treeNodeByKey.clear();
    // A std::function lets the lambda call itself. Every node, inner ones included, is indexed by
    // its key.
    std::function<void(QTreeWidgetItem *)> index = [&](QTreeWidgetItem *it) {
        m_treeNodeByKey.insert(it->data(0, KeyRole).toString(), it);
        for (int i = 0; i < it->childCount(); ++i)
            index(it->child(i));
    };
    for (QTreeWidget *tree : {m_tv1, m_tv2})
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            index(tree->topLevelItem(i));
    m_updatingChecks = false;
}

void BrowserTreesWidget::clear()
{
    m_updatingChecks = true;
    m_tv1->clear();
    m_tv2->clear();
    for (QTreeWidget *list : m_listView)
        list->clear();
    m_treeNodeByKey.clear();
    m_listRowByKey.clear();
    m_updatingChecks = false;
    m_counterLabel->setText(QStringLiteral("0 / 0"));
}

void BrowserTreesWidget::tick(const QString &key)
{
    // Not guarded, so onItemChanged runs: the node's children and the matching list rows follow,
    // and the counter restarts. An unknown key is ignored.
    if (QTreeWidgetItem *node = m_treeNodeByKey.value(key))
        node->setCheckState(0, Qt::Checked);
}

QSet<QString> BrowserTreesWidget::tickedKeys(Tree which) const
{
    QSet<QString> keys;
    QTreeWidget *t = treeOf(which);
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        collectChecked(t->topLevelItem(i), keys);
    return keys;
}

// A partly checked node counts as unchecked for its row.
void BrowserTreesWidget::syncListChecks(QTreeWidgetItem *treeItem)
{
    // Called with m_updatingChecks set: the rows follow their nodes without echoing back.
    if (QTreeWidgetItem *row = m_listRowByKey.value(treeItem->data(0, KeyRole).toString()))
        row->setCheckState(0, treeItem->checkState(0) == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < treeItem->childCount(); ++i)
        syncListChecks(treeItem->child(i));
}

// The node's change raises onItemChanged, which passes the state down and back to the rows.
void BrowserTreesWidget::onListItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_updatingChecks || column != 0)
        return;
    // A row ticks its tree node; the node passes it on to everything below it and its rows.
    if (QTreeWidgetItem *node = m_treeNodeByKey.value(item->data(0, KeyRole).toString()))
        node->setCheckState(0, item->checkState(0));
}

// Pushes the state to every descendant and then to the matching list rows. Parent nodes are left
// unchanged.
void BrowserTreesWidget::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_updatingChecks || column != 0)
        return;
    m_updatingChecks = true;
    const Qt::CheckState state = item->checkState(0);
    std::function<void(QTreeWidgetItem *)> apply = [&](QTreeWidgetItem *it) {
        for (int i = 0; i < it->childCount(); ++i) {
            it->child(i)->setCheckState(0, state);
            apply(it->child(i));
        }
    };
    apply(item);
    syncListChecks(item);
    m_updatingChecks = false;
    // In trunk mode only the talk groups are counted.
    if (item->treeWidget() == m_tv2 || !m_trunk)
        m_counter->start();
}

// Sets every item and its row. The counter always restarts, whichever tree changed.
void BrowserTreesWidget::setAllTicked(QTreeWidget *tree, bool on)
{
    m_updatingChecks = true;
    std::function<void(QTreeWidgetItem *)> apply = [&](QTreeWidgetItem *it) {
        it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        for (int i = 0; i < it->childCount(); ++i)
            apply(it->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        apply(tree->topLevelItem(i));
        syncListChecks(tree->topLevelItem(i));
    }
    m_updatingChecks = false;
    m_counter->start();
}

void BrowserTreesWidget::recount()
{
    // Counts the talk-group tree in trunk mode and the first tree otherwise.
    const BrowserSelection::Count count = m_selection.leafCount(tickedKeys(m_trunk ? SecondTree : FirstTree), m_trunk);
    m_counterLabel->setText(QStringLiteral("%1 / %2").arg(count.ticked).arg(count.total));
}

void BrowserTreesWidget::stopCounter()
{
    // Drops a pending recount, so the label keeps its last value.
    m_counter->stop();
}

QString BrowserTreesWidget::counterText() const
{
    return m_counterLabel->text();
}

} // namespace korvel
