# One library target per source folder: snow_module(<target> [DEPS ...]) in the folder's CMakeLists.txt
# compiles every .cpp beside it.
# Includes are rooted at the repository ("engine/scene/SceneObject.h").
set(SNOW_WARNINGS -Wall -Wextra -Wpedantic)
# GCC 12's own std::string code trips its -Wrestrict when optimised hard (Release), on nothing more than
# `s = "x"` or `"'" + s` (GCC bug 105329, mended in GCC 13): such lines say nothing about ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SNOW_WARNINGS -Wno-restrict)
endif()

function(snow_apply_options target)
  target_compile_options(${target} PRIVATE ${SNOW_WARNINGS})
  if(SNOW_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

function(snow_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  snow_apply_options(${target})
  if(SNOW_SANITIZE)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# snow_test(<name> [DEPS ...]): one GoogleTest executable from the .cpp files of the current test folder.
function(snow_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock snow_test_support)
  snow_apply_options(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS unit)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SNOW_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    TIMEOUT 600)
  # The web build's list of tests that need what node lacks (tests/web/CMakeLists.txt).
  if(EMSCRIPTEN AND SNOW_NODE_SKIP_${name})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${SNOW_NODE_SKIP_${name}}")
  endif()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt; targets may name each other in any order.
macro(snow_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# snow_bench(<name> [DEPS ...]): one Google Benchmark executable from the .cpp files of the current bench folder.
if(NOT COMMAND snow_bench)
  function(snow_bench name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    snow_apply_options(${name})
    if(EMSCRIPTEN)
      # The web build's benchmarks run from scripts/bench only, which builds them; the suite does not.
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
      target_link_options(${name} PRIVATE -lnodefs.js -sFORCE_FILESYSTEM=1 -sINITIAL_MEMORY=268435456
                          "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/packaging/web/pre.js"
                          "SHELL:--embed-file ${SNOW_WEB_FONT}@/snowcrowd/fonts/DejaVuSans-Bold.ttf")
    endif()
  endfunction()
endif()
