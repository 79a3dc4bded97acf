# Precompiled headers: the Qt, standard library and GoogleTest headers nearly every file
# includes are parsed once per kind of target instead of once per file. Three kinds share
# one header each: LOGIC (Qt Core), WIDGETS (also Qt Gui and Widgets) and TEST (widgets,
# QtTest, GoogleTest and the Qt printers for GoogleTest). Each kind is compiled once, by a
# small provider target made with the first user of the kind, and every other target of the
# kind reuses it. Project headers stay out: they change often,
# and a change to one would rebuild everything.
#
# The precompiled header is force-included, so a file still compiles when it forgets an
# include the header holds; configure with -DKORVEL_PCH=OFF to catch that.
option(KORVEL_PCH "Precompile the Qt and GoogleTest headers" ON)

set(KORVEL_PCH_LOGIC
  <algorithm> <array> <chrono> <cmath> <functional> <map> <memory> <optional> <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
  <QRegularExpression> <QSet> <QSettings> <QString> <QStringList> <QTextStream> <QTimer>
  <QVector>)
set(KORVEL_PCH_WIDGETS ${KORVEL_PCH_LOGIC}
  <QAction> <QApplication> <QButtonGroup> <QCheckBox> <QComboBox> <QDialog> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
  <QMessageBox> <QPainter> <QPushButton> <QRadioButton> <QRegularExpressionValidator>
  <QTableWidget> <QVBoxLayout> <QWidget>)
# QtTest's parts, not <QTest>: qtest.h tests QT_NETWORK_LIB, which only some tests define.
set(KORVEL_PCH_TEST ${KORVEL_PCH_WIDGETS}
  <gtest/gtest.h> <QProcess> <QSignalSpy> <QTemporaryDir> <QtTest/qtestcase.h>
  <QtTest/qtestevent.h> <QtTest/qtestkeyboard.h> <QtTest/qtestmouse.h> <QtTest/qtestsystem.h>
  ${CMAKE_SOURCE_DIR}/tests/support/qtprinters.h)

# What each provider links. GCC uses a precompiled header only where every macro defined
# when it was made is defined the same way, so a provider links no more than the least of
# its users: the Qt modules' *_LIB definitions of Network, SerialPort and Xml would keep it
# from korvel_core and test_core.
set(_korvel_pch_links_LOGIC Qt6::Core)
set(_korvel_pch_links_WIDGETS Qt6::Core Qt6::Gui Qt6::Widgets)
set(_korvel_pch_links_TEST Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test GTest::gtest)

# korvel_precompile(<target> LOGIC|WIDGETS|TEST): gives the target the precompiled header of
# its kind. The TEST provider is made in the tests' folder, where QtTest's definitions for the
# tests are set.
function(korvel_precompile target kind)
  if(NOT KORVEL_PCH)
    if(kind STREQUAL "TEST")
      target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/qtprinters.h)
    endif()
    return()
  endif()
  string(TOLOWER ${kind} _kind)
  set(_provider korvel_pch_${_kind})
  if(NOT TARGET ${_provider})
    set(_src ${CMAKE_BINARY_DIR}/${_provider}.cpp)
    file(WRITE ${_src} "")
    add_library(${_provider} STATIC ${_src})
    target_link_libraries(${_provider} PRIVATE ${_korvel_pch_links_${kind}})
    target_precompile_headers(${_provider} PRIVATE ${KORVEL_PCH_${kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_provider})
endfunction()
