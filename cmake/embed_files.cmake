# Script mode: writes OUTPUT, a C++ file holding the files of ENTRIES ("name=file|...").
string(REPLACE "|" ";" entries "${ENTRIES}")
set(arrays "")
set(table "")
set(index 0)
foreach(entry IN LISTS entries)
  string(REGEX MATCH "^[^=]*" name "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" file "${entry}")
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "alignas(8) const std::uint8_t kData${index}[] = {${bytes} 0};\n")
  string(APPEND table "    {\"${name}\", {kData${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from the resource files; do not edit.\n"
"#include \"resources/built_in_resources.h\"\n\n"
"namespace varnelo {\nnamespace {\n\n${arrays}\n"
"const EmbeddedResource kResources[] = {\n${table}};\n\n}  // namespace\n\n"
"ResourceBundle BuiltInResources() { return kResources; }\n\n}  // namespace varnelo\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
