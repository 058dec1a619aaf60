#!/usr/bin/env bash
# Draws Vorlin's icons from the scalable one, data/icons/hicolor/scalable/apps/vorlin.svg: the
# PNG files of the hicolor theme's sizes, data/icons/hicolor/SIZExSIZE/apps/vorlin.png, and the
# Windows icon data/windows/vorlin.ico with several sizes, all on a transparent background
# (RGBA). Each size is drawn from the SVG itself, not scaled from another picture.
# Usage: tools/make-icons.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/lib/system_packages.sh"
ensure_packages rsvg-convert:librsvg2-bin convert:imagemagick || exit 1
svg=$root/data/icons/hicolor/scalable/apps/vorlin.svg
hicolor_sizes=(16 22 24 32 48 64 128 256 512)
windows_sizes=(16 24 32 48 64 128 256)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in "${hicolor_sizes[@]}"; do
    out=$root/data/icons/hicolor/${size}x${size}/apps/vorlin.png
    mkdir -p "$(dirname "$out")"
    rsvg-convert -w "$size" -h "$size" -f png -o "$work/$size.png" "$svg"
    # Metadata left out (no time stamps), so the files hold only the picture, with its alpha.
    # shellcheck disable=SC2054 # ImageMagick's own comma-separated values
    convert "$work/$size.png" -strip -define png:exclude-chunks=date,time -define png:color-type=6 "$out"
done
# The Windows icon: the small sizes as 32-bit bitmaps with alpha, which every Windows reads, and
# 128 and 256 as PNG, which Windows reads from Vista on (as bitmaps they would triple the size
# of each program). An icon file is a header, a 16-byte entry per picture and the pictures.
pictures=()
for size in "${windows_sizes[@]}"; do
    png=$root/data/icons/hicolor/${size}x${size}/apps/vorlin.png
    if [ "$size" -ge 128 ]; then
        pictures+=("$png")
    else
        convert "$png" "$work/$size.ico"
        pictures+=("$work/$size.ico")
    fi
done
/usr/bin/python3 - "$root/data/windows/vorlin.ico" "${windows_sizes[@]}" -- "${pictures[@]}" <<'PYTHON'
import struct, sys
arguments = sys.argv[2:]
split = arguments.index("--")
sizes, files = [int(size) for size in arguments[:split]], arguments[split + 1:]
images = []
for size, name in zip(sizes, files):
    data = open(name, "rb").read()
    if name.endswith(".ico"):  # a one-picture icon: its picture, after the header and entry
        length, offset = struct.unpack_from("<II", data, 6 + 8)
        data = data[offset:offset + length]
    images.append((size, data))
offset = 6 + 16 * len(images)
out = [struct.pack("<HHH", 0, 1, len(images))]
for size, data in images:
    out.append(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset))
    offset += len(data)
out += [data for _, data in images]
open(sys.argv[1], "wb").write(b"".join(out))
PYTHON
echo "icons of ${hicolor_sizes[*]} pixels in $root/data/icons/hicolor, drawn from $svg"
echo "$root/data/windows/vorlin.ico: $(identify "$root/data/windows/vorlin.ico" | awk '{print $3}' | tr '\n' ' ')"
