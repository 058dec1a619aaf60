# The flags every build but a Debug build takes, beside the warnings and the arithmetic rules: the
# hardening that Debian's dpkg-buildflags gives with hardening=+all, and the paths that must not
# reach the binaries.

# The flags a packager or the build type gives, which decide what is added below.
string(TOUPPER "${CMAKE_BUILD_TYPE}" vorlin_build_type)
set(vorlin_given_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${vorlin_build_type}}")

# --- hardening: every build but a Debug build is hardened as a distribution hardens its
# programs (stack protector, fortified libc calls, stack clash protection, control-flow
# protection where the compiler has it, a position-independent executable, read-only
# relocations bound at start). A distribution's own flags (CFLAGS/CXXFLAGS, LDFLAGS) come first
# and win: a protection they already choose, such as their level of _FORTIFY_SOURCE, is not
# added a second time.
option(VORLIN_HARDENING "Harden the Linux programs in every build but Debug" ON)
if(VORLIN_HARDENING AND NOT MINGW AND NOT EMSCRIPTEN)
    include(CheckCXXCompilerFlag)
    include(CheckPIESupported)
    set(vorlin_hardening "")
    if(NOT vorlin_given_flags MATCHES "-fstack-protector")
        list(APPEND vorlin_hardening -fstack-protector-strong)
    endif()
    foreach(vorlin_flag IN ITEMS -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "VORLIN_HAS${vorlin_flag}" vorlin_flag_known)
        check_cxx_compiler_flag(${vorlin_flag} ${vorlin_flag_known})
        if(${vorlin_flag_known} AND NOT vorlin_given_flags MATCHES "${vorlin_flag}")
            list(APPEND vorlin_hardening ${vorlin_flag})
        endif()
    endforeach()
    set(vorlin_hardened "$<NOT:$<CONFIG:Debug>>")
    add_compile_options("$<${vorlin_hardened}:${vorlin_hardening}>")
    # _FORTIFY_SOURCE works only where the compiler optimises (and warns otherwise): the
    # optimising build types, or a distribution's flags that optimise.
    if(NOT vorlin_given_flags MATCHES "_FORTIFY_SOURCE")
        if(vorlin_given_flags MATCHES "(^| )-O[1-9sz]")
            set(vorlin_optimised "${vorlin_hardened}")
        else()
            set(vorlin_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
        endif()
        # Undefined first: some compilers define their own level, and a second definition warns.
        add_compile_options("$<${vorlin_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    endif()
    add_link_options("$<${vorlin_hardened}:LINKER:-z,relro;LINKER:-z,now>")
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

# --- the same bytes from any folder: the source and build folders are written as "." in the
# debug information and in __FILE__, so the build id, which hashes them, is the same wherever
# the tree was built. A debugger run from the source folder finds the sources as before. Debug
# builds keep their full paths. A distribution that maps the paths itself (Debian's and Arch's
# flags carry their own -ffile-prefix-map or -fdebug-prefix-map) keeps its own map, and one that
# collects the sources its debug information names (Fedora's debugsource package, whose tools
# rewrite the paths after the build) turns the map off.
option(VORLIN_PREFIX_MAP "Write the source and build folders as . in the binaries (unless the given flags map paths)" ON)
if(VORLIN_PREFIX_MAP AND NOT vorlin_given_flags MATCHES "-f(file|debug)-prefix-map=")
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
endif()
# Nor the time of the build: __DATE__ and __TIME__ are refused.
add_compile_options(-Werror=date-time)
