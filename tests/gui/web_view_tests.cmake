# Web views and hyperlink labels on real windows.
varnelo_add_gui_test(web_view_tests gui/web_view_test.cpp gui/hyper_linker_test.cpp)
