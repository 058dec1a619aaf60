#!/usr/bin/env bash
# Static analysis of the program's own code: clang-tidy (with .clang-tidy) or cppcheck.
# Usage: analyse.sh clang-tidy BUILD_DIR | analyse.sh cppcheck
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=../tests/lib/harness.sh
source tests/lib/harness.sh

sources=$(git ls-files 'src/*.cpp' 2>/dev/null || find src -name '*.cpp')
[ -n "$sources" ] || sources=$(find src -name '*.cpp')

case ${1:-} in
clang-tidy)
    require_tools clang-tidy
    build=${2:?build folder with compile_commands.json}
    status=0
    for source in $sources; do
        clang-tidy -p "$build" --quiet "$source" 2>/dev/null || status=1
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
    echo "usage: $0 clang-tidy BUILD_DIR | cppcheck" >&2
    exit 2
    ;;
esac
