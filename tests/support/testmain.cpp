#include <gtest/gtest.h>

#include <QApplication>

// Every test executable runs with a QApplication on the offscreen platform, so logic that
// uses timers or events and widget tests share one entry point.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
