# Runs ordsmt32 for ordsmith_def_file() right before its target links:
#   cmake -DPROGRAM=... -DWORK=... -DDEF=... [-DMAINTAIN=...] [-DREFERENCE=...]
#         [-DHEADER=...] [-DEXCLUDE=...] [-DTODAY=ON] [-DOPTIONS=/P10|/V]
#         -P OrdsmithDefFile.cmake
# WORK holds objects.txt (the target's object files, one per line), the
# two-line header.def, and the stamp of the last run. The .DEF file is
# written afresh in WORK and copied to DEF only when its text changed.
cmake_minimum_required(VERSION 3.21)

string(REPLACE "|" ";" options "${OPTIONS}")
file(STRINGS ${WORK}/objects.txt objects)
if(NOT objects)
  message(FATAL_ERROR "Ordsmith: the target has no object files of its own")
endif()
set(stamp ${WORK}/last-run.txt)
set(signature "${PROGRAM}\n${options}\n${HEADER}\n${REFERENCE}\n${MAINTAIN}\n${objects}\n")
if(EXCLUDE)
  string(APPEND signature "${EXCLUDE}\n")
endif()

# Is there anything new since the last run?
set(reason "")
if(NOT EXISTS ${DEF})
  set(reason "${DEF} is missing")
elseif(NOT EXISTS ${stamp})
  set(reason "first run")
else()
  file(READ ${stamp} last)
  if(NOT last STREQUAL signature)
    set(reason "the options or the objects changed")
  endif()
endif()
if(NOT reason)
  foreach(file IN LISTS objects HEADER REFERENCE MAINTAIN EXCLUDE)
    if(file AND EXISTS ${file} AND ${file} IS_NEWER_THAN ${stamp})
      set(reason "${file} changed")
      break()
    endif()
  endforeach()
endif()
if(NOT reason)
  return()
endif()

# The objects are named relative to the folder they have in common, so that
# the module headings read the same on every machine.
list(GET objects 0 first)
get_filename_component(base ${first} DIRECTORY)
foreach(object IN LISTS objects)
  string(FIND "${object}" "${base}/" at)
  while(NOT at EQUAL 0)
    get_filename_component(parent ${base} DIRECTORY)
    if(parent STREQUAL base)
      break()
    endif()
    set(base ${parent})
    string(FIND "${object}" "${base}/" at)
  endwhile()
endforeach()
set(modules "")
foreach(object IN LISTS objects)
  file(RELATIVE_PATH name ${base}/ ${object})
  string(APPEND modules "${name}\n")
endforeach()
file(WRITE ${WORK}/modules.txt "${modules}")

# Which header: HEADER; else the lines above the begin marker of the file the
# ordinals come from; else the two lines of header.def.
if(MAINTAIN)
  set(kept ${MAINTAIN})
else()
  set(kept ${REFERENCE})
endif()
set(header ${WORK}/header.def)
if(HEADER)
  set(header ${HEADER})
elseif(kept AND EXISTS ${kept})
  file(STRINGS ${kept} lines LIMIT_COUNT 128 REGEX "ORDSMITH_BEGIN:")
  if(lines)
    set(header "")
  endif()
endif()

set(new ${WORK}/new.def)
set(args /B)
if(header)
  list(APPEND args /H ${header})
endif()
file(REMOVE ${new})
if(MAINTAIN AND EXISTS ${MAINTAIN})
  file(COPY_FILE ${MAINTAIN} ${new})
  # (A maintained file that is read-only, as version control may leave it,
  # is read; the copy must be writable. Only a changed text is copied back,
  # which then fails.)
  file(CHMOD ${new} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND args /M)
elseif(REFERENCE)
  list(APPEND args /R ${REFERENCE})
endif()
if(EXCLUDE)
  list(APPEND args /X ${EXCLUDE})
endif()
list(APPEND args ${options} /O ${new} /I ${WORK}/modules.txt)

message(STATUS "Ordsmith: writing ${DEF} (${reason})")
if(TODAY)
  # Today's rules: the diagnostics are on standard error, and the exit status
  # tells an error (2) from warnings (0).
  execute_process(COMMAND ${PROGRAM} ${args}
    WORKING_DIRECTORY ${base}
    RESULT_VARIABLE status
    OUTPUT_QUIET
    ERROR_VARIABLE diagnostics)
  set(errors "")
else()
  # The rules of old: the diagnostics are on standard output, the exit status
  # is 0. Errors fail the build, but for e4096: a name longer than 127
  # characters, common in C++, which is written whole all the same.
  execute_process(COMMAND ${PROGRAM} ${args}
    WORKING_DIRECTORY ${base}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE diagnostics
    ERROR_QUIET)
  string(REGEX MATCHALL "Error e[0-9]+" errors "${diagnostics}")
  list(FILTER errors EXCLUDE REGEX "^Error e4096$")
endif()
string(STRIP "${diagnostics}" diagnostics)
if(NOT status EQUAL 0 OR errors OR NOT EXISTS ${new})
  message(FATAL_ERROR "Ordsmith: ${PROGRAM} failed (status ${status}):\n${diagnostics}")
elseif(diagnostics)
  message(WARNING "Ordsmith: ${diagnostics}")
endif()
file(COPY_FILE ${new} ${DEF} ONLY_IF_DIFFERENT)
file(WRITE ${stamp} "${signature}")
