# ordsmith_def_file(<target>
#     [MAINTAIN <def>] [REFERENCE <file>] [OUTPUT <def>]
#     [PADDING <n>] [FIRST_ORDINAL <n>] [HEADER <file>]
#     [VERBOSE] [TARGET Win16|Win32|Win64] [EXCLUDE <file>] [LEGACY])
#
# Gives the shared library <target> a .DEF file that ordsmt32 writes from the
# target's own object files, after they are compiled and before the target
# links, and hands it to the linker.
#
#   MAINTAIN <def>     keep the ordinals in <def>, a file of the source tree
#                      (ordsmt32 /M): each run reads it back, keeps every known
#                      name's ordinal, numbers new names after the highest one
#                      and writes it again, but only when its text changed.
#                      The file does not need to exist at first.
#   REFERENCE <file>   take the ordinals from <file>, a file kept apart from
#                      the output, such as the .DEF file of a release
#                      (ordsmt32 /R); <file> is only read.
#   OUTPUT <def>       the .DEF file the linker reads (default:
#                      <target>.def in the current binary folder, which is
#                      also where a relative name points); not with
#                      MAINTAIN, whose file is the one the linker reads.
#   PADDING <n>        free ordinals after each module (/P).
#   FIRST_ORDINAL <n>  the first ordinal (/S; default 2).
#   HEADER <file>      copy the lines above the exports from <file> (/H).
#                      Without it, the lines above the begin marker of the
#                      MAINTAIN or REFERENCE file are kept, and where there
#                      are none, a header of two lines is written:
#                      LIBRARY <the DLL's file name> and EXPORTS. LLVM's and
#                      GNU's linkers refuse the CODE, DATA and DESCRIPTION
#                      lines that ordsmt32 writes of its own.
#   VERBOSE            a comment with the readable C++ declaration above each
#                      export line (/V).
#   TARGET Win16|Win32|Win64
#                      the target (/Win16, /Win32, /Win64); without it a
#                      project whose pointers are 8 bytes
#                      (CMAKE_SIZEOF_VOID_P) is Win64, and otherwise the
#                      objects decide (COFF objects: Win32). Give Win64 for
#                      an x64 or ARM64 target in a project built for x86.
#   EXCLUDE <file>     an exclusion file (/X): one pattern a line, "*" the
#                      only wildcard ("?" is itself, as in decorated C++
#                      names); a matching name is not exported.
#   LEGACY             the rules of old: no /N. Without it ordsmt32 runs with
#                      today's rules (/N, which /Win64 implies): data
#                      exports are marked DATA, common symbols are exported,
#                      a name defined in several objects is exported once,
#                      the names compilers make in every object (string
#                      literals, constants) are left out, long names are
#                      not reported, and objects that are not the DLL's
#                      (import libraries, link-time optimisation objects)
#                      are passed over with a warning. Not with Win64, and
#                      Win16 is always legacy.
#
# The .DEF file is written again only when an object file of the target is
# newer than the last run, when the options, the HEADER or REFERENCE file or
# the MAINTAIN file changed since, or when it is missing. A change of one of
# these files links the target again if the file existed when CMake last
# configured the project (a build system cannot depend on a missing file).
# An error of ordsmt32 fails the build: under today's rules through its exit
# status (2), with LEGACY through its error diagnostics, but for e4096 (a name
# longer than 127 characters, which is written whole). Warnings are shown as
# CMake warnings.
#
# The program is the imported target Ordsmith::ordsmt32 of the package, or
# the program named by ORDSMITH_EXECUTABLE.

