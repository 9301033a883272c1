# The tests of the Windows build, run under Wine by scripts/test-windows.sh. GoogleTest comes
# from Debian's sources (package googletest), built with the cross compiler.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB SUPPORT_SOURCES CONFIGURE_DEPENDS support/win32/*.cpp)
add_library(kestrune_testsupport_win32 STATIC ${SUPPORT_SOURCES})
target_include_directories(kestrune_testsupport_win32 PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kestrune_testsupport_win32 PUBLIC kestrune_host gtest)
target_compile_definitions(kestrune_testsupport_win32 PUBLIC KESTRUNE_APP_DIR="${APP_DIR}")

# The host's unit tests that need neither the Linux stand-ins (drive map, POSIX folders) nor
# the fake browser, which implements the Linux declarations of the browser interfaces.
add_executable(test_host_windows
  document/document_rules_test.cpp
  document/navigation_history_test.cpp
  document/relative_links_test.cpp
  document/snapshot_test.cpp
  document/text_decoding_test.cpp
  resources/external_url_test.cpp
  resources/mime_types_test.cpp
  webview/callback_test.cpp
  webview/co_task_string_test.cpp
  actions/presentation_test.cpp
  platform/ascii_case_test.cpp
  platform/text_encoding_test.cpp)
target_link_libraries(test_host_windows PRIVATE kestrune_testsupport_win32 gtest_main)
add_test(NAME host COMMAND test_host_windows)

# The Win32 platform layer: its own tests, and those of the message loop, timers and lower-casing that Linux runs.
file(GLOB WIN32_PLATFORM_TESTS CONFIGURE_DEPENDS platform/win32/*.cpp)
add_executable(test_platform_win32 ${WIN32_PLATFORM_TESTS}
  platform/message_loop_test.cpp platform/window_timers_test.cpp platform/text_test.cpp)
target_link_libraries(test_platform_win32 PRIVATE kestrune_testsupport_win32 gtest_main)
add_test(NAME platform_win32 COMMAND test_platform_win32)

# The real program, started and answered from outside.
file(GLOB WIN32_APP_TESTS CONFIGURE_DEPENDS app/win32/*.cpp)
add_executable(test_app_win32 ${WIN32_APP_TESTS})
target_link_libraries(test_app_win32 PRIVATE kestrune_testsupport_win32 gtest_main)
add_dependencies(test_app_win32 kestrune)
add_test(NAME app_win32 COMMAND test_app_win32)
