# Sets a manual page as plain text with CR LF line ends, for a package read
# on Windows: cmake -DGROFF=groff -DINPUT=page.1 -DOUTPUT=page.txt -P ManualText.cmake
# No bold or underline by overstriking and no escape sequences: the text is
# meant for any editor.
execute_process(
  COMMAND ${GROFF} -man -Tascii -ww -P-c -P-b -P-u ${INPUT}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE warnings
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not set ${INPUT}:\n${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
