# Runs pivra-demo --screenshot on an empty data folder, as a fresh machine would: the sample table
# is written, the cube built, and a PNG of the window appears. Called by ctest with
#   -DDEMO=<pivra-demo> -DWORK=<a scratch folder, emptied first>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{PIVRA_DATA} "${WORK}/data")
if(NOT DEFINED ENV{QT_QPA_PLATFORM})
  set(ENV{QT_QPA_PLATFORM} offscreen)
endif()
execute_process(COMMAND "${DEMO}" --screenshot "${WORK}/demo.png"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pivra-demo --screenshot exited with ${result}: ${errors}")
endif()
if(NOT EXISTS "${WORK}/data/orders.DB")
  message(FATAL_ERROR "no orders.DB was written in the empty data folder")
endif()
file(READ "${WORK}/demo.png" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${WORK}/demo.png is no PNG (starts with ${signature})")
endif()
