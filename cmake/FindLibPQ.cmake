# Finds libpq, PostgreSQL's client library, through pkg-config, and defines the imported target
# LibPQ::LibPQ.
include(${CMAKE_CURRENT_LIST_DIR}/PivraFindLibrary.cmake)
pivra_find_library(LibPQ HEADER libpq-fe.h LIBRARY pq PKG_CONFIG libpq PATH_SUFFIXES postgresql)
