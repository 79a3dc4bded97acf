# Precompiled headers: the Qt, standard library and GoogleTest headers nearly every file
# includes are parsed once per kind of target instead of once per file. Three kinds share
# one header each: LOGIC (Qt Core), WIDGETS (also Qt Gui and Widgets) and TEST (widgets,
# QtTest's parts, GoogleTest and the Qt printers for GoogleTest). Each kind is compiled once,
# by a small provider target made with the first user of the kind, and every other target of
# the kind reuses it. Project headers stay out: they change often, and a change to one would
# rebuild everything.
#
# GCC takes a precompiled header only where every macro it was made with is defined the same
# way and no macro it tested is defined differently; CMake passes -Winvalid-pch, so a header
# that is not taken shows as a warning in the build log. Hence:
#  - a provider links no more Qt modules than the least of its users: the QT_<MODULE>_LIB
#    definitions of Network, SerialPort or Xml would keep the header from korvel_core;
#  - the test header holds QtTest's parts, not <QTest>: qtest.h tests QT_NETWORK_LIB and
#    QT_GUI_LIB, which differ between the test programs;
#  - the TEST provider lives in the tests' folder, where QtTest's per-folder definitions
#    (QT_TESTCASE_BUILDDIR, QT_TESTCASE_SOURCEDIR) are the same as the tests'.
# The entries are written as <...> so the generated header reads the same in every checkout
# (ccache then shares the compiled header, and with it every file built on it).
#
# The precompiled header is force-included, so a file still compiles when it forgets an
# include the header holds; configure with -DKORVEL_PCH=OFF to catch that. Clang (the fuzz
# build) builds without them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_korvel_pch_default ON)
else()
  set(_korvel_pch_default OFF)
endif()
option(KORVEL_PCH "Precompile the Qt and GoogleTest headers" ${_korvel_pch_default})

set(KORVEL_PCH_LOGIC
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdio> <deque> <functional> <map> <memory>
  <mutex> <optional> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QEventLoop> <QFile>
  <QFileInfo> <QHash> <QList> <QLocale> <QMap> <QObject> <QPointer> <QRegularExpression>
  <QSaveFile> <QSet> <QSettings> <QStandardPaths> <QString> <QStringList> <QTextStream>
  <QThread> <QTimer> <QUrl> <QVariant> <QVector>)
set(KORVEL_PCH_WIDGETS ${KORVEL_PCH_LOGIC}
  <QAbstractTableModel> <QAction> <QApplication> <QButtonGroup> <QCheckBox> <QClipboard>
  <QCloseEvent> <QComboBox> <QDialog> <QFontDatabase> <QFormLayout> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMainWindow> <QMenu>
  <QMenuBar> <QMessageBox> <QMouseEvent> <QPainter> <QProgressBar> <QPushButton>
  <QRadioButton> <QRegularExpressionValidator> <QScreen> <QScrollBar> <QTabBar> <QTableView>
  <QTableWidget> <QTabWidget> <QToolBar> <QVBoxLayout> <QWidget>)
set(KORVEL_PCH_TEST ${KORVEL_PCH_WIDGETS}
  <gtest/gtest.h> <QDeadlineTimer> <QDirIterator> <QProcess> <QSignalSpy> <QTemporaryDir>
  <QtTest/qtestcase.h> <QtTest/qtestevent.h> <QtTest/qtestkeyboard.h> <QtTest/qtestmouse.h>
  <QtTest/qtestsystem.h> <support/qtprinters.h>)

# What each provider links (see above).
set(_korvel_pch_links_LOGIC Qt6::Core)
set(_korvel_pch_links_WIDGETS Qt6::Core Qt6::Gui Qt6::Widgets)
set(_korvel_pch_links_TEST Qt6::Core Qt6::Gui Qt6::Widgets korvel_qttest GTest::gtest)

# korvel_precompile(<kind> <target>...), kind LOGIC, WIDGETS or TEST: gives the targets the
# precompiled header of their kind.
function(korvel_precompile kind)
  foreach(target ${ARGN})
    if(NOT KORVEL_PCH)
      if(kind STREQUAL "TEST")
        target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/qtprinters.h)
      endif()
      continue()
    endif()
    string(TOLOWER ${kind} _kind)
    set(_provider korvel_pch_${_kind})
    if(NOT TARGET ${_provider})
      set(_src ${CMAKE_CURRENT_BINARY_DIR}/${_provider}.cpp)
      if(NOT EXISTS ${_src})
        file(WRITE ${_src} "// Compiles the precompiled header of its kind once.\n")
      endif()
      add_library(${_provider} STATIC ${_src})
      set_target_properties(${_provider} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
      target_link_libraries(${_provider} PRIVATE ${_korvel_pch_links_${kind}})
      if(kind STREQUAL "TEST")
        target_include_directories(${_provider} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      endif()
      target_precompile_headers(${_provider} PRIVATE ${KORVEL_PCH_${kind}})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${_provider})
    # The file AUTOMOC collects the target's moc output in is empty in most targets, and
    # loading the precompiled header for it costs seconds; it compiles as well without.
    get_target_property(_automoc ${target} AUTOMOC)
    if(_automoc)
      get_target_property(_bin ${target} BINARY_DIR)
      set_source_files_properties(${_bin}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
