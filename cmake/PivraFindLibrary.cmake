# pivra_find_library(<Package> HEADER <header> LIBRARY <name> [PKG_CONFIG <module>]
#                    [PATH_SUFFIXES <suffix>...])
# What every find module here does for a library without a CMake package of its own: looks for
# its header and library (first where pkg-config says, when it knows the module), checks them
# (with the version pkg-config gives, if any) and defines the imported target
# <Package>::<Package>. A macro, so that <Package>_FOUND lands in the find module's scope.
macro(pivra_find_library _pfl_package)
  cmake_parse_arguments(_pfl "" "HEADER;LIBRARY;PKG_CONFIG" "PATH_SUFFIXES" ${ARGN})
  string(TOUPPER "PC_${_pfl_package}" _pfl_pc)
  if(_pfl_PKG_CONFIG)
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
      pkg_check_modules(${_pfl_pc} QUIET ${_pfl_PKG_CONFIG})
    endif()
  endif()
  find_path(${_pfl_package}_INCLUDE_DIR ${_pfl_HEADER} HINTS ${${_pfl_pc}_INCLUDE_DIRS}
            PATH_SUFFIXES ${_pfl_PATH_SUFFIXES} "")
  find_library(${_pfl_package}_LIBRARY ${_pfl_LIBRARY} HINTS ${${_pfl_pc}_LIBRARY_DIRS})
  include(FindPackageHandleStandardArgs)
  find_package_handle_standard_args(${_pfl_package}
                                    REQUIRED_VARS ${_pfl_package}_LIBRARY ${_pfl_package}_INCLUDE_DIR
                                    VERSION_VAR ${_pfl_pc}_VERSION)
  if(${_pfl_package}_FOUND AND NOT TARGET ${_pfl_package}::${_pfl_package})
    add_library(${_pfl_package}::${_pfl_package} UNKNOWN IMPORTED)
    set_target_properties(${_pfl_package}::${_pfl_package} PROPERTIES
                          IMPORTED_LOCATION ${${_pfl_package}_LIBRARY}
                          INTERFACE_INCLUDE_DIRECTORIES ${${_pfl_package}_INCLUDE_DIR})
  endif()
  mark_as_advanced(${_pfl_package}_INCLUDE_DIR ${_pfl_package}_LIBRARY)
endmacro()
