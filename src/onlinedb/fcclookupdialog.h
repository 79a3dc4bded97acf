#pragma once
// FCC lookup (fcclook, "FCC lookup"): a state and a frequency, and "Go" opens the FCC licence
// search for them in the user's browser. Non-modal; the chosen state is remembered.

#include <QUrl>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace korvel {

struct AppPaths;

class FccLookupDialog : public QWidget
{
    Q_OBJECT
public:
    // openUrl empty: the desktop's browser.
    FccLookupDialog(const AppPaths &paths, std::function<void(const QUrl &)> openUrl = {}, QWidget *parent = nullptr);
    // The address "Go" opened last (the hidden label).
    QUrl lastUrl() const { return m_lastUrl; }
    void go();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    const AppPaths &m_paths;
    std::function<void(const QUrl &)> m_openUrl;
    QString m_host;
    QComboBox *m_states = nullptr; // Combo1
    QLineEdit *m_frequency = nullptr; // Text1
    QUrl m_lastUrl;
};

} // namespace korvel
