# Sources of a folder, split by whether they are script wrappers (wrap_*.cpp) or calls into
# SDL (sdl_*.cpp: the media library, loaded only when a window, a text or a sound is needed).
function(vuz_sources out dir kind)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(picked "")
  foreach(f ${all})
    get_filename_component(n ${f} NAME)
    string(REGEX MATCH "^wrap_" is_wrap ${n})
    string(REGEX MATCH "^sdl_" is_media ${n})
    if((kind STREQUAL "wrap" AND is_wrap) OR (kind STREQUAL "media" AND is_media)
       OR (kind STREQUAL "plain" AND NOT is_wrap AND NOT is_media) OR kind STREQUAL "all")
      list(APPEND picked ${f})
    endif()
  endforeach()
  set(${out} ${picked} PARENT_SCOPE)
endfunction()

# vuz_compile_in_batches(TARGET SIZE): the target's sources compile SIZE to a translation
# unit (CMake's unity build). Sources of one target share most of their headers, so this takes
# a third to a half of the CPU time off a build; helpers in an unnamed namespace must therefore
# have names of their own within the target. GCC warns of subobject linkage for every class of
# a source included into a unit (coroutine frames too), although each stays local to its file.
function(vuz_compile_in_batches target size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# vuz_test(NAME DIR dir [DEPS ...]): one GoogleTest program of every test source below dir.
function(vuz_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # Helpers in an unnamed namespace have names of their own within a test folder (or come
  # from tests/support).
  vuz_compile_in_batches(${name} 6)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vuz_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VUZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VUZ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  vuz_discover_tests(${name})
endfunction()

# Registers the GoogleTest cases of a test program with CTest. The user's data folder moves
# under the build tree: a test that misses its own persistent folder, or a game it starts
# without one, never reads or writes the user's installed game.
function(vuz_discover_tests name)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-data")
endfunction()
