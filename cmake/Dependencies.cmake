# Every third-party library comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(CLI11 REQUIRED)
if(SNOW_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(FMT REQUIRED IMPORTED_TARGET fmt)
pkg_check_modules(SPDLOG REQUIRED IMPORTED_TARGET spdlog)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Recast/Detour ship no pkg-config file on Debian.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(snow_recast INTERFACE)
target_include_directories(snow_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(snow_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# GLM is header-only; Debian installs it on the default include path.
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(snow_glm INTERFACE)
target_include_directories(snow_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(snow_glm INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# stb_image_write is header-only (libstb-dev).
find_path(STB_INCLUDE_DIR stb/stb_image_write.h REQUIRED)

# The Dear ImGui back-ends are shipped as sources, compiled here rather than copied in.
set(IMGUI_BACKENDS_DIR /usr/share/doc/libimgui-dev/examples/backends)
