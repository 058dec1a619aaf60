#!/usr/bin/env bash
# The simulation's list of variables (src/frame/simulation_variables.h) against what the built
# clock, random source, path and trail keep: every object they define in writable static storage
# (a file's or a function's static variable included) must be in the list, or one of the
# constants that every ribbon shares, and every listed name must be one of them. A variable left
# out would be shared by all the ribbons of one process, each ribbon's frames changing the
# others'.
# Usage: simulation_variables_test.sh NAMES_PROGRAM OBJDUMP LIBRARY...
set -euo pipefail
names_program=$1
objdump=$2
shift 2

# Fixed at start-up to the same values for every ribbon.
shared_constants="pi epsilon"

listed=$({ "$names_program"; printf '%s\n' $shared_constants; } | sort)
# The symbol table's objects in .data, .bss and their thread-local kin; .data.rel.ro is
# read-only once the program is loaded.
defined=$(for library in "$@"; do "$objdump" -t "$library"; done |
    awk '{
        for (i = 1; i < NF; ++i) {
            if ($i == "O") {
                section = $(i + 1)
                if (section ~ /^\.(data|bss|tdata|tbss)/ && section !~ /^\.data\.rel\.ro/) print $NF
                break
            }
        }
    }' | c++filt | sort)

if [ -z "$defined" ]; then
    # A distribution's build with link-time optimisation (Arch's and Fedora's flags) leaves only
    # the compiler's intermediate code in the libraries: no sections, so nothing to read here.
    for library in "$@"; do
        if "$objdump" -t "$library" | grep -qw __gnu_lto_slim; then
            echo "SKIP: $library holds link-time-optimisation code only, without a symbol table of its objects"
            exit 77
        fi
    done
    echo "FAIL: no static variables found in $* (is $objdump the right tool?)" >&2
    exit 1
fi
status=0
unlisted=$(comm -13 <(printf '%s\n' "$listed") <(printf '%s\n' "$defined"))
if [ -n "$unlisted" ]; then
    echo "FAIL: static state not in the simulation's list, so shared by every ribbon:" >&2
    sed 's/^/  /' <<<"$unlisted" >&2
    status=1
fi
missing=$(comm -23 <(printf '%s\n' "$listed") <(printf '%s\n' "$defined"))
if [ -n "$missing" ]; then
    echo "FAIL: listed but not a static variable of these layers:" >&2
    sed 's/^/  /' <<<"$missing" >&2
    status=1
fi
if [ "$status" -eq 0 ]; then
    echo "PASS: the list holds every static variable of the simulation ($(printf '%s\n' "$defined" | wc -l) with the shared constants)"
fi
exit "$status"
