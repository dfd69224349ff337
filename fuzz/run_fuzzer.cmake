# Runs the fuzzer for SECONDS over a fresh working corpus grown from SEEDS,
# and fails on any finding (a crash, a broken promise, a leak or a hang).
# The fuzzer's own report goes to WORK/fuzz.log.
#
# Inputs are kept to 4096 bytes: room for the largest batch (99 numbers of
# up to 11 characters, each with a blank, is about 1,200 bytes) and for many
# invalid tokens besides, while each run stays short enough for a minute to
# cover many thousands. Inputs of 64 MiB are the limits test's.
file(REMOVE_RECURSE ${WORK}/fuzz-corpus)
file(MAKE_DIRECTORY ${WORK}/fuzz-corpus ${WORK}/fuzz-findings)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -max_len=4096
          -print_final_stats=1 -artifact_prefix=${WORK}/fuzz-findings/
          ${WORK}/fuzz-corpus ${SEEDS}
  OUTPUT_FILE ${WORK}/fuzz.log
  ERROR_FILE ${WORK}/fuzz.log
  RESULT_VARIABLE status)
file(STRINGS ${WORK}/fuzz.log summary REGEX "^Done [0-9]+ runs")
message("fuzzer: ${summary}")
if(NOT status EQUAL 0)
  file(READ ${WORK}/fuzz.log report)
  message("${report}")
  message(FATAL_ERROR "the fuzzer found a failing input: see ${WORK}/fuzz-findings")
endif()
