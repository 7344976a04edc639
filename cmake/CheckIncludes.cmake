# cmake -DROOT=DIR -DFOLDERS="a;b" -P CheckIncludes.cmake: fails when a
# source of one of the folders includes a header by a path relative to its
# own folder ("../x/File.h"), which reaches past the include tree of its
# layer (the compiler looks beside the including file first).
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} relative REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
    if(relative)
      list(APPEND found "${source}: ${relative}")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "includes by a relative path:\n${text}")
endif()
