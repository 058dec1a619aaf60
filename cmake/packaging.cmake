# Installation and the Debian package.
#
# `cmake --install BUILD --prefix PREFIX` puts the program, its manual page, its desktop entry,
# icon and AppStream metainfo, the screensaver with its settings description, page and MATE
# theme, and the Wayland front end with its page, where a desktop, man, software centres,
# XScreenSaver and MATE expect them; the distributions' recipes (debian/, packaging/) package
# what it installs. `cpack -G DEB` in the build folder wraps the same files, with a copyright
# file and changelog, in a .deb whose dependencies dpkg-shlibdeps reads from the libraries the
# executables really link.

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
set(vorlin_pages ${vorlin_data}/vorlin.6 ${vorlin_data}/vorlin-saver.6x ${vorlin_data}/vorlin-wayland.6
                 ${vorlin_data}/vorlin-x11.6)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vorlin_pages})
foreach(vorlin_input IN ITEMS ${vorlin_pages} ${vorlin_generated}/changelog)
    get_filename_component(vorlin_name ${vorlin_input} NAME)
    execute_process(COMMAND ${VORLIN_GZIP} -9 -n -c ${vorlin_input}
                    OUTPUT_FILE ${vorlin_generated}/${vorlin_name}.gz
                    RESULT_VARIABLE vorlin_gzip_result)
    if(NOT vorlin_gzip_result EQUAL 0)
        message(FATAL_ERROR "gzip could not compress ${vorlin_input}: ${vorlin_gzip_result}")
    endif()
endforeach()

# Every program that is installed, as TARGET:FOLDER, the folder relative to the prefix. A new
# front end is one more item here; the Debian, Arch and RPM recipes take what `cmake --install`
# puts under the prefix.
set(VORLIN_INSTALLED_PROGRAMS
    vorlin:${CMAKE_INSTALL_BINDIR}
    # The screensaver where XScreenSaver looks for its programs, under the name the daemon knows
    # it by.
    vorlin-saver:${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver
    # The same program on the PATH, for the moving background on X11 desktops, with its page.
    vorlin-x11:${CMAKE_INSTALL_BINDIR})
# The Wayland front end beside the program, a command that a user, a compositor's configuration
# or an idle daemon runs from the PATH.
if(VORLIN_BUILD_WAYLAND)
    list(APPEND VORLIN_INSTALLED_PROGRAMS vorlin-wayland:${CMAKE_INSTALL_BINDIR})
endif()
foreach(vorlin_program IN LISTS VORLIN_INSTALLED_PROGRAMS)
    string(REPLACE ":" ";" vorlin_program "${vorlin_program}")
    list(GET vorlin_program 0 vorlin_target)
    list(GET vorlin_program 1 vorlin_folder)
    install(TARGETS ${vorlin_target} RUNTIME DESTINATION ${vorlin_folder})
    list(APPEND vorlin_installed_files ${vorlin_folder}/$<TARGET_FILE_NAME:${vorlin_target}>)
endforeach()
# A stripped install (`cmake --install --strip`, and so the CPack package) leaves out the
# compiler's .comment too, as Debian's own packages do.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program IN ITEMS ${vorlin_installed_files})
            if(NOT IS_ABSOLUTE \"\${program}\")
                set(program \"\${CMAKE_INSTALL_PREFIX}/\${program}\")
            endif()
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\$ENV{DESTDIR}\${program}\"
                            RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR \"objcopy could not remove .comment from \${program}\")
            endif()
        endforeach()
    endif()")

# Section 6 holds games and demos; the screensaver's page is in 6x, as the daemon's other
# programs have theirs, named so that `man vorlin` stays the program's page.
install(FILES ${vorlin_generated}/vorlin.6.gz ${vorlin_generated}/vorlin-saver.6x.gz
              ${vorlin_generated}/vorlin-x11.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The Wayland front end's page beside the program's, under its own name.
if(VORLIN_BUILD_WAYLAND)
    install(FILES ${vorlin_generated}/vorlin-wayland.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
# Under share/applications the entry shows in the desktop's menu, with the icon of the hicolor
# theme, which every desktop falls back to.
install(FILES ${vorlin_data}/vorlin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${vorlin_data}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# What software centres show of the program: AppStream metainfo, named by its component id.
install(FILES ${vorlin_data}/org.example.vorlin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The screensaver's settings description, where XScreenSaver's settings read it.
install(FILES ${vorlin_data}/vorlin.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# MATE's screensaver finds its themes as desktop entries in share/applications/screensavers and
# runs the command of Exec, which must name the screensaver by its full path: written when the
# install runs, with the prefix of that install (a folder given as an absolute path stays as it
# is).
set(vorlin_saver_folder "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver")
if(NOT IS_ABSOLUTE "${vorlin_saver_folder}")
    set(vorlin_saver_folder "\${CMAKE_INSTALL_PREFIX}/${vorlin_saver_folder}")
endif()
install(CODE "
    set(saver \"${vorlin_saver_folder}/vorlin\")
    configure_file(\"${vorlin_data}/mate-screensaver.desktop.in\" \"${vorlin_generated}/screensavers/vorlin.desktop\" @ONLY)")
install(FILES ${vorlin_generated}/screensavers/vorlin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)

# The copyright file in Debian's format and the changelog in share/doc belong to the CPack
# package alone: `cmake --install`, which the Debian source package, Arch and RPM recipes run,
# leaves them out, and each of those installs its own (debian/copyright and debian/changelog by
# debhelper; LICENSE as the licence file on Arch and RPM).
install(FILES ${vorlin_generated}/copyright ${vorlin_generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian_package_documents EXCLUDE_FROM_ALL)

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
/usr/libexec/xscreensaver/vorlin, and as a theme of MATE's screensaver; its
manual page, vorlin-saver(6x), says how to turn it on.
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
# The screensaver needs a daemon to run it, XScreenSaver or MATE's; the program does not.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# vorlin_VERSION_ARCH.deb, the name Debian's own tools give a package.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The package: everything `cmake --install` installs, and its documents.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian_package_documents;/")

# The same bytes from every build of a commit. The install gives each file its mode, but makes
# folders with the packager's umask, and CPack gives the .deb's own members the modes of its
# umask too: the staged folders are made 755 before CPack packs them, the members 644 after.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_folder_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_member_modes.cmake)
# The archive members' times are SOURCE_DATE_EPOCH,
# which CPack reads from its environment when it runs; where the packager gives none, the time
# of the commit that is built, read here: from git, or in a release archive, which has no
# history, from cmake/commit_time, which git archive fills in.
find_package(Git QUIET)
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/commit_time VORLIN_COMMIT_TIME LIMIT_COUNT 1 REGEX "^[0-9]+$")
if(GIT_EXECUTABLE AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE VORLIN_COMMIT_TIME OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # Read again when another commit is checked out or made.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
                    OUTPUT_VARIABLE vorlin_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS "${vorlin_git_dir}/logs/HEAD")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vorlin_git_dir}/logs/HEAD)
    endif()
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_project_config.cmake.in
               ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

# A source archive must not sweep up build folders or the repository itself.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/")

include(CPack)
