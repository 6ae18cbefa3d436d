# Runs every fuzz entry point over the shared picture test images.
# -DCORPUS=<folder> -DRUNNERS=<program>,<program>,...
if(NOT IS_DIRECTORY "${CORPUS}")
  message("corpus not found at ${CORPUS}: skipped")
  return()
endif()
file(GLOB_RECURSE inputs LIST_DIRECTORIES false "${CORPUS}/*")
# The reference decodes and the documentation are not test inputs.
list(FILTER inputs EXCLUDE REGEX "/reference/|\\.(md|tsv)$")
list(LENGTH inputs count)
if(count EQUAL 0)
  message("corpus not found at ${CORPUS}: skipped")
  return()
endif()
string(REPLACE "," ";" runners "${RUNNERS}")
foreach(runner IN LISTS runners)
  execute_process(COMMAND "${runner}" ${inputs}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${runner} failed (${result}):\n${output}\n${errors}")
  endif()
endforeach()
list(LENGTH runners entry_points)
message("replayed ${count} files through ${entry_points} entry points")
