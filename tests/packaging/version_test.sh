#!/usr/bin/env bash
# One version: the CMake project's. Every file that shows the version by hand holds that one, and
# every file that names a release date names the same day: the packaging recipes, the metainfo,
# NEWS, every manual page's .TH line; and no tracked file names another version of Vorlin or of
# its files (vorlin-1.2.3, vorlin_1.2.3, "Vorlin 1.2.3"), but for NEWS's older entries and the tests'
# own versions (an older installer to upgrade from).
# Usage: version_test.sh SOURCE_DIR BUILD_DIR
# shellcheck source=../../lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"
source_dir=$(cd "$1" && pwd)
build_dir=$2

require_tools git dpkg-parsechangelog xmllint
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the project's version in $build_dir/CMakeCache.txt is '$version'"

# Each row: the file, what it says the version is, and the release date it gives (YYYY-MM-DD).
mismatches=()
dates=()
check() {
    local file=$1 found=$2 date=$3
    [ "$found" = "$version" ] || mismatches+=("$file says $found")
    [ -z "$date" ] || dates+=("$date $file")
}
cd "$source_dir" || fail "no $source_dir"

changelog_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
check debian/changelog "${changelog_version%-*}" \
    "$(date -u -d "$(dpkg-parsechangelog -l debian/changelog -S Date)" +%F)"
rpm_recipe=packaging/rpm/vorlin.spec
rpm_recipe_date=$(sed -n '/^%changelog/{n;p;q}' "$rpm_recipe" | awk '{print $2, $3, $4, $5}')
check "$rpm_recipe" "$(awk '$1 == "Version:" {print $2}' "$rpm_recipe")" "$(date -u -d "$rpm_recipe_date" +%F)"
check "$rpm_recipe %changelog" "$(sed -n '/^%changelog/{n;p;q}' "$rpm_recipe" | sed 's/.* - \([^-]*\)-[^-]*$/\1/')" ""
check packaging/arch/PKGBUILD "$(sed -n 's/^pkgver=//p' packaging/arch/PKGBUILD)" ""
metainfo=data/org.example.vorlin.metainfo.xml
check "$metainfo" "$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")" \
    "$(xmllint --xpath 'string(/component/releases/release[1]/@date)' "$metainfo")"
# NEWS: its first entry, "VERSION (YYYY-MM-DD)".
news_entry=$(grep -m 1 -E '^[0-9]+\.[0-9]+\.[0-9]+ \(' NEWS) || fail "NEWS has no entry \"VERSION (DATE)\""
check NEWS "${news_entry%% *}" "$(sed 's/.*(\(.*\)).*/\1/' <<<"$news_entry")"
# The changelog that CMake configures for the CPack package takes the version from the project;
# its date is written in data/changelog.in.
built_changelog=$build_dir/data/changelog
[ -f "$built_changelog" ] || fail "no $built_changelog: configure $build_dir first"
check "$built_changelog" "$(dpkg-parsechangelog -l "$built_changelog" -S Version 2>/dev/null)" \
    "$(date -u -d "$(sed -n 's/^ -- @VORLIN_PACKAGE_MAINTAINER@  //p' data/changelog.in)" +%F)"

# Every manual page (any file under data/ whose first request is .TH): its fourth field, the
# source, is "Vorlin VERSION". The page's own date is the day it was last changed, not checked.
pages=0
while read -r page; do
    th=$(grep -m 1 '^\.TH ' "$page")
    source_field=$(awk -F'"' '{print $2}' <<<"$th")
    check "$page (.TH)" "${source_field#Vorlin }" ""
    [[ $source_field == "Vorlin "* ]] || mismatches+=("$page: the .TH source field is \"$source_field\"")
    pages=$((pages + 1))
done < <(git ls-files data | while read -r file; do
    [ "$(grep -m 1 -v '^\.\\"' "$file" 2>/dev/null | cut -c1-4)" = ".TH " ] && echo "$file"
done)
[ "$pages" -ge 3 ] || fail "found only $pages manual pages under data/"

# Anywhere else: a version written beside the name.
while IFS=: read -r file line text; do
    for found in $(grep -oE '([Vv]orlin[-_ ]|vorlin-dbgsym_)[0-9]+\.[0-9]+\.[0-9]+' <<<"$text" |
        grep -oE '[0-9]+\.[0-9]+\.[0-9]+$'); do
        [ "$found" = "$version" ] || mismatches+=("$file:$line names $found")
    done
done < <(git ls-files -z | grep -zvE '^(NEWS$|tests/)' | xargs -0 grep -nIE '[Vv]orlin[-_ ][0-9]+\.[0-9]+\.[0-9]+' || true)

[ ${#mismatches[@]} -eq 0 ] || fail "the project is at $version, but:
$(printf '  %s\n' "${mismatches[@]}")"
pass "version $version in debian/changelog, the RPM recipe, the PKGBUILD, the metainfo, NEWS and $pages manual pages, and wherever a file names one"

distinct=$(printf '%s\n' "${dates[@]}" | awk '{print $1}' | sort -u)
[ "$(wc -l <<<"$distinct")" -eq 1 ] || fail "the release dates differ:
$(printf '  %s\n' "${dates[@]}")"
pass "one release date, $distinct, in $(printf '%s\n' "${dates[@]}" | awk '{print $2}' | paste -sd' ')"
