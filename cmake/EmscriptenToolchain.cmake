# The web target: the game compiled to WebAssembly by Debian's emscripten. Used by `scripts/build web`, which
# passes SNOW_WEB_PREFIX, the cache where scripts/web/deps put the libraries built for wasm.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Exceptions are part of the game's error handling (malformed content raises to its caller); emscripten's
# default turns every throw into an abort. They are wasm's own (web/exceptions, shared with scripts/web/deps,
# which builds the libraries the same way): the JavaScript kind sends every call that may unwind through a
# JS trampoline, which cost the game's frame 3 to 7% under node.
file(READ ${CMAKE_CURRENT_LIST_DIR}/web/exceptions _exceptions)
string(STRIP "${_exceptions}" _exceptions)
string(APPEND CMAKE_C_FLAGS_INIT " ${_exceptions} -sUSE_SDL=0")
string(APPEND CMAKE_CXX_FLAGS_INIT " ${_exceptions} -sUSE_SDL=0")
# What libc++ 13 lacks of C++20, in one header put in front of every source (see the header).
set(_compat ${CMAKE_CURRENT_LIST_DIR}/web/include)
string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${_compat} -include ${_compat}/Libcxx13Compat.h")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " ${_exceptions} -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1"
       " -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2")

# Node 20's fetch cannot load a wasm file by path; the older loader path reads it from the disk.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch CACHE STRING "" FORCE)
