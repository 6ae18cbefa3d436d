# What the GUI tests need of their display: one of their own, which
# tools/with_display.sh gives a command or else runs nothing; and a theme that loads
# its pictures there, which every GUI test program checks before its tests
# (gui_main.cpp), failing clearly where a bare system lacks the SVG loader or the MIME
# database.
add_test(NAME with_display
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/program/with_display_test.sh
          ${CMAKE_SOURCE_DIR}/tools/with_display.sh)
set_tests_properties(with_display PROPERTIES TIMEOUT 180)

target_sources(varnelo_gui_test_main PRIVATE gui/theme_assets.cpp)
varnelo_add_gui_test(theme_assets_tests gui/theme_assets_test.cpp)
add_test(NAME gui_theme_assets_check
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gui/theme_assets_check_test.sh
          $<TARGET_FILE:theme_assets_tests>)
set_tests_properties(gui_theme_assets_check PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)

# Coloured texts in the default light theme and in a dark and a high-contrast theme.
add_executable(contrast_tests gui/contrast_test.cpp)
target_link_libraries(contrast_tests PRIVATE varnelo_gui_test_main)
foreach(theme default Adwaita:dark HighContrast)
  add_test(NAME contrast_${theme} COMMAND contrast_tests)
  set_tests_properties(contrast_${theme} PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)
  if(NOT theme STREQUAL "default")
    set_tests_properties(contrast_${theme} PROPERTIES ENVIRONMENT GTK_THEME=${theme})
  endif()
endforeach()
