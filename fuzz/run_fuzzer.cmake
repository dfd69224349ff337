# Runs the fuzzer for SECONDS over a fresh working corpus grown from SEEDS,
# and fails on any finding (a crash, a broken promise, a leak or a hang).
file(REMOVE_RECURSE ${WORK}/fuzz-corpus)
file(MAKE_DIRECTORY ${WORK}/fuzz-corpus ${WORK}/fuzz-findings)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -max_len=4096
          -print_final_stats=1 -artifact_prefix=${WORK}/fuzz-findings/
          ${WORK}/fuzz-corpus ${SEEDS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a failing input: see ${WORK}/fuzz-findings")
endif()
