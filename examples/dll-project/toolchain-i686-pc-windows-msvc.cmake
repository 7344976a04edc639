# 32-bit Windows DLLs on Linux with LLVM: clang-cl compiles for
# i686-pc-windows-msvc, lld-link links, llvm-lib archives. No Windows SDK is
# needed as long as the DLLs need no C run time and no system libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)

find_program(CLANG_CL NAMES clang-cl clang-cl-19 clang-cl-18 clang-cl-17 clang-cl-16 clang-cl-15 clang-cl-14 REQUIRED)
get_filename_component(llvm_suffix ${CLANG_CL} NAME)
string(REGEX REPLACE "^clang-cl" "" llvm_suffix ${llvm_suffix})
set(CMAKE_C_COMPILER ${CLANG_CL})
set(CMAKE_CXX_COMPILER ${CLANG_CL})
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
find_program(CMAKE_LINKER NAMES lld-link${llvm_suffix} lld-link REQUIRED)
find_program(CMAKE_AR NAMES llvm-lib${llvm_suffix} llvm-lib REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc${llvm_suffix} llvm-rc)
find_program(CMAKE_MT NAMES llvm-mt${llvm_suffix} llvm-mt)

# Without the C run time's libraries CMake cannot link its test programs;
# it tests the compilers with a static library instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# No kernel32.lib, user32.lib and the others: there is no SDK.
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "")
