# The Windows build: the Win32 platform layer, the vendor's WebView2 header and loader.

# Wide-character API everywhere; std::min and std::max stay usable beside windows.h.
add_compile_definitions(UNICODE _UNICODE NOMINMAX)

# nlohmann/json is header-only: the build's own include folder holds just that package, as
# the rest of the build machine's /usr/include would shadow the Windows headers.
find_path(NLOHMANN_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/include)
file(CREATE_LINK ${NLOHMANN_JSON_HEADERS}/nlohmann ${CMAKE_BINARY_DIR}/include/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/include)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

set(WEBVIEW2_SDK ${CMAKE_SOURCE_DIR}/third_party/webview2)
add_library(webview2_sdk INTERFACE)
target_include_directories(webview2_sdk SYSTEM INTERFACE ${WEBVIEW2_SDK})

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/win32/*.cpp)
list(APPEND PLATFORM_SOURCES ${ENCODING_SOURCES})
add_library(kestrune_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(kestrune_platform PUBLIC src)
target_link_libraries(kestrune_platform PUBLIC nlohmann_json::nlohmann_json webview2_sdk
  user32 gdi32 shell32 ole32 uuid shlwapi comdlg32 comctl32 dwmapi)
configure_file(${WEBVIEW2_SDK}/WebView2Loader.dll ${APP_DIR}/WebView2Loader.dll COPYONLY)
# The loader's license goes with it.
configure_file(${WEBVIEW2_SDK}/LICENSE.txt ${APP_DIR}/licenses/WebView2Loader/LICENSE.txt COPYONLY)
configure_file(${WEBVIEW2_SDK}/NOTICE.txt ${APP_DIR}/licenses/WebView2Loader/NOTICE.txt COPYONLY)
