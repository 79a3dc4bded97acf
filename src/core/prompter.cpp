/*
 * Records each prompt with its owner window, then answers from the queue, or with a default button
 * when the queue is empty.
 */
#include "prompter.h"

namespace korvel {

Prompter::Button ScriptedPrompter::ask(const QString &title, const QString &text, Buttons buttons, Icon icon)
{
    shown.append({title, text, buttons, icon, owner()});
    if (!answers.isEmpty())
        return answers.takeFirst();
    for (Button b : {Ok, Yes, No, Cancel})
        if (buttons & b)
            return b;
    // When buttons holds none of the four, as with NoButton, the answer is still Ok.
    return Ok;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList l;
    for (const Shown &s : shown)
        l << s.text;
    return l;
}

} // namespace korvel