set(_ORDSMITH_FUNCTIONS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(ordsmith_def_file target)
  cmake_parse_arguments(PARSE_ARGV 1 ODF "VERBOSE;LEGACY"
    "MAINTAIN;REFERENCE;OUTPUT;PADDING;FIRST_ORDINAL;HEADER;TARGET;EXCLUDE" "")
  if(ODF_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ordsmith_def_file: unknown arguments: ${ODF_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "ordsmith_def_file: ${target} is not a target")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(SHARED|MODULE)_LIBRARY$")
    message(FATAL_ERROR "ordsmith_def_file: ${target} is a ${type}, not a shared library")
  endif()
  if(ODF_MAINTAIN AND ODF_REFERENCE)
    message(FATAL_ERROR "ordsmith_def_file: MAINTAIN and REFERENCE exclude each other")
  endif()
  if(ODF_MAINTAIN AND ODF_OUTPUT)
    message(FATAL_ERROR "ordsmith_def_file: with MAINTAIN, the maintained file is the output")
  endif()
  foreach(number PADDING FIRST_ORDINAL)
    if(DEFINED ODF_${number} AND NOT ODF_${number} MATCHES "^-?[0-9]+$")
      message(FATAL_ERROR "ordsmith_def_file: ${number} must be a number, not '${ODF_${number}}'")
    endif()
  endforeach()
  if(DEFINED ODF_TARGET AND NOT ODF_TARGET MATCHES "^Win(16|32|64)$")
    message(FATAL_ERROR "ordsmith_def_file: TARGET must be Win16, Win32 or Win64, not '${ODF_TARGET}'")
  endif()
  if(NOT DEFINED ODF_TARGET AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ODF_TARGET Win64)
  endif()
  if(ODF_LEGACY AND ODF_TARGET STREQUAL "Win64")
    message(FATAL_ERROR "ordsmith_def_file: a Win64 target has today's rules only, not LEGACY")
  endif()
  # Today's rules, but where LEGACY or a Win16 target asks for the old ones.
  set(today ON)
  if(ODF_LEGACY OR ODF_TARGET STREQUAL "Win16")
    set(today OFF)
  endif()

  if(TARGET Ordsmith::ordsmt32)
    set(program $<TARGET_FILE:Ordsmith::ordsmt32>)
  elseif(ORDSMITH_EXECUTABLE)
    set(program ${ORDSMITH_EXECUTABLE})
  else()
    message(FATAL_ERROR "ordsmith_def_file: no ordsmt32 (find_package(Ordsmith), or set ORDSMITH_EXECUTABLE)")
  endif()

  # Everything that belongs to one configuration lives in a folder of its own.
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/ordsmith/${target})
  if(multi_config)
    string(APPEND work /$<CONFIG>)
  endif()

  # Input files are relative to the source folder, the output to the binary
  # folder.
  foreach(file MAINTAIN REFERENCE HEADER EXCLUDE)
    if(ODF_${file})
      get_filename_component(ODF_${file} "${ODF_${file}}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
  endforeach()
  if(ODF_OUTPUT)
    get_filename_component(ODF_OUTPUT "${ODF_OUTPUT}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(ODF_MAINTAIN)
    set(def ${ODF_MAINTAIN})
  elseif(ODF_OUTPUT)
    set(def ${ODF_OUTPUT})
  else()
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
    if(multi_config)
      set(def ${work}/${target}.def)
    endif()
  endif()

  # The object files, one per line, and the header of two lines.
  file(GENERATE OUTPUT ${work}/objects.txt
    CONTENT "$<JOIN:$<TARGET_OBJECTS:${target}>,\n>\n")
  file(GENERATE OUTPUT ${work}/header.def
    CONTENT "LIBRARY $<TARGET_FILE_NAME:${target}>\nEXPORTS\n")

  set(options)
  if(DEFINED ODF_PADDING)
    list(APPEND options /P${ODF_PADDING})
  endif()
  if(DEFINED ODF_FIRST_ORDINAL)
    list(APPEND options /S${ODF_FIRST_ORDINAL})
  endif()
  if(ODF_VERBOSE)
    list(APPEND options /V)
  endif()
  if(ODF_TARGET)
    list(APPEND options /${ODF_TARGET})
  endif()
  # (/Win64 implies /N.)
  if(today AND NOT ODF_TARGET STREQUAL "Win64")
    list(APPEND options /N)
  endif()
  string(REPLACE ";" "|" options "${options}")

  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND}
      -DPROGRAM=${program}
      -DWORK=${work}
      -DDEF=${def}
      -DMAINTAIN=${ODF_MAINTAIN}
      -DREFERENCE=${ODF_REFERENCE}
      -DHEADER=${ODF_HEADER}
      -DEXCLUDE=${ODF_EXCLUDE}
      -DTODAY=${today}
      -DOPTIONS=${options}
      -P ${_ORDSMITH_FUNCTIONS_DIR}/OrdsmithDefFile.cmake
    VERBATIM)

  # The linker reads the .DEF file; a change of the files it comes from
  # links the target again, and so runs ordsmt32 again.
  set(abi GNU)
  foreach(lang C CXX)
    if(MSVC OR CMAKE_${lang}_SIMULATE_ID STREQUAL "MSVC")
      set(abi MSVC)
    endif()
  endforeach()
  if(abi STREQUAL "MSVC")
    target_link_options(${target} PRIVATE "LINKER:/DEF:${def}")
  else()
    target_link_options(${target} PRIVATE "LINKER:${def}")
  endif()
  # (A file that does not exist yet cannot be a dependency.)
  foreach(file MAINTAIN REFERENCE HEADER EXCLUDE)
    if(ODF_${file} AND EXISTS ${ODF_${file}})
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ODF_${file}})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY ORDSMITH_DEF_FILE ${def})
endfunction()
