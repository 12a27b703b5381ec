# The pivra program as a shell runs it: --raw output is the same bytes under any locale (and the
# output without it is not), and a CSV on standard input reads as the same file named. Called by
# ctest with
#   -DPIVRA=<pivra> -DWORK=<a scratch folder, emptied first>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/sales.csv"
     "Region,Day,Amount\nNorth,2003-02-01 10:00:00,1234567.5\nEast,2003-03-01 00:00:00,2.25\n"
     "North,2004-01-10 00:00:00,4\n")
set(view view --csv "${WORK}/sales.csv" --type Amount:currency --dim Region --dim Day:month
    --sum Amount --rows Day --cols Region)
set(cube cube --csv "${WORK}/sales.csv" --type Amount:currency --dim Region --dim Day
    --sum Amount --format csv)

function(run_pivra locale out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=${locale} LC_ALL=${locale}
                          "${PIVRA}" ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pivra ${ARGN} under ${locale} exited with ${result}: ${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

foreach(command view cube)
  run_pivra(C.UTF-8 plain ${${command}})
  run_pivra(de_DE.UTF-8 german ${${command}})
  if(command STREQUAL view AND plain STREQUAL german)
    message(FATAL_ERROR "pivra view follows no locale, so --raw shows nothing:\n${plain}")
  endif()
  run_pivra(C.UTF-8 reference ${${command}} --raw)
  foreach(locale de_DE.UTF-8 zh_TW.UTF-8)
    run_pivra(${locale} raw ${${command}} --raw)
    if(NOT raw STREQUAL reference)
      message(FATAL_ERROR "pivra ${command} --raw under ${locale}:\n${raw}\nunder C.UTF-8:\n${reference}")
    endif()
  endforeach()
  if(NOT reference MATCHES " 1234567.5" AND NOT reference MATCHES ",1234567.5")
    message(FATAL_ERROR "pivra ${command} --raw has no plain number:\n${reference}")
  endif()
  if(command STREQUAL cube AND NOT reference MATCHES "2003-02-01 10:00:00,")
    message(FATAL_ERROR "pivra cube --raw has no ISO date-time:\n${reference}")
  endif()
endforeach()

# Without --raw the numbers follow the locale: German separators, not the C library's point
# mixed into them.
run_pivra(de_DE.UTF-8 german ${view})
if(NOT german MATCHES "1\\.234\\.567,50 €" OR NOT german MATCHES "2,25 €")
  message(FATAL_ERROR "pivra view under de_DE.UTF-8 has no German amounts:\n${german}")
endif()
run_pivra(de_DE.UTF-8 german view --csv "${WORK}/sales.csv" --dim Region --sum Amount --rows Region)
if(NOT german MATCHES "1234571,5\n")
  message(FATAL_ERROR "pivra view under de_DE.UTF-8 has no German float:\n${german}")
endif()

# Standard input: the same cube as the file named.
run_pivra(C.UTF-8 named ${cube})
execute_process(COMMAND "${PIVRA}" cube --csv - --type Amount:currency --dim Region --dim Day
                        --sum Amount --format csv
                INPUT_FILE "${WORK}/sales.csv" RESULT_VARIABLE result OUTPUT_VARIABLE piped
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT piped STREQUAL named)
  message(FATAL_ERROR "pivra cube --csv - gave exit ${result}, ${errors} and:\n${piped}\nnot:\n${named}")
endif()

# The language the environment asks for: LANG=en_US.UTF-8 shows the English texts (the total
# label, the summary's name), the C locale the source texts, and --lang overrides either.
function(run_pivra_in_language out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_ALL
                          --unset=LC_MESSAGES ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} exited with ${result}: ${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()
set(english_view view --csv "${WORK}/sales.csv" --dim Region --sum Amount --rows Region
    --format csv)
run_pivra_in_language(english LANG=en_US.UTF-8 "${PIVRA}" ${english_view})
if(NOT english MATCHES "^Sum of Amount," OR NOT english MATCHES "\nTotal,")
  message(FATAL_ERROR "pivra view under LANG=en_US.UTF-8 is not in English:\n${english}")
endif()
run_pivra_in_language(source LANG=C.UTF-8 "${PIVRA}" ${english_view})
if(NOT source MATCHES "^Amount的總值," OR NOT source MATCHES "\n小計/總計,")
  message(FATAL_ERROR "pivra view under LANG=C.UTF-8 does not show the source texts:\n${source}")
endif()
run_pivra_in_language(chosen LANG=C.UTF-8 "${PIVRA}" ${english_view} --lang en)
if(NOT chosen STREQUAL english)
  message(FATAL_ERROR "pivra view --lang en under C.UTF-8:\n${chosen}\nnot:\n${english}")
endif()
run_pivra_in_language(chosen LANG=en_US.UTF-8 "${PIVRA}" ${english_view} --lang zh_TW)
if(NOT chosen STREQUAL source)
  message(FATAL_ERROR "pivra view --lang zh_TW under en_US.UTF-8:\n${chosen}\nnot:\n${source}")
endif()
