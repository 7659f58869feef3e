# SPDX-License-Identifier: GPL-3.0-or-later
# giflib for MinGW-w64 x64 as a static library, so that the packages carry no further DLL (make-zip
# adds its copyright file): the library's sources as its own Makefile names them, built with CMake
# and the cross toolchain.
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
declare -A sources=([giflib]=libgif-dev)
key_packages=(gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)
key_files=("$toolchain")

build() {
  local source files file
  source=$(cd "$(unpack giflib)" && pwd)
  # The Makefile's line "SOURCES = a.c b.c \" and the lines it continues on.
  files=$(sed -n '/^SOURCES *=/,/[^\\]$/p' "$source/Makefile" | sed 's/^SOURCES *=//; s/\\//g')
  mkdir -p project
  {
    echo 'cmake_minimum_required(VERSION 3.25)'
    echo 'project(giflib C)'
    echo "add_library(gif STATIC"
    for file in $files; do echo "  \"$source/$file\""; done
    echo ")"
    echo 'install(TARGETS gif ARCHIVE DESTINATION lib)'
    echo "install(FILES \"$source/gif_lib.h\" DESTINATION include)"
  } >project/CMakeLists.txt
  cmake -S project -B build-giflib -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix"
  cmake --build build-giflib --parallel "$jobs"
  cmake --install build-giflib
}
