# SPDX-License-Identifier: GPL-3.0-or-later
# Wine's X11 display driver with one function mended. Debian's Wine 8 rewrites X11DRV_GetDC (in
# its patch warnings/uninitialized-variables.patch) so that a child window, such as the 3D view,
# whose ancestors below the top-level window have no X window of their own gets no drawable at
# all: whatever it draws with OpenGL never reaches the screen. wine-x11-get-dc.patch restores
# upstream Wine's code, which draws on the top-level window's X window instead.
#
# Built from the installed Wine's own source package, as prefix/winex11.so; with-mended-wine
# binds it over the installed one in a private mount namespace, so no installed file changes.
declare -A sources=([wine]=libwine)
key_packages=(gcc libc6-dev libx11-dev libxext-dev libxrender-dev libxrandr-dev libxi-dev
  libxcursor-dev libxinerama-dev libxcomposite-dev libxfixes-dev libxxf86vm-dev libgl-dev
  libvulkan-dev)
key_files=("$here/recipes/wine-x11-get-dc.patch")

build() {
  local source
  source=$(unpack wine)
  cd "$source"
  patch -p1 <"$here/recipes/wine-x11-get-dc.patch"
  # What Debian's build generates before it configures: the server protocol, the OpenGL and
  # Vulkan thunks, the Unicode tables, the icons' links, and the configure script itself.
  ./debian/scripts/generate server/trace.generated make_requests
  ./debian/scripts/generate server/request.generated make_requests
  ./tools/make_requests
  (cd dlls/opengl32 && ./make_opengl)
  (cd dlls/winevulkan && ./make_vulkan -x /usr/share/vulkan/registry/vk.xml)
  ./tools/make_unicode
  sed -n 's/^\t\(ln -sf \.\..*\)$/\1/p' debian/rules | sh -e
  autoreconf -f -i
  ./configure --enable-win64 --without-mingw --disable-tests --without-freetype \
    --without-oss --without-sane --without-netapi CFLAGS="-g -O2"
  make -j "$jobs" dlls/winex11.drv/winex11.so
  cp dlls/winex11.drv/winex11.so "$prefix/"
}
