# Run by cpack after it has written the .deb: the archive's three members (debian-binary and the
# control and data archives) get mode 644, where CPack gives them the mode its umask gave the
# files it packed. A .deb is an ar archive: an 8-byte signature, then for each member a 60-byte
# header (name 16, time 12, owner 6, group 6, mode 8, size 10, end 2) and its data, padded to
# an even length. The mode is written in place, in the header's own text form.
foreach(vorlin_package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT vorlin_package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${vorlin_package}" vorlin_package_size)
    set(vorlin_header 8)
    while(vorlin_header LESS vorlin_package_size)
        math(EXPR vorlin_mode_at "${vorlin_header} + 40")
        math(EXPR vorlin_size_at "${vorlin_header} + 48")
        file(READ "${vorlin_package}" vorlin_member_size OFFSET ${vorlin_size_at} LIMIT 10)
        string(STRIP "${vorlin_member_size}" vorlin_member_size)
        if(NOT vorlin_member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${vorlin_package}: no ar member header at byte ${vorlin_header}")
        endif()
        execute_process(COMMAND printf "%-8s" 100644
                        COMMAND dd "of=${vorlin_package}" bs=1 seek=${vorlin_mode_at} conv=notrunc status=none
                        RESULT_VARIABLE vorlin_status)
        if(NOT vorlin_status EQUAL 0)
            message(FATAL_ERROR "${vorlin_package}: could not write the mode of the member at byte ${vorlin_header}")
        endif()
        math(EXPR vorlin_header "${vorlin_header} + 60 + ${vorlin_member_size} + ${vorlin_member_size} % 2")
    endwhile()
endforeach()
