#pragma once
// Which window the program's dialogs belong to. The Prompter and the FileChooser open their
// boxes over the main window; a window of its own that asks on its own behalf (the control
// panel, a top-level window) names itself the owner for as long as it asks, so the boxes open
// over it and stay in sight when the main window is minimised.

class QObject;

namespace korvel {

class DialogOwned
{
public:
    // nullptr = the program's main window.
    QObject *owner() const { return m_owner; }
    void setOwner(QObject *owner) { m_owner = owner; }

private:
    QObject *m_owner = nullptr;
};

// Makes a window the owner of both doors for the lifetime of the guard; the previous owners
// come back afterwards. Either door may be null.
class ScopedDialogOwner
{
public:
    ScopedDialogOwner(DialogOwned *prompter, DialogOwned *files, QObject *owner) : m_doors{prompter, files}
    {
        for (int i = 0; i < 2; ++i)
            if (m_doors[i]) {
                m_previous[i] = m_doors[i]->owner();
                m_doors[i]->setOwner(owner);
            }
    }
    ~ScopedDialogOwner()
    {
        for (int i = 0; i < 2; ++i)
            if (m_doors[i])
                m_doors[i]->setOwner(m_previous[i]);
    }
    ScopedDialogOwner(const ScopedDialogOwner &) = delete;
    ScopedDialogOwner &operator=(const ScopedDialogOwner &) = delete;

private:
    DialogOwned *m_doors[2];
    QObject *m_previous[2] = {nullptr, nullptr};
};

} // namespace korvel
