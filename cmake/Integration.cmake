# The CMake package that other projects use to generate their .DEF files with
# ordsmt32 at build time: find_package(Ordsmith) finds the installed program
# and provides ordsmith_def_file() (cmake/OrdsmithFunctions.cmake). The
# package goes to <libdir>/cmake/Ordsmith, where find_package looks on every
# host; the program itself is installed with the other install rules.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORDSMITH_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Ordsmith)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OrdsmithConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/OrdsmithConfig.cmake
  INSTALL_DESTINATION ${ORDSMITH_PACKAGE_DIR})
# The package runs a host program and builds for any target, so a project
# that cross-compiles (a 32-bit Windows DLL, say) accepts it too.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/OrdsmithConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES
    ${CMAKE_BINARY_DIR}/package/OrdsmithConfig.cmake
    ${CMAKE_BINARY_DIR}/package/OrdsmithConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/OrdsmithFunctions.cmake
    ${CMAKE_CURRENT_LIST_DIR}/OrdsmithDefFile.cmake
  DESTINATION ${ORDSMITH_PACKAGE_DIR})
