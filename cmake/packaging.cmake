# Installation and the Debian package.
#
# `cmake --install BUILD --prefix PREFIX` puts the program, its manual page, its desktop entry,
# its copyright file and its changelog, the screensaver with its settings description and
# page, and the Wayland front end with its page, where a desktop, man, XScreenSaver and a Debian
# system expect them;
# `cpack -G DEB` in the build folder wraps the same files in a .deb whose dependencies
# dpkg-shlibdeps reads from the libraries the executable really links.

include(GNUInstallDirs)

# Named in the package's Maintainer field and in its changelog. Debian's lintian wants a name
# and a mail address whose host is a domain name: "Name <someone@example.org>". Given as the cache
# variable, it is taken as it is. Otherwise it comes from the packager's environment as Debian's
# own packaging tools read it: DEBEMAIL, an address or "Name <address>", with the name of
# DEBFULLNAME when that is set; without either, plain "Vorlin developers".
set(VORLIN_PACKAGE_MAINTAINER "" CACHE STRING
    "Maintainer named in the Debian package; empty for DEBFULLNAME <DEBEMAIL>, else Vorlin developers")
if(VORLIN_PACKAGE_MAINTAINER STREQUAL "")
    set(vorlin_maintainer_name "Vorlin developers")
    set(vorlin_maintainer_address "$ENV{DEBEMAIL}")
    if(vorlin_maintainer_address MATCHES "^(.*[^ ]) *<([^<>]+)>$")
        set(vorlin_maintainer_name "${CMAKE_MATCH_1}")
        set(vorlin_maintainer_address "${CMAKE_MATCH_2}")
    endif()
    if(NOT "$ENV{DEBFULLNAME}" STREQUAL "")
        set(vorlin_maintainer_name "$ENV{DEBFULLNAME}")
    endif()
    # From here on the name stands for the maintainer worked out, in this file and in the
    # changelog it configures; the cache keeps the empty value, so the next configure reads the
    # environment again.
    if(vorlin_maintainer_address STREQUAL "")
        set(VORLIN_PACKAGE_MAINTAINER "${vorlin_maintainer_name}")
    else()
        set(VORLIN_PACKAGE_MAINTAINER "${vorlin_maintainer_name} <${vorlin_maintainer_address}>")
    endif()
endif()

find_program(VORLIN_GZIP gzip REQUIRED)
set(vorlin_data ${PROJECT_SOURCE_DIR}/data)
set(vorlin_generated ${PROJECT_BINARY_DIR}/data)

# The copyright file in Debian's machine-readable format, carrying the licence text of LICENSE
# itself, so the two cannot drift apart.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE vorlin_licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" vorlin_copyright_line "${vorlin_licence}")
set(VORLIN_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${vorlin_licence}" "Permission is hereby granted" vorlin_terms_start)
if(VORLIN_COPYRIGHT STREQUAL "" OR vorlin_terms_start LESS 0)
    message(FATAL_ERROR "LICENSE has no copyright line or no licence terms")
endif()
string(SUBSTRING "${vorlin_licence}" ${vorlin_terms_start} -1 vorlin_terms)
string(STRIP "${vorlin_terms}" vorlin_terms)
# In that format a licence text is indented by one space, and a blank line is written " .".
string(REGEX REPLACE "\n\n" "\n.\n" vorlin_terms "${vorlin_terms}")
string(REGEX REPLACE "\n" "\n " VORLIN_LICENCE_TEXT " ${vorlin_terms}")
configure_file(${vorlin_data}/copyright.in ${vorlin_generated}/copyright @ONLY)
configure_file(${vorlin_data}/changelog.in ${vorlin_generated}/changelog @ONLY)

# Manual page and changelog compressed as Debian wants them: gzip -9, without the name and the
# time stamp of the input, so every build gives the same bytes. Written when CMake configures, so
# cpack right after a configure that changes the maintainer packs the new changelog; a build
# configures again when the page changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vorlin_data}/vorlin.6 ${vorlin_data}/vorlin-saver.6x
                                                              ${vorlin_data}/vorlin-wayland.6)
foreach(vorlin_input IN ITEMS ${vorlin_data}/vorlin.6 ${vorlin_data}/vorlin-saver.6x ${vorlin_data}/vorlin-wayland.6
                              ${vorlin_generated}/changelog)
    get_filename_component(vorlin_name ${vorlin_input} NAME)
    execute_process(COMMAND ${VORLIN_GZIP} -9 -n -c ${vorlin_input}
                    OUTPUT_FILE ${vorlin_generated}/${vorlin_name}.gz
                    RESULT_VARIABLE vorlin_gzip_result)
    if(NOT vorlin_gzip_result EQUAL 0)
        message(FATAL_ERROR "gzip could not compress ${vorlin_input}: ${vorlin_gzip_result}")
    endif()
endforeach()

install(TARGETS vorlin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Section 6 holds games and demos.
install(FILES ${vorlin_generated}/vorlin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Under share/applications the entry shows in the desktop's menu.
install(FILES ${vorlin_data}/vorlin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${vorlin_generated}/copyright ${vorlin_generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The screensaver where XScreenSaver looks for its programs and their settings descriptions,
# under the name the daemon knows it by; its page in section 6x, as the daemon's other programs
# have theirs, named so that `man vorlin` stays the program's page.
install(TARGETS vorlin-saver RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(FILES ${vorlin_data}/vorlin.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${vorlin_generated}/vorlin-saver.6x.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The Wayland front end beside the program, a command a user or the compositor's configuration
# runs (a window, the background, the screensaver an idle daemon starts); its page in section 6
# beside the program's, under its own name.
if(VORLIN_BUILD_WAYLAND)
    install(TARGETS vorlin-wayland RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${vorlin_generated}/vorlin-wayland.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlin)
set(CPACK_PACKAGE_VENDOR "Vorlin")
set(CPACK_PACKAGE_CONTACT "${VORLIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running OpenGL animation of a translucent ribbon")
set(CPACK_PACKAGE_DESCRIPTION
    "Vorlin opens one window and shows a translucent, lit, pink ribbon that trails
behind a point wandering along a random, smooth path, while the camera circles
slowly around it. It runs by itself until a character key is pressed.
It needs an X display with OpenGL.
.
The package also holds Vorlin as a screensaver for XScreenSaver, in
/usr/libexec/xscreensaver/vorlin; its manual page, vorlin-saver(6x), says
how to turn it on.
.
And vorlin-wayland, for Wayland desktops without X: a window, a live
wallpaper under the windows of every output (--background) and a
screensaver for an idle daemon such as swayidle (--overlay); the last two
need the layer shell of sway and the other wlroots compositors or of KDE
Plasma. Its manual page is vorlin-wayland(6).")
# The build keeps its debug information; the package ships the program without it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORLIN_PACKAGE_MAINTAINER}")
# A demo for the X display, kept with the other X programs such as glxgears, so it installs in
# /usr/bin like them; Debian's games section would require /usr/games, which root's PATH and a
# user's own prefix lack.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the shared libraries the executable links, never from a list kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The screensaver needs the daemon to run it; the program does not.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# vorlin_VERSION_ARCH.deb, the name Debian's own tools give a package.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# A source archive must not sweep up build folders or the repository itself.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/")

include(CPack)
