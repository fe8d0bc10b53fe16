# One bounded fuzz run: a fresh scratch corpus, the repo's seeds read (never written), crashes
# saved under ARTIFACTS. Fails when the fuzzer reports anything.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${ARTIFACTS})
get_filename_component(name ${FUZZER} NAME)
if(NOT IS_DIRECTORY ${SEEDS})
  message(FATAL_ERROR "${name}: no seed inputs in ${SEEDS}")
endif()
# A fixed seed: the same inputs in the same order each time, so a run fails only for a fault
# that the code under test has, not by chance. Long runs by hand explore (make fuzz).
execute_process(
  COMMAND ${FUZZER} -seed=1 -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix=${ARTIFACTS}/${name}- ${WORK} ${SEEDS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${name} found a fault (exit ${rc}); the input is under ${ARTIFACTS}")
endif()
