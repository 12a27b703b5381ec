# Runs pivra-demo --screenshot on an empty data folder, as a fresh machine would: the sample table
# is written, the cube built, and a PNG of the window appears; then with a form file it cannot
# read, and --design refusing what it cannot open. Called by ctest with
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

# Without a display and without a platform chosen, --help and --screenshot still work: Qt's
# default platform would abort.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY
                        --unset=WAYLAND_DISPLAY "${DEMO}" --help
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "usage: pivra-demo")
  message(FATAL_ERROR "--help without a display exited with ${result}: ${errors}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY
                        --unset=WAYLAND_DISPLAY "${DEMO}" --screenshot "${WORK}/headless.png"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK}/headless.png")
  message(FATAL_ERROR "--screenshot without a display exited with ${result}: ${errors}")
endif()

# A form file naming an unknown class: the read error names its line, on standard error, exit 1.
file(WRITE "${WORK}/bad.form" "object Form1: TForm1\n  object Thing1: TThing\n  end\nend\n")
execute_process(COMMAND "${DEMO}" --form "${WORK}/bad.form" --screenshot "${WORK}/bad.png"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 1 OR NOT errors MATCHES "Line 2: class 'TThing' not found")
  message(FATAL_ERROR "a bad form file gave exit ${result} and: ${errors}")
endif()
if(EXISTS "${WORK}/bad.png")
  message(FATAL_ERROR "a bad form file still wrote a screenshot")
endif()

# --design over a form file that is not there: the message names it, on standard error, exit 1;
# and --design with a screenshot is refused as a usage error, exit 2.
execute_process(COMMAND "${DEMO}" --design "${WORK}/missing.form"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 1 OR NOT errors MATCHES "Cannot read the form file \"${WORK}/missing.form\"")
  message(FATAL_ERROR "--design over a missing form file gave exit ${result} and: ${errors}")
endif()
execute_process(COMMAND "${DEMO}" --design "${WORK}/bad.form" --screenshot "${WORK}/bad.png"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 2 OR NOT errors MATCHES "--design takes its own form file")
  message(FATAL_ERROR "--design with --screenshot gave exit ${result} and: ${errors}")
endif()

# The command line: --help and --version need no display; an unknown option is a usage error.
execute_process(COMMAND "${DEMO}" --help RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "usage: pivra-demo" OR NOT output MATCHES "--design FILE")
  message(FATAL_ERROR "pivra-demo --help gave exit ${result} and: ${output}")
endif()
execute_process(COMMAND "${DEMO}" --version RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "^pivra-demo [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "pivra-demo --version gave exit ${result} and: ${output}")
endif()
execute_process(COMMAND "${DEMO}" --frob RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 2 OR NOT errors MATCHES "unknown argument --frob" OR NOT errors MATCHES "see pivra-demo --help")
  message(FATAL_ERROR "pivra-demo --frob gave exit ${result} and: ${errors}")
endif()
execute_process(COMMAND "${DEMO}" --screenshot RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 2 OR NOT errors MATCHES "--screenshot needs a value")
  message(FATAL_ERROR "pivra-demo --screenshot alone gave exit ${result} and: ${errors}")
endif()
