# The unit tests of the toolkit-free layers: no display, no toolkit. Declared once for
# the native build and for the Windows cross-build (tools/cross_tests.sh), where each
# test program is one test run under Wine instead of one test per case: starting Wine
# for every case would cost minutes.

# varnelo_discover_unit_tests(<target> [gtest_discover_tests options...])
function(varnelo_discover_unit_tests target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    # A case that cannot run on the target says so and counts as skipped.
    set_tests_properties(${target} PROPERTIES TIMEOUT 300)
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST ${ARGN})
  endif()
endfunction()

# Control model and templates.
add_executable(model_tests
  model/test_templates.cpp model/template_test.cpp model/control_model_test.cpp
  model/spoken_names_and_colours_test.cpp
  $<TARGET_OBJECTS:varnelo_builtin_resources>)
target_link_libraries(model_tests PRIVATE varnelo_model GTest::gtest_main)
varnelo_discover_unit_tests(model_tests)

add_subdirectory(imaging)

# Built-in image resources, checked field by field.
add_executable(resource_tests resources/reference_image_test.cpp)
target_link_libraries(resource_tests PRIVATE GTest::gtest_main)
target_compile_definitions(resource_tests PRIVATE
  VARNELO_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources/images")
varnelo_discover_unit_tests(resource_tests)

# The text operations and GBK conversion.
add_executable(text_tests services/text_test.cpp services/gbk_test.cpp)
target_link_libraries(text_tests PRIVATE varnelo_text GTest::gtest_main)
varnelo_discover_unit_tests(text_tests)

# The parts of a fetch that need no server: address parsing and reference resolution,
# percent-encoding, proxy strings, the special address blocks, the redirect policy
# (with names from the system's hosts file).
add_executable(services_unit_tests services/http_address_test.cpp
  services/percent_encoding_test.cpp services/proxy_choice_test.cpp
  services/redirect_policy_test.cpp services/special_addresses_test.cpp
  services/url_reference_test.cpp)
target_link_libraries(services_unit_tests PRIVATE varnelo_fetch_rules GTest::gtest_main)
varnelo_discover_unit_tests(services_unit_tests)

# The windows' handlers, descriptions and one-at-a-time running.
add_executable(windows_tests windows/windows_test.cpp windows/handler_runner_test.cpp
  windows/scripted_services.cpp model/test_templates.cpp
  $<TARGET_OBJECTS:varnelo_builtin_resources>)
target_link_libraries(windows_tests PRIVATE varnelo_windows GTest::gtest_main)
varnelo_discover_unit_tests(windows_tests)
