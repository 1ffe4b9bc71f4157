# The web target's libraries: the same targets Dependencies.cmake makes from Debian's packages, here over
# the wasm builds in SNOW_WEB_PREFIX (see scripts/web/deps), so the rest of the build does not know which
# target it builds for. GL comes with emscripten (GLES 3 headers, WebGL2); fonts need no search in a browser.
if(NOT SNOW_WEB_PREFIX OR NOT EXISTS ${SNOW_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "SNOW_WEB_PREFIX must name the cache scripts/web/deps prints; run scripts/build web")
endif()
set(_web ${SNOW_WEB_PREFIX})
set(_web_inc ${_web}/include)

# snow_web_library(<target> [INCLUDES dirs] [LIBS names] [DEFINES defs]): an imported target over the cache.
function(snow_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${ARG_LIBS})
    list(APPEND libs ${_web}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}" INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

snow_web_library(PkgConfig::SDL2 INCLUDES ${_web_inc}/SDL2 ${_web_inc} LIBS SDL2)
snow_web_library(PkgConfig::EPOXY)
snow_web_library(PkgConfig::BULLET INCLUDES ${_web_inc}/bullet LIBS BulletDynamics BulletCollision LinearMath)
snow_web_library(PkgConfig::FMT INCLUDES ${_web_inc} DEFINES FMT_HEADER_ONLY)
snow_web_library(PkgConfig::SPDLOG INCLUDES ${_web_inc} DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
snow_web_library(PkgConfig::SQLITE3 INCLUDES ${_web_inc} LIBS sqlite3)
snow_web_library(PkgConfig::FREETYPE INCLUDES ${_web_inc}/freetype2 LIBS freetype)
snow_web_library(PkgConfig::FONTCONFIG)
snow_web_library(PkgConfig::IMGUI INCLUDES ${_web_inc}/imgui LIBS imgui)
snow_web_library(nlohmann_json::nlohmann_json INCLUDES ${_web_inc})
snow_web_library(CLI11::CLI11 INCLUDES ${_web_inc})
snow_web_library(GTest::gtest INCLUDES ${_web_inc} LIBS gtest)
snow_web_library(GTest::gmock INCLUDES ${_web_inc} LIBS gmock gtest)
snow_web_library(GTest::gtest_main INCLUDES ${_web_inc} LIBS gtest_main gtest)
snow_web_library(benchmark::benchmark INCLUDES ${_web_inc} LIBS benchmark DEFINES BENCHMARK_STATIC_DEFINE)
snow_web_library(benchmark::benchmark_main INCLUDES ${_web_inc} LIBS benchmark_main benchmark)
snow_web_library(Threads::Threads)

snow_web_library(snow_recast INCLUDES ${_web_inc} LIBS DetourCrowd Detour Recast)
snow_web_library(snow_glm INCLUDES ${_web_inc} DEFINES GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
set(STB_INCLUDE_DIR ${_web_inc})
set(IMGUI_BACKENDS_DIR ${_web}/share/imgui/backends)
set(IMGUI_INCLUDE_DIRS ${_web_inc}/imgui)
set(SNOW_WEB_FONT ${_web}/share/fonts/DejaVuSans-Bold.ttf)
