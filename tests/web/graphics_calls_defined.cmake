# The browser's graphics layer defines the GL, GLU and GLUT entry points that the list names and
# no others: a call the program no longer makes is not left behind in the layer, and every one
# the list adds is there (the link of the check program shows that too).
#
# cmake -DNM=llvm-nm -DLISTED_OBJECTS=a.o|... -DLAYER_OBJECTS=b.o|... [-DUNLISTED_KEPT=name|...]
#       -P graphics_calls_defined.cmake
# LISTED_OBJECTS: the check program's objects, which ask for every listed entry point and no
# other; LAYER_OBJECTS: the browser layer's objects; UNLISTED_KEPT: entry points the layer is
# known to define beyond the list, each named with its reason where it is passed.

cmake_minimum_required(VERSION 3.25)

function(graphics_symbols result objects option)
    string(REPLACE "|" ";" objects "${objects}")
    execute_process(COMMAND ${NM} ${option} --extern-only --just-symbol-name ${objects}
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${objects}: ${errors}")
    endif()
    string(REGEX MATCHALL "(^|\n)gl(u|ut)?[A-Z][A-Za-z0-9]*" names "${symbols}")
    list(TRANSFORM names STRIP)
    list(REMOVE_DUPLICATES names)
    list(SORT names)
    set(${result} "${names}" PARENT_SCOPE)
endfunction()

graphics_symbols(listed "${LISTED_OBJECTS}" --undefined-only)
graphics_symbols(defined "${LAYER_OBJECTS}" --defined-only)
list(LENGTH listed listed_count)
if(listed_count EQUAL 0)
    message(FATAL_ERROR "the check program asks for no graphics entry point: nothing was compared")
endif()

set(missing ${listed})
list(REMOVE_ITEM missing ${defined})
set(extra ${defined})
list(REMOVE_ITEM extra ${listed})
string(REPLACE "|" ";" kept "${UNLISTED_KEPT}")
foreach(name IN LISTS kept)
    if(NOT name IN_LIST extra)
        message(WARNING "${name} is no longer defined beyond the list: take it out of UNLISTED_KEPT")
    endif()
endforeach()
if(NOT kept STREQUAL "")
    list(REMOVE_ITEM extra ${kept})
endif()
if(missing OR extra)
    message(FATAL_ERROR "the browser's graphics layer and tests/support/graphics_calls.h differ:\n"
                        "  listed, not defined by the layer: ${missing}\n"
                        "  defined by the layer, not listed: ${extra}")
endif()
if(NOT kept STREQUAL "")
    set(beyond " and, beyond them, only ${kept}")
endif()
message(STATUS "the browser's layer defines the ${listed_count} listed graphics entry points${beyond}")
