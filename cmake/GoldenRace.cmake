# cmake -DGRIDFIRE=<binary> -DGOLDEN=<file> -DWORK=<folder> [-DUPDATE=ON] -P GoldenRace.cmake
# Races one fixed race and compares its report and a hash of its trace with the pinned ones.
# Any change to the simulation shows up here: when the change is meant, re-pin with
# scripts/pin-golden-race.sh and say why in the commit.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${GRIDFIRE} --headless --race --autopilot --seed 7 --level 2 --mode 0 --json
          --trace ${WORK}/trace.jsonl --trace-every 0.5 --data-dir ${WORK}
  OUTPUT_VARIABLE report RESULT_VARIABLE code ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the golden race failed (${code}): ${errors}")
endif()
# The simulation speed is wall-clock time, the one figure that may differ between runs.
string(REGEX REPLACE ",\"sim_speed\":[0-9.e+-]+" "" report "${report}")
string(STRIP "${report}" report)
file(SHA256 ${WORK}/trace.jsonl traceHash)
set(actual "${report}\ntrace sha256 ${traceHash}\n")
if(UPDATE)
  file(WRITE ${GOLDEN} "${actual}")
  message(STATUS "pinned ${GOLDEN}")
  return()
endif()
file(READ ${GOLDEN} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "the golden race changed.\nexpected:\n${expected}\nactual:\n${actual}\n"
    "If the change is meant, re-pin it with scripts/pin-golden-race.sh and say why in the commit.")
endif()
message(STATUS "the golden race is unchanged")
