varnelo_add_gui_test(pic_box_tests gui/pic_box_test.cpp imaging/fixtures.cpp)
