# Helpers of src/CMakeLists.txt: a layer per folder, each with an include root that holds its own
# folder alone (a symbolic link), so that a layer compiles against exactly the layers it links.

# The include root of folder: <build>/layers/<folder>/<folder> -> <src>/<folder>.
function(pivra_layer_root folder out)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The sources of folder (its main.cpp excepted: that is a program's).
function(pivra_layer_sources folder out)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# pivra_add_layer(folder LIBRARY lib [OVER lower...]): the object library pivra_<folder>, part of
# the library lib (pivra_core or pivra_widgets), over the layers named.
function(pivra_add_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIBRARY" "OVER")
  set(target pivra_${folder})
  pivra_layer_sources(${folder} sources)
  pivra_layer_root(${folder} root)
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  foreach(lower ${arg_OVER})
    target_link_libraries(${target} PUBLIC pivra_${lower})
  endforeach()
  # The objects go into a shared library when BUILD_SHARED_LIBS is on; the export header's macros
  # then export (the library's own define) instead of import.
  string(TOUPPER ${arg_LIBRARY} upper)
  # A shared library exports only what the headers mark with the export macros, so that a
  # missing mark fails to link in the suite's own shared build rather than in a consumer's.
  if(BUILD_SHARED_LIBS)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden)
    target_compile_definitions(${target} PRIVATE ${arg_LIBRARY}_EXPORTS)
  else()
    target_compile_definitions(${target} PUBLIC ${upper}_STATIC_DEFINE)
  endif()
  set_property(GLOBAL APPEND PROPERTY PIVRA_LAYERS_OF_${arg_LIBRARY} ${folder})
endfunction()

# Gathers the objects of lib's layers into lib, which gives its users every layer's include root
# and pivra/<folder> links to its folders, so that a project built together with the suite
# includes <pivra/engine/table.h> as one built against the installed package does.
function(pivra_collect_layers lib)
  get_property(folders GLOBAL PROPERTY PIVRA_LAYERS_OF_${lib})
  set(consumer_root ${CMAKE_CURRENT_BINARY_DIR}/consumer/${lib})
  foreach(folder ${folders})
    pivra_layer_root(${folder} root)
    target_sources(${lib} PRIVATE $<TARGET_OBJECTS:pivra_${folder}>)
    target_include_directories(${lib} PUBLIC $<BUILD_INTERFACE:${root}>)
    if(NOT EXISTS ${consumer_root}/pivra/${folder})
      file(MAKE_DIRECTORY ${consumer_root}/pivra)
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${consumer_root}/pivra/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${lib} PUBLIC $<BUILD_INTERFACE:${consumer_root}>
                                           $<BUILD_INTERFACE:${PIVRA_GENERATED_INCLUDE}>)
  string(TOUPPER ${lib} upper)
  if(NOT BUILD_SHARED_LIBS)
    target_compile_definitions(${lib} PUBLIC ${upper}_STATIC_DEFINE)
  endif()
endfunction()

# pivra_add_program_layer(lib folder LINKS libs...): the static library lib of a program's folder
# (all its sources but main.cpp), over the libraries named.
function(pivra_add_program_layer lib folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LINKS")
  pivra_layer_sources(${folder} sources)
  pivra_layer_root(${folder} root)
  add_library(${lib} STATIC ${sources})
  target_include_directories(${lib} PUBLIC $<BUILD_INTERFACE:${root}>)
  target_link_libraries(${lib} PUBLIC ${arg_LINKS})
endfunction()

# The generated export header of lib: <pivra/NAME> with the macros BASE_EXPORT and BASE_NO_EXPORT.
function(pivra_export_header lib base name)
  include(GenerateExportHeader)
  generate_export_header(${lib} BASE_NAME ${base}
                         EXPORT_FILE_NAME ${PIVRA_GENERATED_INCLUDE}/pivra/${name})
endfunction()
