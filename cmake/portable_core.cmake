# The toolkit-free layers on their own: the decoders and animation, the text and fetch
# rules, the resources, the control model, the handlers and the windows' logic, with
# their unit tests. What they need beyond the C++ library is libjpeg (and zlib for the
# picture tests), nlohmann-json's headers and GoogleTest; everything else of the
# program's stack stays out. A cross-build (tools/cross_tests.sh) builds this for
# Windows.
set(VARNELO_HOST_HEADERS /usr/include CACHE PATH
    "Where the header-only libraries (nlohmann-json) are when the target has no copy")
set(VARNELO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built here when the target has no GoogleTest of its own")

if(CMAKE_CROSSCOMPILING)
  # The host's header-only libraries cannot be found through the target's root, and a
  # host include folder must not be searched as a whole: the header tree is copied.
  find_package(nlohmann_json 3 QUIET)
  if(NOT nlohmann_json_FOUND)
    file(COPY ${VARNELO_HOST_HEADERS}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host_headers)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                               ${CMAKE_BINARY_DIR}/host_headers)
  endif()
else()
  find_package(nlohmann_json 3 REQUIRED)
endif()

find_package(GTest QUIET)
if(VARNELO_BUILD_TESTS AND NOT GTest_FOUND)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${VARNELO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()

if(WIN32)
  # A 32-bit long (LLP64): keep every narrowing conversion in sight.
  set(VARNELO_PORTABLE_WARNINGS -Wconversion)
endif()

include(cmake/embed.cmake)
include_directories(${CMAKE_SOURCE_DIR})

add_subdirectory(imaging)
add_subdirectory(services)
add_subdirectory(resources)
add_subdirectory(controls)
add_subdirectory(handlers)
add_subdirectory(windows)

if(VARNELO_PORTABLE_WARNINGS)
  foreach(library varnelo_imaging varnelo_text varnelo_fetch_rules varnelo_resources
          varnelo_model varnelo_handlers varnelo_windows)
    target_compile_options(${library} PRIVATE ${VARNELO_PORTABLE_WARNINGS})
  endforeach()
endif()

if(VARNELO_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
