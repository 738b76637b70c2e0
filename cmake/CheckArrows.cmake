# Fails when a source file includes a header of a folder above its own.
# Run as `cmake -DSOURCE_DIR=... -P CheckArrows.cmake`; the build runs it
# before compiling anything, so an include that points up breaks the build.
# The order is the engine's layering, lowest first; tools and player sit on
# top and may include every folder of the engine.
set(ORDER math core platform expr app commands models bitmaps render audio motion runtime tools player)
set(errors "")
list(LENGTH ORDER count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET ORDER ${i} dir)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.inc)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target "${line}")
      list(FIND ORDER ${target} j)
      if(j GREATER i)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        string(APPEND errors "  ${rel}: ${line} (${dir}/ may include only folders below it)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "includes that point up the layering:\n${errors}"
          "Layering, lowest first: ${ORDER}")
endif()
