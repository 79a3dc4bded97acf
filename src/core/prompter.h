#pragma once
// Every message box and question of the program goes through a Prompter: title, exact text,
// buttons, icon -> answer. The window shows QMessageBox; tests install a ScriptedPrompter.

#include <QList>
#include <QString>
#include <QStringList>

#include "dialogowner.h"

namespace korvel {

class Prompter : public DialogOwned
{
public:
    enum Button : int { NoButton = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
    using Buttons = int;
    enum class Icon { None, Information, Question, Warning, Critical };

    virtual ~Prompter() = default;
    virtual Button ask(const QString &title, const QString &text, Buttons buttons, Icon icon) = 0;

    // A plain message with an OK button.
    void message(const QString &text, const QString &title = QString(), Icon icon = Icon::None)
    {
        ask(title, text, Ok, icon);
    }
    // A short beep (failure feedback of the grid and some commands).
    virtual void beep() {}
};

// Answers from a queue and records every prompt shown. An empty queue answers with the
// first button offered in the order Ok, Yes, No, Cancel.
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        QString title;
        QString text;
        Buttons buttons = Ok;
        Icon icon = Icon::None;
        QObject *owner = nullptr; // the window it was shown over (nullptr: the main window)
    };

    Button ask(const QString &title, const QString &text, Buttons buttons, Icon icon) override;
    void beep() override { ++beeps; }

    void answer(Button b) { answers.append(b); }
    QStringList texts() const;

    QList<Button> answers;
    QList<Shown> shown;
    int beeps = 0;
};

} // namespace korvel
