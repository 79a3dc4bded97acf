#pragma once
// The ID list editor's three small dialogs: the scan list tag editor ("listtags"), the tag
// replace dialog ("Replace Text Tag:") and the ID copy dialog ("Edit Trunk ID's").

#include "trunkids.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvel {

// Ten list tags of one bank; "Ok" writes them into idListTags.
class ListTagsDialog : public QDialog
{
    Q_OBJECT
public:
    ListTagsDialog(MemoryImage &image, int bank, bool fixedFont, QWidget *parent = nullptr);
    QLineEdit *box(int list) const { return m_boxes[list]; }

private:
    MemoryImage &m_image;
    int m_bank;
    std::array<QLineEdit *, 10> m_boxes{};
};

// "Apply" replaces the first occurrence of the find text in every tag of the shown bank.
class TagReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    TagReplaceDialog(std::function<void(const QString &find, const QString &replacement)> apply,
                     QWidget *parent = nullptr);
};

// Copy, move or swap IDs or whole lists within the bank or between banks.
class IdCopyDialog : public QDialog
{
    Q_OBJECT
public:
    IdCopyDialog(MemoryImage &image, int bank, QWidget *parent = nullptr);
    bool appliedAny() const { return m_applied; }
    void apply();
    void accept() override;

private:
    // Rebuilds both lists; with keepSelection false neither list has a selection.
    void fill(bool keepSelection = true);
    IdCopyUnit unit() const;
    IdCopyScope scope() const;
    IdCopyOp op() const;

    MemoryImage &m_image;
    int m_bank;
    bool m_pending = false;
    bool m_applied = false;
    QComboBox *m_from = nullptr;
    QComboBox *m_to = nullptr;
    QRadioButton *m_ids = nullptr;
    QRadioButton *m_lists = nullptr;
    QRadioButton *m_active = nullptr;
    QRadioButton *m_all = nullptr;
    std::array<QRadioButton *, 3> m_ops{};
    QPushButton *m_apply = nullptr;
};

} // namespace korvel
