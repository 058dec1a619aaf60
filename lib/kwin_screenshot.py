#!/usr/bin/python3
"""A picture from KWin, written to stdout as a binary PPM: of one output by its name, or of the
active window without its decoration, through KWin's own screenshot interface on its session bus
(org.kde.KWin.ScreenShot2, which a KWin started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 lets
any client of that bus use). KWin writes the pixels, 32 bits each in native byte order (0xAARRGGBB
on this machine's little-endian bytes: blue, green, red, alpha), to the pipe it is given, and
answers with their size and stride. Run as the user whose bus it is.

Usage: kwin_screenshot.py BUS_ADDRESS screen OUTPUT_NAME
       kwin_screenshot.py BUS_ADDRESS active-window"""

import os
import sys
import threading

import dbus

# QImage's formats that KWin sends: RGB32, ARGB32 and ARGB32 premultiplied, all four bytes a
# pixel in the order above.
FOUR_BYTE_FORMATS = (4, 5, 6)


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in ("screen", "active-window") or \
            (sys.argv[2] == "screen") != (len(sys.argv) == 4):
        sys.exit(__doc__.split("\n\n")[-1])
    bus = dbus.bus.BusConnection(sys.argv[1])
    screenshots = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                                 "org.kde.KWin.ScreenShot2")
    read_end, write_end = os.pipe()
    pixels = []
    # KWin writes after it has answered, so the pipe is read meanwhile, until KWin closes it.
    reader = threading.Thread(target=lambda: pixels.append(os.fdopen(read_end, "rb").read()))
    reader.start()
    if sys.argv[2] == "screen":
        results = screenshots.CaptureScreen(sys.argv[3], dbus.Dictionary({}, signature="sv"),
                                            dbus.types.UnixFd(write_end), timeout=30)
    else:
        results = screenshots.CaptureActiveWindow(
            dbus.Dictionary({"include-decoration": False}, signature="sv"),
            dbus.types.UnixFd(write_end), timeout=30)
    os.close(write_end)
    reader.join()
    width, height, stride = int(results["width"]), int(results["height"]), int(results["stride"])
    if results.get("type") != "raw" or int(results["format"]) not in FOUR_BYTE_FORMATS:
        sys.exit("kwin_screenshot.py: a picture of type %s, format %s, not 32-bit raw pixels" %
                 (results.get("type"), results.get("format")))
    data = pixels[0]
    if len(data) < stride * height:
        sys.exit("kwin_screenshot.py: %d bytes of pixels, not %d" % (len(data), stride * height))
    picture = bytearray(b"P6\n%d %d\n255\n" % (width, height))
    for y in range(height):
        row = data[y * stride:y * stride + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
        picture += rgb
    sys.stdout.buffer.write(picture)


main()
