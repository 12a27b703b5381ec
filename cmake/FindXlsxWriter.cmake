# Finds libxlsxwriter, the XLSX writer of the view's exports, through its pkg-config file, and
# defines the imported target XlsxWriter::XlsxWriter.
include(${CMAKE_CURRENT_LIST_DIR}/PivraFindLibrary.cmake)
pivra_find_library(XlsxWriter HEADER xlsxwriter.h LIBRARY xlsxwriter PKG_CONFIG xlsxwriter)
