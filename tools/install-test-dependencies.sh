#!/usr/bin/env bash
# Installs, with Debian's apt-get, whatever the build and the tests need and the machine lacks.
# As root it installs; as another user it lists what is missing and how to install it.
set -euo pipefail

packages=(
    # building
    cmake ninja-build g++ freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri
    libgtest-dev libbenchmark-dev
    # the program in a real X server: server, input, screenshots, window manager
    xvfb xdotool x11-apps x11-utils imagemagick openbox wmctrl
    # installation and the Debian package
    desktop-file-utils man-db groff-base dpkg-dev file binutils lintian
    # the browser build and its tests in a real browser
    emscripten chromium
    # analysis
    clang-tidy cppcheck
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]}" >&2
    echo "install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
