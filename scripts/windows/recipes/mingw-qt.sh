# SPDX-License-Identifier: GPL-3.0-or-later
# The Qt that the Windows build links, for MinGW-w64 x64: qtbase and QCustomPlot.
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
declare -A sources=([qt6-base]=qt6-base-dev [qcustomplot]=libqcustomplot-dev)
key_packages=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)
key_files=("$toolchain")

# qtbase: Core, Gui, Widgets, OpenGL, PrintSupport, Test and the Windows platform plugin. The
# host tools (moc, rcc, uic) are the system's own Qt of the same version. Debian's source has no
# wintab.h (so no tablet events), no sqlite (no SQL) and uses Qt's bundled image and text
# libraries; direct2d stays on, since qwindows.dll fails to link without it in this version.
build_qtbase() {
  local source
  source=$(unpack qt6-base)
  mkdir -p build-qtbase
  (cd build-qtbase && "../$source/configure" -prefix "$prefix" \
    -xplatform win32-g++ -qt-host-path /usr -release -shared -opengl desktop \
    -no-dbus -no-feature-sql -no-feature-network -no-feature-tabletevent \
    -nomake examples -nomake tests \
    -qt-zlib -qt-libpng -no-libjpeg -no-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
    -no-icu -no-pkg-config \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain")
  cmake --build build-qtbase --parallel "$jobs"
  cmake --install build-qtbase
}

# QCustomPlot with Debian's CMake build, as a DLL. Its package (QCustomPlotQt6) also tells
# users to import the DLL's symbols.
build_qcustomplot() {
  local source config
  source=$(unpack qcustomplot)
  cmake -S "$source" -B build-qcustomplot -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DUSE_QT_VERSION=6
  cmake --build build-qcustomplot --parallel "$jobs"
  cmake --install build-qcustomplot
  config="$prefix/lib/cmake/QCustomPlotQt6/QCustomPlotQt6Config.cmake"
  echo 'set_property(TARGET QCustomPlotQt6::QCustomPlotQt6 APPEND PROPERTY
  INTERFACE_COMPILE_DEFINITIONS QCUSTOMPLOT_USE_LIBRARY)' >>"$config"
}

build() {
  build_qtbase
  build_qcustomplot
}
