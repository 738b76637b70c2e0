# Writes a C++ source that holds a file's bytes as an array, so data the
# player needs is compiled into it and no file has to be found at run time.
# Run as `cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<symbol> -DHEADER=<include>
# -P EmbedFile.cmake`; the source defines the array vanu::<NAME>, declared
# in HEADER.
file(READ ${INPUT} hex HEX)
get_filename_component(input_name ${INPUT} NAME)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Twenty bytes a line.
string(REGEX REPLACE "((0x..,){20})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUTPUT}
  "// Generated from ${input_name} by cmake/EmbedFile.cmake; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace vanu {\n\n"
  "const uint8_t ${NAME}[] = {\n  ${bytes}\n};\n\n"
  "}  // namespace vanu\n")
