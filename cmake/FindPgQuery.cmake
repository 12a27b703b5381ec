# Finds libpg_query, the PostgreSQL grammar as a library (Debian's package has no pkg-config or
# CMake file), and defines the imported target PgQuery::PgQuery.
include(${CMAKE_CURRENT_LIST_DIR}/PivraFindLibrary.cmake)
pivra_find_library(PgQuery HEADER pg_query.h LIBRARY pg_query)
