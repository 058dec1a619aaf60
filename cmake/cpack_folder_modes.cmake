# Run by cpack after it has staged the install and before it packs it: every staged folder mode
# 755, whatever the umask it was made with.
file(GLOB_RECURSE vorlin_staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(vorlin_path IN LISTS vorlin_staged)
    if(IS_DIRECTORY "${vorlin_path}" AND NOT IS_SYMLINK "${vorlin_path}")
        file(CHMOD "${vorlin_path}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
             GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
