# Warnings and sanitizers for the project's own targets.
# Every library and program of ours calls pn_target_defaults(); third-party code never does.

function(pn_target_defaults target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  # Four-character codes ('mnwk', 'RAWT') are the platform's way of naming messages and
  # types; GCC gives them the value the platform needs (first character most significant).
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-multichar)
  if(PN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

option(PN_WERROR "Treat warnings in our own code as errors" OFF)

if(PN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a build with AddressSanitizer: a build folder of its own,
# in which CI builds and runs only the programs labelled "threads" (pn_test LABEL).
option(PN_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(PN_SANITIZE_THREAD)
  if(PN_SANITIZE)
    message(FATAL_ERROR "PN_SANITIZE and PN_SANITIZE_THREAD need build folders of their own")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# A library per folder: pn_library(name SOURCES ... DEPS ...).
# The folder's parent (the project root) is the include root, so code writes
# #include "calendar/YYMMDD.h"; kit folders also export themselves so that
# kit headers are included by their bare names (#include <Window.h>).
function(pn_library name)
  cmake_parse_arguments(ARG "KIT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_KIT)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  pn_target_defaults(${name})
endfunction()

# A GoogleTest program registered with CTest: pn_test(name SOURCES ... DEPS ... [LABEL l]).
# The label "threads" marks the programs whose tests cross threads, which CI runs under
# ThreadSanitizer: a window's lock taken or held by another thread, Replix's workers, the
# year read ahead, the recovery record's writer, the node monitor, the search of all
# years, the one-instance endpoint. The kit serves every looper from the one UI thread
# (docs/architecture.md), so a GUI test crosses threads only where it says so.
function(pn_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  pn_target_defaults(${name})
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LABEL)
    list(APPEND properties LABELS ${ARG_LABEL})
  endif()
  if(ARG_LABEL STREQUAL "threads")
    set_property(GLOBAL APPEND PROPERTY PN_THREAD_TEST_PROGRAMS ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# A GoogleTest program that runs in one headless application of the kit:
# pn_gui_test(name SOURCES ... DEPS ... [LABEL l]).
function(pn_gui_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  pn_test(${name} SOURCES ${PROJECT_SOURCE_DIR}/tests/support/HeadlessKit.cpp ${ARG_SOURCES}
          DEPS ${ARG_DEPS} kit_testing LABEL ${ARG_LABEL})
endfunction()

# Keeps a library off layers above it: pn_forbid_deps(target FORBID lib ...) stops the
# configuration when target links one of them, directly or through its dependencies.
# Call it after the target's dependencies are defined.
function(pn_forbid_deps target)
  cmake_parse_arguments(ARG "" "" "FORBID" ${ARGN})
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current IN_LIST ARG_FORBID)
      message(FATAL_ERROR "${target} must not depend on ${current}")
    endif()
    get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND pending ${deps})
    endif()
  endwhile()
endfunction()
