# Run at install time (cmake/PivraInstall.cmake): turns the quoted includes of the suite's folders
# in the installed headers under PIVRA_HEADER_ROOT into includes of <pivra/folder/file.h>.
file(GLOB_RECURSE headers "${PIVRA_HEADER_ROOT}/*.h")
foreach(header ${headers})
  file(READ "${header}" text)
  string(REGEX REPLACE "#include \"((${PIVRA_FOLDER_ALTERNATIVES})/[^\"]+)\"" "#include <pivra/\\1>"
         rooted "${text}")
  if(NOT rooted STREQUAL text)
    file(WRITE "${header}" "${rooted}")
  endif()
endforeach()
