# shellcheck shell=bash
# A copy of the source tree to build a package from, away from the developer's own: the packaging
# tools write into the tree they build (debian/, obj-*/, build-windows/), and a test run must
# leave `git status` clean. Source this file.

# copy_source_tree SOURCE_DIR DEST
# A clone of SOURCE_DIR's repository at DEST, so the commit and its time are those of the tree,
# with the working tree's files laid over it: the tracked files as they are now, and new files
# that git does not ignore. Without a repository, the files of SOURCE_DIR less its build
# folders.
copy_source_tree() {
    local source=$1 dest=$2
    mkdir -p "$(dirname "$dest")"
    if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
        git clone -q --no-hardlinks "$source" "$dest" || return 1
        (cd "$source" && git ls-files -z --cached --others --exclude-standard |
            xargs -0 -r cp -P --parents -t "$dest") || return 1
        # Files deleted in the working tree but not yet in a commit.
        (cd "$source" && git ls-files -z --deleted) | (cd "$dest" && xargs -0 -r rm -f --)
    else
        mkdir -p "$dest" &&
            (cd "$source" && find . -mindepth 1 -maxdepth 1 ! -name 'build*' ! -name out -exec cp -a -t "$dest" {} +)
    fi
}
