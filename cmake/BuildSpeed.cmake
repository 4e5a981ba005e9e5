# What makes a build from nothing short: most of the time of a build goes into reading the
# same Qt headers again for every source file, and into linking the test programs.
#
# - Unity builds of the Qt libraries: their sources are compiled RASTRELLE_UNITY_BATCH at a
#   time as one file, so the Qt headers are read once per batch rather than once per
#   source. Every library compiles clean that way; RASTRELLE_UNITY_BUILD=OFF turns it off
#   (one source at a time, as an edit-compile cycle on one file may prefer). The
#   converter, plain C++ on libjpeg, is compiled file by file as before.
# - Precompiled Qt headers, read once per build and shared by every target through
#   REUSE_FROM: one set for the libraries and programs, a larger one (all of QtCore and
#   the widgets the tests drive) for the tests. Off unless RASTRELLE_PRECOMPILED_HEADERS=ON: on a
#   busy machine the compiler's own time fell by a fifth, but loading the large headers
#   cost more system time than that.
# - lld links, where it is installed (scripts/setup.sh installs it).
# - ccache, where present, is told that precompiled headers are in use: it caches those
#   compilations only then.

option(RASTRELLE_PRECOMPILED_HEADERS "Precompile the Qt headers" OFF)
option(RASTRELLE_UNITY_BUILD "Compile the sources of each Qt library in batches" ON)
set(RASTRELLE_UNITY_BATCH 20 CACHE STRING "Sources per unity batch")

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(CheckLinkerFlag)
  find_program(RASTRELLE_LLD NAMES ld.lld)
  if(RASTRELLE_LLD)
    check_linker_flag(CXX -fuse-ld=lld RASTRELLE_LINKER_LLD)
    if(RASTRELLE_LINKER_LLD)
      add_link_options(-fuse-ld=lld)
    endif()
  endif()
endif()

if(RASTRELLE_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Every target below DIR that is built from C++ sources, recursively.
function(rastrelle_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    rastrelle_collect_targets(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every Qt target (AUTOMOC on: the converter, plain C++, is left alone) that is compiled
# from sources, recursively below DIR.
function(rastrelle_collect_qt_targets dir out)
  rastrelle_collect_targets(${dir} targets)
  set(qt_targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(automoc ${target} AUTOMOC)
    if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$" AND automoc)
      list(APPEND qt_targets ${target})
    endif()
  endforeach()
  set(${out} ${qt_targets} PARENT_SCOPE)
endfunction()

# Compiles every Qt library in unity batches; the programs, a source or two each, gain
# nothing from it. Call it at the end of the top-level CMakeLists.txt, when every target
# exists.
function(rastrelle_unity_build_qt_libraries)
  if(NOT RASTRELLE_UNITY_BUILD)
    return()
  endif()
  rastrelle_collect_qt_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY)$")
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RASTRELLE_UNITY_BATCH})
    endif()
  endforeach()
endfunction()

# Gives every Qt target the precompiled headers; a target that already has its own keeps
# them. Call it at the end of the top-level CMakeLists.txt, when every target exists.
function(rastrelle_precompile_qt_headers)
  if(NOT RASTRELLE_PRECOMPILED_HEADERS)
    return()
  endif()
  # Made with QtCore's definitions alone: gcc takes a precompiled header only where every
  # macro defined when it was made is defined the same way, so the Gui and Widgets
  # headers come in through their folders, without QT_GUI_LIB and QT_WIDGETS_LIB.
  set(pch_dir ${PROJECT_SOURCE_DIR}/cmake/precompiled)
  foreach(pch qt_headers_pch:QtHeaders.h qt_test_headers_pch:QtTestHeaders.h)
    string(REPLACE ":" ";" pch ${pch})
    list(GET pch 0 name)
    list(GET pch 1 header)
    add_library(${name} OBJECT ${pch_dir}/Empty.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Core)
    target_include_directories(${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(${name} PRIVATE ${pch_dir}/${header})
  endforeach()

  rastrelle_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$" OR NOT automoc
       OR own OR reused OR target MATCHES "_pch$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(source_dir MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
      set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM qt_test_headers_pch)
    else()
      set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM qt_headers_pch)
    endif()
  endforeach()
endfunction()
