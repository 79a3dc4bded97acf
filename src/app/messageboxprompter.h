#pragma once
// The program's Prompter: a QMessageBox for every message and question.

#include "core/prompter.h"

class QWidget;

namespace korvel {

class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    Button ask(const QString &title, const QString &text, Buttons buttons, Icon icon) override;
    void beep() override;

private:
    QWidget *m_parent = nullptr;
};

} // namespace korvel
