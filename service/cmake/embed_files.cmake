# Writes OUTPUT: a C++ source holding every *.json file of DATA_DIR as bytes, listed
# by embeddedDataFiles() (demo/embedded_files.h). Run by the build whenever a data
# file changes, so the service needs no files of its own at run time.
file(GLOB inputs "${DATA_DIR}/*.json")
list(SORT inputs)
set(arrays "")
set(entries "")
set(index 0)
foreach(input IN LISTS inputs)
  get_filename_component(name "${input}" NAME)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char file${index}[] = {${bytes}0};\n")
  string(APPEND entries
         "      {\"${name}\", {reinterpret_cast<const char*>(file${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.part"
     "// Generated from service/data by service/cmake/embed_files.cmake; do not edit.\n"
     "#include \"demo/embedded_files.h\"\n\n"
     "namespace orvane::service {\n\nnamespace {\n\n${arrays}\n}  // namespace\n\n"
     "const std::vector<EmbeddedFile>& embeddedDataFiles() {\n"
     "  static const std::vector<EmbeddedFile> files = {\n${entries}  };\n"
     "  return files;\n}\n\n}  // namespace orvane::service\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
