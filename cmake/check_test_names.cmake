# cmake -DBUILD_DIR=<build> -DCTEST=<ctest> -DCOMPONENTS=<list> -P check_test_names.cmake
# Fails when a registered test's name does not start with a component and a dot, so that
# `ctest -R '^<component>\.'` would miss it (a test program registered without
# add_component_tests). Test programs not built yet show under a placeholder name and are skipped.
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} -N OUTPUT_VARIABLE listing
                ERROR_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD_DIR}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" tests "${listing}")
list(JOIN COMPONENTS "|" prefixes)
set(offenders)
foreach(test ${tests})
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${test}")
  if(NOT name MATCHES "^(${prefixes})\\." AND NOT name MATCHES "_NOT_BUILT$")
    list(APPEND offenders "${name}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " report)
  message(FATAL_ERROR "every test name starts with its component (${prefixes}), but not:\n  ${report}")
endif()
