#!/usr/bin/env bash
# Static analysis of the program's own code: clang-tidy (with .clang-tidy) or cppcheck.
# Usage: analyse.sh clang-tidy BUILD_DIR | analyse.sh cppcheck |
#        analyse.sh clang-tidy-windows BUILD_WINDOWS_DIR
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=../lib/harness.sh
source lib/harness.sh

sources=$(git ls-files 'src/*.cpp' 2>/dev/null || find src -name '*.cpp')
[ -n "$sources" ] || sources=$(find src -name '*.cpp')
# The Windows screensaver, the Windows counters and the GLUT program's Windows message box
# include Windows' headers, so only the cross build compiles them (the X background's windows,
# src/xscreensaver/background_windows.cpp, are X windows): clang-tidy reads them with that build's database (clang-tidy-windows),
# cppcheck with the rest.
windows_only='^src/windows_saver/|^src/(core|glut)/[a-z_]*_windows\.cpp$'

case ${1:-} in
clang-tidy)
    require_tools clang-tidy
    build=${2:?build folder with compile_commands.json}
    status=0
    for source in $(grep -Ev "$windows_only" <<<"$sources"); do
        clang-tidy -p "$build" --quiet "$source" 2>/dev/null || status=1
    done
    exit $status
    ;;
clang-tidy-windows)
    compiler=x86_64-w64-mingw32-g++-posix
    require_tools clang-tidy "$compiler"
    build=${2:?the Windows build folder with compile_commands.json}
    # Clang for the mingw-w64 target, with the cross compiler's C++ library and the Windows
    # headers; GCC's own intrinsics headers are left to Clang's.
    extra=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++)
    while read -r folder; do
        [[ $folder =~ /lib/gcc/[^/]+/[^/]+/include(-fixed)?$ ]] && continue
        extra+=("--extra-arg=-isystem$folder")
    done < <("$compiler" -E -x c++ -v - </dev/null 2>&1 |
        sed -n '/^#include <...> search starts here:/,/^End of search list/s/^ //p')
    status=0
    for source in $(grep -E "$windows_only" <<<"$sources"); do
        clang-tidy -p "$build" --quiet "${extra[@]}" "$source" 2>/dev/null || status=1
    done
    exit $status
    ;;
cppcheck)
    require_tools cppcheck
    # shellcheck disable=SC2086
    cppcheck --quiet --std=c++17 --language=c++ --enable=warning,style,performance,portability \
        --inline-suppr --suppressions-list=.cppcheck-suppressions --error-exitcode=1 \
        -I src $sources
    ;;
*)
    echo "usage: $0 clang-tidy BUILD_DIR | cppcheck | clang-tidy-windows BUILD_WINDOWS_DIR" >&2
    exit 2
    ;;
esac
