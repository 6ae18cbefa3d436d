# Tests of this area are added here.

# The message box, the lookup, the chat gating and the link buttons on real windows,
# with a local fake of the QQ services and recording handlers for opened links.
add_library(varnelo_lookup_test_support STATIC gui/lookup_message_boxes.cpp)
target_link_libraries(varnelo_lookup_test_support PUBLIC varnelo_gui_test_main)
varnelo_add_gui_test(show_message_tests services/show_message_test.cpp)
target_link_libraries(show_message_tests PRIVATE varnelo_lookup_test_support)
varnelo_add_gui_test(lookup_tests gui/lookup_test.cpp imaging/fixtures.cpp
  imaging/picture_bombs.cpp)
target_link_libraries(lookup_tests PRIVATE varnelo_lookup_test_support JPEG::JPEG)
