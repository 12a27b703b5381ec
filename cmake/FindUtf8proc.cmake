# Finds utf8proc, whose character widths the text outputs measure terminal columns by, through its
# pkg-config file, and defines the imported target Utf8proc::Utf8proc.
include(${CMAKE_CURRENT_LIST_DIR}/PivraFindLibrary.cmake)
pivra_find_library(Utf8proc HEADER utf8proc.h LIBRARY utf8proc PKG_CONFIG libutf8proc)
