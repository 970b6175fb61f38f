# Installation: the three shared libraries, the two public headers (under
# include/tessaro), a CMake package (find_package(Tessaro) gives
# Tessaro::Tessaro100 and Tessaro::QD3D) and pkg-config files.
include(CMakePackageConfigHelpers)

if(NOT TARGET Tessaro100)
  return()  # the importer's library is not part of this tree yet
endif()

set(TESSARO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tessaro)
set(TESSARO_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tessaro)

install(TARGETS Tessaro100 QD3D SceneGuard100
  EXPORT TessaroTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${TESSARO_INSTALL_INCLUDEDIR})

install(EXPORT TessaroTargets
  NAMESPACE Tessaro::
  DESTINATION ${TESSARO_INSTALL_CMAKEDIR})

configure_package_config_file(cmake/TessaroConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TessaroConfig.cmake
  INSTALL_DESTINATION ${TESSARO_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TessaroConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TessaroConfig.cmake
              ${PROJECT_BINARY_DIR}/TessaroConfigVersion.cmake
  DESTINATION ${TESSARO_INSTALL_CMAKEDIR})

foreach(pc tessaro qd3d)
  configure_file(cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
