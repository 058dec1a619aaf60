#!/usr/bin/env bash
# Installs, with Debian's apt-get, whatever the build and the tests need and the machine lacks.
# As root it installs; as another user it lists what is missing and how to install it.
set -euo pipefail

packages=(
    # building
    cmake ninja-build g++ freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri
    libgtest-dev libbenchmark-dev
    # the program in a real X server: server, input, screenshots and the picture tool's Node,
    # window manager
    xvfb xdotool x11-apps x11-utils imagemagick nodejs openbox wmctrl
    # the screensaver: Xlib and GLX headers to build it, the daemon and its GL part to run it
    # under, ps and pgrep to find its processes, xmllint for its settings description, xrandr
    # for two monitors on one screen (also for the screensavers under Wine)
    libx11-dev libgl-dev libglx-dev xscreensaver xscreensaver-gl procps libxml2-utils x11-xserver-utils
    # the Wayland front end: its libraries, protocols and scanner; a headless sway and its
    # Xwayland to run it and the GLUT program under, the idle daemon, screenshots, keys, a
    # terminal for a window and jq for sway's answers
    libwayland-dev wayland-protocols libegl-dev libxkbcommon-dev pkgconf
    sway swayidle xwayland grim wtype foot jq
    # the battery watch (libdbus-1) and UPower's stand-in on a private bus for its tests
    libdbus-1-dev dbus-bin python3-dbusmock
    # the other compositors it is tested under (KWin and mutter on a session bus of their own;
    # KWin's screenshots through D-Bus from Debian's Python)
    weston cage kwin-wayland mutter dbus-daemon python3-dbus
    # installation and the Debian package; the desktop entry's icon, AppStream metainfo; the
    # package's screensaver under MATE's screensaver with a session bus and settings of its own
    desktop-file-utils man-db groff-base dpkg-dev file binutils lintian appstream
    mate-screensaver dbus-daemon libglib2.0-bin
    # the Debian source package and its build dependencies, hardening-check; the Arch and RPM
    # recipes; two builds of every downloadable file compared, and reprotest
    debhelper devscripts libgl-dev libglx-dev libopengl-dev
    makepkg libarchive-tools fakeroot rpm rpmlint cpio
    reprotest diffoscope-minimal faketime
    # the Windows build, which the reproducibility test runs twice (tools/build-windows.sh lists
    # what it needs and installs it too)
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    googletest wine wine64 zip unzip
    # the browser build and its tests in two real browsers
    emscripten chromium firefox-esr
    # analysis
    clang-tidy cppcheck
)

# shellcheck source=../lib/system_packages.sh
source "$(dirname "$0")/../lib/system_packages.sh"
ensure_packages "${packages[@]/#/dpkg:}"
