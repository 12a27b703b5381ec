# Installs the libraries, their public headers, the programs, the CMake package (Pivra::Core,
# Pivra::Widgets) and the pkg-config files (pivra-core, pivra-widgets).
#
# Headers go to include/pivra/<folder>/. The suite's own sources include each other rooted at
# src/ ("engine/table.h"); the installed copies are rewritten to <pivra/engine/table.h>, so that
# a consumer needs the one include path <prefix>/include and no folder of the suite's (ui/,
# engine/, ...) stands at the top of its include path. Private headers (*_p.h) stay behind.
include(CMakePackageConfigHelpers)

set(PIVRA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pivra)
set(PIVRA_HEADER_DIR ${CMAKE_INSTALL_INCLUDEDIR}/pivra)

# ---- Headers
set(installed_folders ${PIVRA_CORE_LAYERS})
if(TARGET pivra_widgets)
  list(APPEND installed_folders ${PIVRA_WIDGETS_LAYERS})
endif()
foreach(folder ${installed_folders})
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  list(FILTER headers EXCLUDE REGEX "_p\\.h$")
  install(FILES ${headers} DESTINATION ${PIVRA_HEADER_DIR}/${folder} COMPONENT Development)
endforeach()
install(FILES ${PIVRA_GENERATED_INCLUDE}/pivra/version.h ${PIVRA_GENERATED_INCLUDE}/pivra/core_export.h
        DESTINATION ${PIVRA_HEADER_DIR} COMPONENT Development)
if(TARGET pivra_widgets)
  install(FILES ${PIVRA_GENERATED_INCLUDE}/pivra/widgets_export.h
          DESTINATION ${PIVRA_HEADER_DIR} COMPONENT Development)
endif()
string(REPLACE ";" "|" folder_alternatives "${PIVRA_CORE_LAYERS};${PIVRA_WIDGETS_LAYERS}")
install(CODE "set(PIVRA_HEADER_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PIVRA_HEADER_DIR}\")
set(PIVRA_FOLDER_ALTERNATIVES \"${folder_alternatives}\")" COMPONENT Development)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/PivraRootIncludes.cmake COMPONENT Development)

# ---- Libraries and programs
set_target_properties(pivra_core PROPERTIES EXPORT_NAME Core VERSION ${PROJECT_VERSION}
                      SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
target_include_directories(pivra_core INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS pivra_core EXPORT PivraCoreTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT PivraCoreTargets NAMESPACE Pivra:: DESTINATION ${PIVRA_CMAKE_DIR})
if(TARGET pivra_widgets)
  set_target_properties(pivra_widgets PROPERTIES EXPORT_NAME Widgets VERSION ${PROJECT_VERSION}
                        SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  target_include_directories(pivra_widgets INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  install(TARGETS pivra_widgets EXPORT PivraWidgetsTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT PivraWidgetsTargets NAMESPACE Pivra:: DESTINATION ${PIVRA_CMAKE_DIR})
endif()
foreach(program pivra pivra-demo)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- The CMake package: find_package(Pivra 0.2 REQUIRED COMPONENTS Core Widgets)
if(BUILD_SHARED_LIBS)
  set(PIVRA_SHARED ON)
else()
  set(PIVRA_SHARED OFF)
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PivraConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/PivraConfig.cmake
                              INSTALL_DESTINATION ${PIVRA_CMAKE_DIR})
# 0.x versions break freely: a 0.2 request takes 0.2.* alone.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/PivraConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
# The find modules of the libraries without a CMake package of their own go with it.
file(GLOB find_modules ${PROJECT_SOURCE_DIR}/cmake/Find*.cmake)
list(APPEND find_modules ${PROJECT_SOURCE_DIR}/cmake/PivraFindLibrary.cmake)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/PivraConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/PivraConfigVersion.cmake ${find_modules}
        DESTINATION ${PIVRA_CMAKE_DIR})

# ---- pkg-config: pivra-core.pc and pivra-widgets.pc
if(BUILD_SHARED_LIBS)
  set(PIVRA_PC_CORE_DEFINES "")
  set(PIVRA_PC_WIDGETS_DEFINES "")
  set(PIVRA_PC_WIDGETS_LINK "")
else()
  set(PIVRA_PC_CORE_DEFINES " -DPIVRA_CORE_STATIC_DEFINE")
  set(PIVRA_PC_WIDGETS_DEFINES " -DPIVRA_WIDGETS_STATIC_DEFINE")
  set(PIVRA_PC_WIDGETS_LINK " -Wl,--undefined=pivra_widget_services_anchor")
endif()
foreach(pc pivra-core pivra-widgets)
  if(pc STREQUAL "pivra-widgets" AND NOT TARGET pivra_widgets)
    continue()
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
