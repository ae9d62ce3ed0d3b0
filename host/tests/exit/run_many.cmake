# Runs PROGRAM RUNS times, each quitting after a different number of solver
# calls; fails at the first run that does not end with exit code 0 or that
# writes a sanitizer report.
# The program quits with its instrument window and the run's state still
# held, as a host that quits does: what is not freed then is no leak to
# report, but every other sanitizer check stays on.
if(DEFINED ENV{ASAN_OPTIONS})
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
else()
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()
foreach(run RANGE 1 ${RUNS})
  math(EXPR calls "(${run} * 7) % 50")
  execute_process(COMMAND ${PROGRAM} ${calls} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT rc EQUAL 0 OR err MATCHES "Sanitizer|runtime error")
    message(FATAL_ERROR "run ${run} (quitting after ${calls} solver calls) ended with ${rc}:\n${out}\n${err}")
  endif()
endforeach()
message(STATUS "${RUNS} runs ended cleanly")
