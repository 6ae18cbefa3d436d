# Compiles files into a program as a resource bundle.
#
#   varnelo_add_resources(<target> ENTRIES <name>=<file> ...)
#
# makes an OBJECT library <target> defining varnelo::BuiltInResources() over the files,
# regenerated whenever one of them changes.

set(VARNELO_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_files.cmake)

function(varnelo_add_resources target)
  cmake_parse_arguments(ARG "" "" "ENTRIES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  set(depends)
  foreach(entry IN LISTS ARG_ENTRIES)
    string(REGEX REPLACE "^[^=]*=" "" file "${entry}")
    list(APPEND depends ${file})
  endforeach()
  string(REPLACE ";" "|" entries "${ARG_ENTRIES}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DENTRIES=${entries}" -P ${VARNELO_EMBED_SCRIPT}
    DEPENDS ${depends} ${VARNELO_EMBED_SCRIPT}
    COMMENT "Embedding resources for ${target}"
    VERBATIM)
  add_library(${target} OBJECT ${output})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
