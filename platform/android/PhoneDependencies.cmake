# What Debian gives the desktop build and the NDK lacks, fetched by the phone
# build at pinned versions (those of Debian 12's packages where it has them):
# the SQLite amalgamation checked by its published SHA3-256, tinyxml2,
# nlohmann/json and stb each by the full commit of its release (or of
# Debian's snapshot). Nothing of theirs is kept in the repository, and none
# of their own CMake projects is added: only the sources below are built.
include(FetchContent)

# A folder with no CMakeLists.txt, so that making the content available
# only downloads it.
set(_sources_only SOURCE_SUBDIR dunmarrow-sources-only)
FetchContent_Declare(dunmarrow_sqlite
  URL https://www.sqlite.org/2023/sqlite-amalgamation-3430000.zip
  URL_HASH SHA3_256=1286856f5dff3b145f02dfe5aa626657c172a415889e5a265dc4dee83a799c03
  DOWNLOAD_EXTRACT_TIMESTAMP TRUE
  ${_sources_only})
FetchContent_Declare(dunmarrow_tinyxml2
  GIT_REPOSITORY https://github.com/leethomason/tinyxml2.git
  GIT_TAG 1dee28e51f9175a31955b9791c74c430fe13dc82  # 9.0.0
  ${_sources_only})
FetchContent_Declare(dunmarrow_json
  GIT_REPOSITORY https://github.com/nlohmann/json.git
  GIT_TAG bc889afb4c5bf1c0d8ee29ef35eaaf4c8bef8a5d  # v3.11.2
  ${_sources_only})
FetchContent_Declare(dunmarrow_stb
  GIT_REPOSITORY https://github.com/nothings/stb.git
  GIT_TAG 8b5f1f37b5b75829fc72d38e7b5d4bcbf8a26d55  # Debian's 0.0~git20220908.8b5f1f3
  ${_sources_only})
FetchContent_MakeAvailable(dunmarrow_sqlite dunmarrow_tinyxml2 dunmarrow_json dunmarrow_stb)

# SQLite, as the desktop's SQLite::SQLite3.
add_library(dunmarrow_sqlite3 STATIC ${dunmarrow_sqlite_SOURCE_DIR}/sqlite3.c)
target_include_directories(dunmarrow_sqlite3 SYSTEM PUBLIC ${dunmarrow_sqlite_SOURCE_DIR})
# An app has no writable /tmp: SQLite's temporary tables and indices stay in memory.
target_compile_definitions(dunmarrow_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION SQLITE_TEMP_STORE=3)
add_library(SQLite::SQLite3 ALIAS dunmarrow_sqlite3)

# tinyxml2, as the desktop's pkg-config target.
add_library(dunmarrow_tinyxml2 STATIC ${dunmarrow_tinyxml2_SOURCE_DIR}/tinyxml2.cpp)
target_include_directories(dunmarrow_tinyxml2 SYSTEM PUBLIC ${dunmarrow_tinyxml2_SOURCE_DIR})
add_library(PkgConfig::TINYXML2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::TINYXML2 INTERFACE dunmarrow_tinyxml2)

# nlohmann/json and stb are headers; stb is included as <stb/stb_*.h>.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${dunmarrow_json_SOURCE_DIR}/single_include)
set(_stb_root ${CMAKE_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${_stb_root}/stb)
file(GLOB _stb_headers ${dunmarrow_stb_SOURCE_DIR}/*.h)
file(COPY ${_stb_headers} DESTINATION ${_stb_root}/stb)
include_directories(SYSTEM ${_stb_root})
foreach(_target dunmarrow_sqlite3 dunmarrow_tinyxml2)
  set_target_properties(${_target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endforeach()
