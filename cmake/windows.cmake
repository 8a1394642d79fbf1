# What the Windows build takes in place of the Debian development packages: zlib from
# Debian's mingw package, SQLite compiled from its amalgamation (fetched, pinned and checked
# by scripts/compilar-windows), GoogleTest compiled from Debian's sources with the cross
# compiler, nlohmann/json's headers (header-only). Cryptography and downloads use the
# system's own CNG and WinHTTP, so OpenSSL and libcurl are not part of this build.
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)

find_package(Threads REQUIRED)
# The static libz.a: a program must not need zlib1.dll beside it.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

set(LUMENO_SQLITE_DIR "" CACHE PATH "Folder holding sqlite3.c and sqlite3.h (scripts/compilar-windows fetches them)")
if(NOT EXISTS "${LUMENO_SQLITE_DIR}/sqlite3.c" OR NOT EXISTS "${LUMENO_SQLITE_DIR}/sqlite3.h")
  message(FATAL_ERROR "LUMENO_SQLITE_DIR: no sqlite3.c/sqlite3.h in \"${LUMENO_SQLITE_DIR}\" (build with scripts/compilar-windows)")
endif()
add_library(lumeno_sqlite3 STATIC EXCLUDE_FROM_ALL ${LUMENO_SQLITE_DIR}/sqlite3.c)
target_include_directories(lumeno_sqlite3 SYSTEM PUBLIC ${LUMENO_SQLITE_DIR})
# The options Debian's libsqlite3 is built with that change what SQL the program can run.
target_compile_definitions(lumeno_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_ENABLE_FTS3 SQLITE_ENABLE_FTS3_PARENTHESIS
  SQLITE_ENABLE_FTS4 SQLITE_ENABLE_FTS5 SQLITE_ENABLE_RTREE SQLITE_ENABLE_COLUMN_METADATA SQLITE_ENABLE_DBSTAT_VTAB
  SQLITE_ENABLE_MATH_FUNCTIONS SQLITE_SECURE_DELETE SQLITE_MAX_VARIABLE_NUMBER=250000)
# Its own code, not ours: no warnings, and no debug information (a quarter of its build time).
target_compile_options(lumeno_sqlite3 PRIVATE -w -g0)
add_library(PkgConfig::SQLITE3 ALIAS lumeno_sqlite3)

# nlohmann/json: the same headers the Linux build uses, copied where the cross compiler
# may look (it must never see the rest of /usr/include).
set(_json_origem /usr/include/nlohmann)
if(NOT EXISTS ${_json_origem}/json.hpp)
  message(FATAL_ERROR "no ${_json_origem}/json.hpp (package nlohmann-json3-dev)")
endif()
file(COPY ${_json_origem} DESTINATION ${CMAKE_BINARY_DIR}/terceiros/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/terceiros/include)

# GoogleTest and GoogleMock from Debian's sources (package googletest).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Tests run under wine in a prefix of this build's own (scripts/compilar-windows creates
# it), without a display: wine must never open a window or wait for one.
set(LUMENO_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(LUMENO_AMBIENTE_WINE
  "WINEPREFIX=set:${LUMENO_WINEPREFIX}" "WINEDEBUG=set:-all" "WINEDLLOVERRIDES=set:mscoree,mshtml,winemenubuilder.exe=d"
  "DISPLAY=unset:" "WAYLAND_DISPLAY=unset:")

# Absolute paths handed to a test program name the build machine's files through wine's
# drive Z:, which is the machine's root.
set(LUMENO_Z "Z:")
