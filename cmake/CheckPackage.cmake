# Test of the packages: makes them with CPack in a scratch folder of the
# build tree and checks what they hold; checks that the manual pages set
# without a warning, and that the Windows program needs no library beside
# the system's own.
#   cmake -DBUILD=<build tree> -DWINDOWS=<bool> -DGROFF=<groff> -DOBJDUMP=<objdump>
#         -DPROGRAM=<exe> -P CheckPackage.cmake
if(NOT GROFF)
  # The manuals are set with groff, without which the packages lack them.
  if(DEFINED ENV{ORDSMITH_REQUIRE_TOOLS})
    message(FATAL_ERROR "required tool missing: groff")
  endif()
  message("needs groff, which this machine lacks")
  return()
endif()
set(scratch ${BUILD}/package-check)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})

execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD}/CPackConfig.cmake -B ${scratch}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()

include(${BUILD}/CPackConfig.cmake)
if(WINDOWS)
  set(archive ${scratch}/${CPACK_PACKAGE_FILE_NAME}.zip)
  set(expected Ordsmt32.exe Ordsmt32.txt)
else()
  set(archive ${scratch}/${CPACK_PACKAGE_FILE_NAME}.tar.gz)
  set(expected bin/ordsmt32 bin/ordsmith share/man/man1/ordsmt32.1 share/man/man1/ordsmith.1)
endif()
if(NOT EXISTS ${archive})
  message(FATAL_ERROR "no package ${archive}:\n${output}")
endif()

file(MAKE_DIRECTORY ${scratch}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY ${scratch}/unpacked
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${archive}")
endif()
set(top ${scratch}/unpacked/${CPACK_PACKAGE_FILE_NAME})
file(GLOB_RECURSE held RELATIVE ${top} ${top}/*)
# Beside the programs and their manuals, the CMake package of the build
# integration, and nothing else.
list(APPEND expected lib/cmake/Ordsmith/OrdsmithConfig.cmake)
set(integration ${held})
list(FILTER integration INCLUDE REGEX "^lib/cmake/Ordsmith/")
list(APPEND expected ${integration})
list(REMOVE_DUPLICATES expected)
list(SORT held)
list(SORT expected)
if(NOT held STREQUAL expected)
  message(FATAL_ERROR "${archive} holds\n  ${held}\nexpected\n  ${expected}")
endif()

if(WINDOWS)
  # The manual as text: the synopsis; ASCII with CR LF line ends, and no
  # backspace or escape sequence. The bytes are looked at as a list of hex
  # pairs, since file(READ) drops carriage returns from text.
  file(READ ${top}/Ordsmt32.txt manual)
  file(READ ${top}/Ordsmt32.txt hex HEX)
  string(REGEX REPLACE "(..)" "\\1;" bytes "${hex}")
  string(REPLACE "0d;0a;" "" bytes "${bytes}")
  if(NOT manual MATCHES "Ordsmt32 @commandfile" OR bytes MATCHES "(^|;)(0a|0d|08|1b|[89a-f].);")
    message(FATAL_ERROR "Ordsmt32.txt is not a plain CR LF text with the synopsis")
  endif()
  # Only libraries that every Windows has.
  execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  if(NOT result EQUAL 0 OR imports STREQUAL "")
    message(FATAL_ERROR "cannot read the imports of ${PROGRAM}")
  endif()
  foreach(import IN LISTS imports)
    string(TOLOWER "${import}" import)
    if(NOT import MATCHES "^dll name: (kernel32|user32|msvcrt|advapi32)\\.dll$")
      message(FATAL_ERROR "${PROGRAM} needs a library beside it: ${import}")
    endif()
  endforeach()
else()
  foreach(page ordsmt32 ordsmith)
    execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${top}/share/man/man1/${page}.1
      ERROR_VARIABLE warnings RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
      message(FATAL_ERROR "${page}.1 does not set cleanly:\n${warnings}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${scratch})
