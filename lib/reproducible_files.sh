# shellcheck shell=bash
# Files that come out the same bytes from every build of a commit: the time their members are
# given, and zip archives. Source this file.

# source_date_epoch ROOT: the time every member of a package is given: SOURCE_DATE_EPOCH when
# the builder gives one, else the time of the commit of the tree ROOT, read from git, or, in a
# release archive (no history), from cmake/commit_time, which git archive fills in.
source_date_epoch() {
    local root=$1 written
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        echo "$SOURCE_DATE_EPOCH"
    elif git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$root" log -1 --format=%ct
    else
        written=$(cat "$root/cmake/commit_time" 2>/dev/null)
        [[ $written =~ ^[0-9]+$ ]] && echo "$written"
    fi
}

# reproducible_zip ZIP FOLDER EPOCH: FOLDER and everything in it as ZIP, one folder of its name.
# Each member's time is EPOCH (when given) written in UTC, since zip keeps local times; folders
# are mode 755, files 644 or, when executable, 755; the members go in in one order, without
# zip's extra fields.
reproducible_zip() {
    local zip=$1 folder=$2 epoch=$3
    local parent name
    parent=$(dirname "$folder") name=$(basename "$folder")
    rm -f "$zip"
    find "$folder" -type d -exec chmod 755 {} +
    find "$folder" -type f -exec chmod u+rw,go+r,go-w {} +
    if [ -n "$epoch" ]; then
        find "$folder" -exec touch -h -d "@$epoch" {} +
    fi
    (cd "$parent" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip")
}
