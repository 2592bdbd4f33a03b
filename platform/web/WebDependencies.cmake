# What Debian gives the desktop build as libraries, compiled for the browser
# from Debian's own sources (SQLite, tinyxml2: sources.sh unpacks them) and
# headers (nlohmann/json, stb from nlohmann-json3-dev and libstb-dev).
set(DUNMARROW_WEB_SOURCES "" CACHE PATH "the folder sources.sh filled")
if(NOT EXISTS ${DUNMARROW_WEB_SOURCES}/sqlite3.c OR NOT EXISTS ${DUNMARROW_WEB_SOURCES}/tinyxml2.cpp)
  message(FATAL_ERROR "no SQLite or tinyxml2 sources in '${DUNMARROW_WEB_SOURCES}': run platform/web/sources.sh")
endif()

# The shared warning set names a few of GCC's own; clang (emscripten's) skips them.
add_compile_options(-Wno-unknown-warning-option)
# Copies and fills as WebAssembly's own instructions (every browser of the
# last years has them), not as calls out to the page's script for each large
# one: the renderer's vertex buffers, strings, vectors growing.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)

# One thread, and no write-ahead log: that needs shared memory between
# connections, which the browser's file system does not give. Every commit
# is synced as it is made (see WebStorage).
add_library(dunmarrow_sqlite3 STATIC ${DUNMARROW_WEB_SOURCES}/sqlite3.c)
target_include_directories(dunmarrow_sqlite3 SYSTEM PUBLIC ${DUNMARROW_WEB_SOURCES})
target_compile_definitions(dunmarrow_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_WAL SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(dunmarrow_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS dunmarrow_sqlite3)

add_library(dunmarrow_tinyxml2 STATIC ${DUNMARROW_WEB_SOURCES}/tinyxml2.cpp)
target_include_directories(dunmarrow_tinyxml2 SYSTEM PUBLIC ${DUNMARROW_WEB_SOURCES})
add_library(PkgConfig::TINYXML2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::TINYXML2 INTERFACE dunmarrow_tinyxml2)

# The header packages' folders, without the rest of the machine's /usr/include.
set(_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${_web_include})
file(CREATE_LINK /usr/include/nlohmann ${_web_include}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${_web_include}/stb SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_web_include})
include_directories(SYSTEM ${_web_include})
