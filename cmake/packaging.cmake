# Installation and the Debian package.
#
# `cmake --install BUILD --prefix PREFIX` puts the program, its manual page and its desktop entry
# where a desktop expects them; `cpack -G DEB` in the build folder wraps the same files in a .deb
# whose dependencies dpkg-shlibdeps reads from the libraries the executable really links.

include(GNUInstallDirs)

install(TARGETS vorlin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Section 6 holds games and demos; the page is plain roff, so man reads it as it stands.
install(FILES ${PROJECT_SOURCE_DIR}/data/vorlin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Under share/applications the entry shows in the desktop's menu.
install(FILES ${PROJECT_SOURCE_DIR}/data/vorlin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(VORLIN_PACKAGE_MAINTAINER
    "Seed ffffc761 maintainers <maintainers@users.noreply.c-seed-ffffc761.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlin)
set(CPACK_PACKAGE_VENDOR "Vorlin")
set(CPACK_PACKAGE_CONTACT "${VORLIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running OpenGL animation of a translucent ribbon")
set(CPACK_PACKAGE_DESCRIPTION
    "Vorlin opens one window and shows a translucent, lit, pink ribbon that trails
behind a point wandering along a random, smooth path, while the camera circles
slowly around it. It runs by itself until a character key is pressed.
It needs an X display with OpenGL.")
# The build keeps its debug information; the package ships the program without it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORLIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the shared libraries the executable links, never from a list kept by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# vorlin_VERSION_ARCH.deb, the name Debian's own tools give a package.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# A source archive must not sweep up build folders or the repository itself.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/")

include(CPack)
