# Cross build of the 32-bit Windows console program with MinGW-w64 (i686).
# The programs and the test programs are linked statically, so that an .exe
# needs no DLL beside it; CMake runs them under Wine where it must run a
# built program (test discovery, ctest).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORDSMITH_MINGW_PREFIX i686-w64-mingw32)
# The compilers of the POSIX thread model: GoogleTest needs std::mutex, which
# the win32 thread model of GCC 12 lacks. The program itself starts no thread.
set(CMAKE_C_COMPILER ${ORDSMITH_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORDSMITH_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ORDSMITH_MINGW_PREFIX}-windres)

# Headers and libraries come from the cross environment only; programs
# (the build tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ORDSMITH_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 warns of an overlapping copy inside std::string for a literal added
# to a temporary string on 32-bit targets (GCC bug 105329), which is false.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# The C and C++ run times, and the thread library where the compiler uses
# one, are linked into the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Built programs run under Wine, in a Wine prefix of the build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
