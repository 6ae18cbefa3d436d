# The built program as a user runs it, against a local fake of the QQ services. It
# drives the real pointer and keyboard, so nothing else may run beside it.
add_test(NAME program_end_to_end
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/program/end_to_end_test.py
          $<TARGET_FILE:varnelo> ${CMAKE_SOURCE_DIR}/resources/images)
set_tests_properties(program_end_to_end PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
# What a screen reader sees of the built program: the toolkit's accessibility bridge on,
# in a private D-Bus session that starts its accessibility bus on demand. It presses a
# key through the real keyboard too.
add_test(NAME program_accessibility
  COMMAND dbus-run-session -- /usr/bin/python3
          ${CMAKE_CURRENT_SOURCE_DIR}/program/accessibility_test.py $<TARGET_FILE:varnelo>
          ${CMAKE_SOURCE_DIR}/resources)
set_tests_properties(program_accessibility PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
# What Debian's screen reader, Orca, says of every window, keyboard only: it runs in the
# same kind of private session and presses keys on the real keyboard.
add_test(NAME program_screen_reader
  COMMAND dbus-run-session -- /usr/bin/python3
          ${CMAKE_CURRENT_SOURCE_DIR}/program/screen_reader_test.py $<TARGET_FILE:varnelo>
          ${CMAKE_SOURCE_DIR}/resources)
set_tests_properties(program_screen_reader PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
