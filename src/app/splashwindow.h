#pragma once
// The start-up splash: product name, the models line and the maker; it grows to full height
// and closes itself a second later.

#include <QDialog>
#include <QTimer>

namespace korvel {

class SplashWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);
    // Shows the window modally until it closes itself.
    int run();

private:
    QTimer m_grow;
    int m_height = 1;
    int m_fullHeight = 87;
};

} // namespace korvel
