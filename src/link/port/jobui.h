#pragma once
// What a running scanner job shows and asks. The transfer dialog implements it with queued
// signals (the job runs on a worker thread) and a blocking call for questions; korvel-cli
// prints to standard error; tests record.

#include "core/prompter.h"

#include <QString>
#include <QStringList>

namespace korvel {

class JobUi
{
public:
    virtual ~JobUi() = default;
    virtual void status(const QString &text) { Q_UNUSED(text); }     // status box
    virtual void channelBox(const QString &text) { Q_UNUSED(text); } // channel box
    virtual void progress(int percent) { Q_UNUSED(percent); }        // 0..100
    // Channel n (1-based) of the total a read, send or verify goes through is about to go.
    virtual void position(int n, int total) { Q_UNUSED(n); Q_UNUSED(total); }
    virtual void diagnostic(const QString &text) { Q_UNUSED(text); } // small diagnostic box
    // Busy: options frame, "&Delete Bank" and the send button disabled, hourglass pointer.
    virtual void busy(bool on) { Q_UNUSED(on); }
    virtual void bankList(const QStringList &items) { Q_UNUSED(items); }
    virtual void communicationCaption(const QString &text) { Q_UNUSED(text); }
    virtual Prompter::Button ask(const QString &title, const QString &text, Prompter::Buttons buttons,
                                 Prompter::Icon icon) = 0;
    virtual void beep() {}

    void message(const QString &text, const QString &title = QString(),
                 Prompter::Icon icon = Prompter::Icon::None)
    {
        ask(title, text, Prompter::Ok, icon);
    }
};

} // namespace korvel
