# Part of the profile training: perft from the initial position, so that
# make, unmake and the legality test are trained on every kind of move.
# Run as cmake -DENGINE=path -P pgo-perft.cmake.
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "perft 5"
                COMMAND ${ENGINE}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "perft training run failed: ${status}")
endif()
