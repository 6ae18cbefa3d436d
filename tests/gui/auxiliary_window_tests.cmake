varnelo_add_gui_test(auxiliary_window_tests gui/auxiliary_windows_test.cpp
  gui/lookup_message_boxes.cpp)
