varnelo_add_gui_test(pic_box_tests gui/pic_box_test.cpp imaging/fixtures.cpp
  imaging/picture_bombs.cpp)
target_link_libraries(pic_box_tests PRIVATE JPEG::JPEG)
