# Fails when a source file includes a header of a folder above its own.
# Run as `cmake -DSOURCE_DIR=... -P CheckArrows.cmake`; the build runs it
# before compiling anything, so an include that points up breaks the build.
# The order is the engine's layering, lowest first; tools and player sit on
# top and may include every folder of the engine. The tools have wings of
# their own, layered the same way: the names project text gives things, the
# reference, the expression language, project text; the command line
# (tools/ itself) on top. A file belongs to the longest entry its path
# starts with, so tools/lang/x.h is in tools/lang and tools/pack.h in tools.
set(ORDER math core platform expr app commands models bitmaps render audio motion runtime
          tools/names tools/reference tools/lang tools/text tools player)
set(TOP_FOLDERS math core platform expr app commands models bitmaps render audio motion runtime tools player)

# The index in ORDER of the folder `path` lies in; -1 when none.
function(layer_of path result)
  set(index 0)
  set(found -1)
  set(foundLength 0)
  foreach(entry ${ORDER})
    string(FIND "${path}" "${entry}/" at)
    string(LENGTH "${entry}" length)
    if(at EQUAL 0 AND length GREATER foundLength)
      set(found ${index})
      set(foundLength ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

set(errors "")
foreach(top ${TOP_FOLDERS})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp ${SOURCE_DIR}/${top}/*.inc)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
    layer_of("${rel}" i)
    list(GET ORDER ${i} dir)
    file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" target "${line}")
      layer_of("${target}" j)
      if(j GREATER i)
        string(APPEND errors "  ${rel}: ${line} (${dir}/ may include only folders below it)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "includes that point up the layering:\n${errors}"
          "Layering, lowest first: ${ORDER}")
endif()
