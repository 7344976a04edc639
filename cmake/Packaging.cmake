# Installation and packages. `cmake --install` puts the programs and their
# manual pages in place; CPack makes a .tar.gz of the host programs, and in
# the Windows cross build a .zip of Ordsmt32.exe with its manual as text.
include(GNUInstallDirs)

# The manual pages of both programs come from one text, man/program.1.in;
# ordsmith_manual() fills in what differs for one program and writes its
# page to man/ of the build tree.
set(ORDSMITH_MAN_DIR ${CMAKE_BINARY_DIR}/man)
find_program(ORDSMITH_GROFF groff)

if(WIN32)
  set(ORDSMITH_LINE_END "carriage return and line feed")
  set(ORDSMITH_TEMPORARY "\\fIoutfile\\fR.\\fIprocess\\fR\\-\\fIn\\fR.tmp")
  set(ORDSMITH_SYSTEM_UPPER_CASE
      "the letters that the system's conversion for its 8\\-bit character set converts, accented letters included.")
else()
  set(ORDSMITH_LINE_END "line feed")
  set(ORDSMITH_TEMPORARY "\\fIoutfile\\fR and six more characters")
  set(ORDSMITH_SYSTEM_UPPER_CASE
      "the letters a to z and the accented letters of the Windows\\-1252 character set (the bytes 0xE0 to 0xFE but 0xF7, and 0x9A, 0x9C, 0x9E and 0xFF), as the Windows program converts them.")
endif()

function(ordsmith_manual command)
  cmake_parse_arguments(PARSE_ARGV 1 MAN "" "OUTPUT;ORDINAL_MAX;ORDINAL_MODULUS;NUMBER_BLANKS;UPPER_CASE;DIFFERENCE;SEE_ALSO" "")
  set(MAN_COMMAND ${command})
  string(TOUPPER ${command} MAN_TITLE)
  set(MAN_LINE_END ${ORDSMITH_LINE_END})
  set(MAN_TEMPORARY ${ORDSMITH_TEMPORARY})
  configure_file(${PROJECT_SOURCE_DIR}/man/program.1.in ${MAN_OUTPUT} @ONLY)
endfunction()

if(WIN32)
  set(ORDSMITH_COMMAND_32 Ordsmt32)
else()
  set(ORDSMITH_COMMAND_32 ordsmt32)
endif()
ordsmith_manual(${ORDSMITH_COMMAND_32}
  OUTPUT ${ORDSMITH_MAN_DIR}/ordsmt32.1
  ORDINAL_MAX 4294967295
  ORDINAL_MODULUS "4294967296 (2 to the 32nd power)"
  NUMBER_BLANKS "blanks, tabs and the other white\\-space characters"
  UPPER_CASE ${ORDSMITH_SYSTEM_UPPER_CASE}
  DIFFERENCE "\\fB${ORDSMITH_COMMAND_32}\\fR is the 32\\-bit program: ordinals, the first ordinal and the padding are 32 bits wide."
  SEE_ALSO "\\fBordsmith\\fR(1), the same program with the settings of the 16\\-bit MS\\-DOS program.")
if(NOT WIN32)
  ordsmith_manual(ordsmith
    OUTPUT ${ORDSMITH_MAN_DIR}/ordsmith.1
    ORDINAL_MAX 65535
    ORDINAL_MODULUS "65536: \\fB/S 70000\\fR starts at 4464, \\fB/S 65536\\fR gives 0 and switches numbering off, \\fB/S \\-1\\fR gives 65535"
    NUMBER_BLANKS "only blanks and tabs"
    UPPER_CASE "the letters a to z only; every other byte stays as it is."
    DIFFERENCE "\\fBordsmith\\fR is the program with the settings of the 16\\-bit MS\\-DOS program: ordinals, the first ordinal and the padding are 16 bits wide. Given the same files, it writes the same .DEF file as \\fBordsmt32\\fR(1) but for the program name in the creation line, the limits of 16\\-bit ordinals and the upper\\-casing of letters outside a to z."
    SEE_ALSO "\\fBordsmt32\\fR(1), the 32\\-bit program.")
endif()

if(WIN32)
  # Ordsmt32.exe and its manual as a text file with CR LF line ends, side by
  # side at the top of the package. The Windows build of ordsmith is not
  # shipped: ordsmith runs on the host with its 16-bit settings.
  if(ORDSMITH_GROFF)
    set(ORDSMITH_MAN_TEXT ${ORDSMITH_MAN_DIR}/Ordsmt32.txt)
    add_custom_command(OUTPUT ${ORDSMITH_MAN_TEXT}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${ORDSMITH_GROFF} -DINPUT=${ORDSMITH_MAN_DIR}/ordsmt32.1
              -DOUTPUT=${ORDSMITH_MAN_TEXT} -P ${PROJECT_SOURCE_DIR}/cmake/ManualText.cmake
      DEPENDS ${ORDSMITH_MAN_DIR}/ordsmt32.1 ${PROJECT_SOURCE_DIR}/cmake/ManualText.cmake
      COMMENT "Writing the manual of Ordsmt32 as text")
    add_custom_target(manual_text ALL DEPENDS ${ORDSMITH_MAN_TEXT})
    install(FILES ${ORDSMITH_MAN_TEXT} DESTINATION .)
  else()
    message(WARNING "groff not found: the package holds no manual of Ordsmt32")
  endif()
  install(TARGETS ordsmt32 RUNTIME DESTINATION .)
else()
  install(TARGETS ordsmt32 ordsmith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ORDSMITH_MAN_DIR}/ordsmt32.1 ${ORDSMITH_MAN_DIR}/ordsmith.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The CMake package of the build integration (find_package(Ordsmith)) has
# its install rules in cmake/Integration.cmake; it goes into both packages,
# beside the program it calls.

set(CPACK_PACKAGE_NAME Ordsmith)
set(CPACK_PACKAGE_VENDOR "The Ordsmith developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Writes module-definition (.DEF) files with stable ordinals from COFF and OMF object files")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)

if(ORDSMITH_TESTS)
  # The packages are made and their contents listed; the manual pages are
  # set without a warning; the .exe imports nothing but system libraries.
  add_test(NAME packaging.contents
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWINDOWS=${WIN32}
            -DGROFF=${ORDSMITH_GROFF} -DOBJDUMP=${CMAKE_OBJDUMP}
            -DPROGRAM=$<TARGET_FILE:ordsmt32> -P ${PROJECT_SOURCE_DIR}/cmake/CheckPackage.cmake)
  set_tests_properties(packaging.contents PROPERTIES
    SKIP_REGULAR_EXPRESSION "needs groff, which this machine lacks")
endif()
