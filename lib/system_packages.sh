# shellcheck shell=bash
# The Debian packages a script needs: which are missing, and installing them. Source this file.
#
# A need is COMMAND:PACKAGE, met when COMMAND is on the PATH; /FILE:PACKAGE, met when the file
# exists; or dpkg:PACKAGE, met when dpkg has PACKAGE installed (for libraries and headers).

# Prints the packages of the needs given that are not met, once each, in the order given.
missing_packages() {
    local need command package missing=()
    for need in "$@"; do
        command=${need%%:*}
        package=${need#*:}
        if [ "$command" = dpkg ]; then
            dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' && continue
        elif [[ $command == /* ]]; then
            [ -e "$command" ] && continue
        else
            command -v "$command" >/dev/null 2>&1 && continue
        fi
        [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
    done
    echo "${missing[*]}"
}

# Meets the needs given: as root by installing what is missing with apt-get, as another user by
# printing the one apt-get line that would, and failing.
ensure_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "$(basename "$0") needs packages this machine lacks; install them with:" >&2
        echo "    sudo apt-get install $missing" >&2
        return 1
    fi
    echo "installing: $missing" >&2
    # shellcheck disable=SC2086 # one word per package
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
            --no-install-recommends $missing >/dev/null || {
        echo "apt-get could not install: $missing" >&2
        return 1
    }
    missing=$(missing_packages "$@")
    if [ -n "$missing" ]; then
        echo "still missing after apt-get install: $missing" >&2
        return 1
    fi
}
