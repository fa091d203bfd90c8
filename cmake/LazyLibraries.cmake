# Heavy shared libraries loaded on first use instead of at process start.
#
#   lanyu_lazy_libraries(<target> <PKG> <name>...)
#
# makes an interface target that stands for the pkg-config module <PKG> (found with
# IMPORTED_TARGET): its headers and flags, its libraries linked as usual, except the
# libraries named (lib<name>.so), which are replaced by stubs that open them on the first
# call of one of their functions (cmake/lazy-stubs.py). The web engine, FFmpeg and SDL
# bring some 170 libraries between them; a program that never plays, browses or opens a
# window never loads them. Needs x86-64 and Python; elsewhere, or with
# -DLANYU_LAZY_LIBRARIES=OFF, the target links the module as it is.
include_guard(GLOBAL)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    find_package(Python3 COMPONENTS Interpreter QUIET)
endif()
set(lanyu_lazy_default OFF)
if(Python3_Interpreter_FOUND AND CMAKE_NM AND CMAKE_OBJDUMP)
    set(lanyu_lazy_default ON)
endif()
option(LANYU_LAZY_LIBRARIES "Load the web engine, FFmpeg, SDL, libcurl, librsvg, libxml2 and ICU on first use" ${lanyu_lazy_default})
if(LANYU_LAZY_LIBRARIES)
    enable_language(ASM)
    add_library(lanyu_lazy_resolve STATIC ${CMAKE_CURRENT_LIST_DIR}/lazy-resolve.c)
    target_link_libraries(lanyu_lazy_resolve PUBLIC ${CMAKE_DL_LIBS} Threads::Threads)
endif()

function(lanyu_lazy_libraries target pkg)
    add_library(${target} INTERFACE)
    if(NOT LANYU_LAZY_LIBRARIES)
        target_link_libraries(${target} INTERFACE PkgConfig::${pkg})
        return()
    endif()
    target_include_directories(${target} SYSTEM INTERFACE ${${pkg}_INCLUDE_DIRS})
    target_compile_options(${target} INTERFACE ${${pkg}_CFLAGS_OTHER})
    set(stubs)
    set(direct)
    foreach(lib ${${pkg}_LINK_LIBRARIES})
        get_filename_component(file ${lib} NAME)
        string(REGEX REPLACE "^lib(.*)\\.so.*$" "\\1" name "${file}")
        if(name IN_LIST ARGN)
            set(out ${CMAKE_BINARY_DIR}/lazy/${name}.S)
            add_custom_command(
                OUTPUT ${out}
                COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/lazy-stubs.py ${CMAKE_NM} ${CMAKE_OBJDUMP}
                        ${lib} ${out}
                DEPENDS ${PROJECT_SOURCE_DIR}/cmake/lazy-stubs.py ${lib}
                COMMENT "Stubs for ${file}")
            list(APPEND stubs ${out})
        else()
            list(APPEND direct ${lib})
        endif()
    endforeach()
    if(stubs)
        add_library(${target}_stubs STATIC ${stubs})
        target_link_libraries(${target}_stubs PUBLIC lanyu_lazy_resolve)
        target_link_libraries(${target} INTERFACE ${target}_stubs)
    endif()
    target_link_libraries(${target} INTERFACE ${direct})
endfunction()
