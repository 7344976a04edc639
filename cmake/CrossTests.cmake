# What the tests of a cross build need. GoogleTest built from its sources
# with the cross compiler (a cross build has no GoogleTest of its target);
# Debian's googletest package puts the sources in /usr/src/googletest.
set(ORDSMITH_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS ${ORDSMITH_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${ORDSMITH_GOOGLETEST_SOURCE} "
                      "(install googletest, or set ORDSMITH_GOOGLETEST_SOURCE)")
endif()

set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# SYSTEM: the tests' own warnings flags do not apply to GoogleTest's headers.
add_subdirectory(${ORDSMITH_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(target gtest gtest_main gmock gmock_main)
  # Not our code: its warnings are not ours to fix, and -Werror must not stop it.
  target_compile_options(${target} PRIVATE -w)
endforeach()

# The Wine prefix in which the Windows test programs run (see
# cmake/wine-run.sh), made when they are built: making it takes seconds,
# which would otherwise go into the time that CTest gives the first test
# program to list its tests.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  find_program(ORDSMITH_WINEBOOT wineboot)
  if(ORDSMITH_WINEBOOT)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/wine/system.reg
      COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all
              WINEDLLOVERRIDES=mscoree,mshtml= ${ORDSMITH_WINEBOOT} -i
      COMMENT "Making the Wine prefix of the tests")
    add_custom_target(wine_prefix ALL DEPENDS ${CMAKE_BINARY_DIR}/wine/system.reg)
  else()
    message(STATUS "wine not found: the test programs of this build cannot run here")
  endif()
endif()
