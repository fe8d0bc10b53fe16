# vuz_fuzz(NAME [sources...]): the libFuzzer program fuzz_NAME from NAME_fuzz.cpp, the engine
# and the listed sources, and the test fuzz.NAME that runs it for FUZZ_SECONDS from the seeds
# in corpus/NAME/. New inputs go to a scratch corpus in the build tree, never into the repo.
function(vuz_fuzz name)
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cpp ${ARGN})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${VUZ_SRC})
  # Host headers reach the script binding's, which include Lua's.
  target_link_libraries(fuzz_${name} PRIVATE fuzz_engine PkgConfig::LUAJIT)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME fuzz.${name}
    COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:fuzz_${name}> -DSEEDS=${seeds}
      -DWORK=${work} -DSECONDS=${FUZZ_SECONDS} -DARTIFACTS=${CMAKE_CURRENT_BINARY_DIR}/artifacts
      -P ${CMAKE_CURRENT_SOURCE_DIR}/run_fuzz.cmake)
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300)
endfunction()
