# A build configured with CMake's -DBUILD_TESTING=OFF, as a user or a packager makes one: it
# finds no GoogleTest (the package is hidden from it, so that looking for it fails), has the
# editor and its installation, and builds no test.
#   cmake -DSOURCE_DIR=dir -DWORK_DIR=dir [-DTOOLCHAIN_FILE=file] -P build_without_tests_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/failures.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(toolchain "")
if(TOOLCHAIN_FILE)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G "Unix Makefiles"
                        ${toolchain} -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a build without the tests does not configure:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target help OUTPUT_VARIABLE targets)
if(NOT targets MATCHES "\\.\\.\\. brindmark-setup\n" OR NOT targets MATCHES "\\.\\.\\. install\n")
  list(APPEND failed "no editor to build and install")
endif()
string(REGEX MATCHALL "\\.\\.\\. [^\n]*(_test|gtest)[^\n]*\n" tests "${targets}")
if(tests)
  list(APPEND failed "targets of the tests: ${tests}")
endif()
if(EXISTS ${WORK_DIR}/CTestTestfile.cmake)
  file(READ ${WORK_DIR}/CTestTestfile.cmake registered)
  if(registered MATCHES "add_test|subdirs\\(\"tests\"\\)")
    list(APPEND failed "tests registered with CTest")
  endif()
endif()

report_failures("the build without the tests")
message("the build without the tests needs no GoogleTest and makes the editor alone")
