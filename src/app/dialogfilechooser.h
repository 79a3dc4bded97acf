#pragma once
// The program's FileChooser: QFileDialog, with the program's "Text|*.a|Other|*.*" filters
// translated to Qt's "Text (*.a);;Other (*.*)".

#include "core/filechooser.h"

class QWidget;

namespace korvel {

// "KORVEL Data Files|*.mem|All Files|*.*" -> "KORVEL Data Files (*.mem);;All Files (*.*)".
QString translateFileFilter(const QString &filter);

class DialogFileChooser : public FileChooser
{
public:
    explicit DialogFileChooser(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    QString openFile(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &title, const QString &folder, const QString &filter,
                     const QString &fileName = QString()) override;
    QString chooseFolder(const QString &title, const QString &folder) override;

private:
    // The window asking (owner), else the main window.
    QWidget *parentWidget() const;
    QWidget *m_parent = nullptr;
};

} // namespace korvel
