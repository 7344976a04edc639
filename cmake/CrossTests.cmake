# GoogleTest built from its sources with the project's compiler, for builds
# that have no GoogleTest of their own target (the Windows cross build).
# Debian's googletest package puts the sources in /usr/src/googletest.
set(ORDSMITH_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS ${ORDSMITH_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest not found: no GoogleTest package for this target and no "
                      "sources in ${ORDSMITH_GOOGLETEST_SOURCE} (set ORDSMITH_GOOGLETEST_SOURCE)")
endif()

set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# SYSTEM: the tests' own warnings flags do not apply to GoogleTest's headers.
add_subdirectory(${ORDSMITH_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(target gtest gtest_main gmock gmock_main)
  # Not our code: its warnings are not ours to fix, and -Werror must not stop it.
  target_compile_options(${target} PRIVATE -w)
endforeach()
