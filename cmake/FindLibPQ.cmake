# Finds libpq, PostgreSQL's client library, through pkg-config, and defines the imported target
# LibPQ::LibPQ.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PC_LIBPQ QUIET libpq)
endif()
find_path(LibPQ_INCLUDE_DIR libpq-fe.h HINTS ${PC_LIBPQ_INCLUDE_DIRS} PATH_SUFFIXES postgresql)
find_library(LibPQ_LIBRARY pq HINTS ${PC_LIBPQ_LIBRARY_DIRS})
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibPQ REQUIRED_VARS LibPQ_LIBRARY LibPQ_INCLUDE_DIR
                                  VERSION_VAR PC_LIBPQ_VERSION)
if(LibPQ_FOUND AND NOT TARGET LibPQ::LibPQ)
  add_library(LibPQ::LibPQ UNKNOWN IMPORTED)
  set_target_properties(LibPQ::LibPQ PROPERTIES
                        IMPORTED_LOCATION ${LibPQ_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${LibPQ_INCLUDE_DIR})
endif()
mark_as_advanced(LibPQ_INCLUDE_DIR LibPQ_LIBRARY)
