# Runs pivra cube under an address-space limit (ulimit -v) that its cube does not fit in: the
# command ends with the memory guard's message and exit 1, never with an abort. Called by ctest
# with
#   -DPIVRA=<pivra> -DSAMPLE=<pivra-sample-orders> -DWORK=<a scratch folder, emptied first>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${SAMPLE}" --orders 300000 --customers 3000 --sqlite "${WORK}/big.DB"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pivra-sample-orders exited with ${result}: ${errors}")
endif()
# The cube does not fit in the smallest limit; a larger one may hold it. Each run either succeeds
# or ends with the guard's message and exit 1; never with an abort.
set(command "\"${PIVRA}\" cube --database \"${WORK}/big.DB\" --table orders --dim CustNo --dim SaleDate --sum ItemsTotal --format csv")
set(refused 0)
foreach(kilobytes 250000 300000 400000 600000)
  execute_process(COMMAND sh -c "ulimit -v ${kilobytes} && exec ${command}"
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(result EQUAL 1 AND errors MATCHES "電腦記憶體不足,請減少資料顯示欄位總數 .")
    math(EXPR refused "${refused} + 1")
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "pivra cube under ulimit -v ${kilobytes} gave exit ${result} and: ${errors}")
  endif()
endforeach()
if(refused EQUAL 0)
  message(FATAL_ERROR "no run under a memory limit ended with the memory guard's message")
endif()
