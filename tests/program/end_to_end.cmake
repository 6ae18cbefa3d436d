# The built program as a user runs it, against a local fake of the QQ services. It
# drives the real pointer and keyboard, so nothing else may run beside it.
add_test(NAME program_end_to_end
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/program/end_to_end_test.py
          $<TARGET_FILE:varnelo> ${CMAKE_SOURCE_DIR}/resources/images)
set_tests_properties(program_end_to_end PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
