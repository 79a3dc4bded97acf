#pragma once
// The memory table's model: the view's side of BankTexts, the display texts of one bank.
// It shows the texts in the grid, follows their changes, and adds what only the view needs:
// column titles, channel numbers, the text alignment, the tag font and the fixed cells'
// colour. Editing goes through TableEditor, which works on the BankTexts.
//
//   BankTexts texts;
//   MemoryTableModel model(texts);
//   view.setModel(&model);
//   texts.loadFrom(image, bank); // the view shows the bank

#include "banktexts.h"

#include <QAbstractTableModel>
#include <QFont>

namespace korvel {

class MemoryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit MemoryTableModel(BankTexts &texts, QObject *parent = nullptr);

    BankTexts &texts() { return m_texts; }
    const BankTexts &texts() const { return m_texts; }

    void setAlignment(int align); // 0 left, 1 centre, 2 right
    void setFixedFont(const QFont &font);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QModelIndex lastCell() const;

    BankTexts &m_texts;
    int m_align = 0;
    QFont m_fontStore;
    bool m_hasFont = false;
};

} // namespace korvel
