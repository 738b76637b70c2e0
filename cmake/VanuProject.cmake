# vanu_add_project(NAME TEXT [DEPENDS FILE...])
#
# Compiles the project text TEXT (relative to the calling CMakeLists.txt)
# into NAME.dat in the matching build directory, as part of the default
# build. DEPENDS names the files the text reads with `File:`, so the block is
# rebuilt when they change. The target is NAME_project; the block's path is
# left in the variable NAME_PROJECT_BLOCK, and the target joins the global
# property VANU_PROJECT_TARGETS (the `examples` target builds them all).
function(vanu_add_project name text)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPENDS")
  get_filename_component(source ${text} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(block ${CMAKE_CURRENT_BINARY_DIR}/${name}.dat)
  add_custom_command(
    OUTPUT ${block}
    COMMAND vanu-tool build ${source} -o ${block}
    DEPENDS vanu-tool ${source} ${arg_DEPENDS}
    COMMENT "Building the project ${name}.dat"
    VERBATIM)
  add_custom_target(${name}_project ALL DEPENDS ${block})
  set_property(GLOBAL APPEND PROPERTY VANU_PROJECT_TARGETS ${name}_project)
  set(${name}_PROJECT_BLOCK ${block} PARENT_SCOPE)
endfunction()
