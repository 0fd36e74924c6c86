# Each header of platform/ compiles on its own and brings no header of the C or C++ standard
# library with it, as the platform's own headers do. A program that got int32_t or size_t from
# one of them would build here and not on the platform.
#
#   cmake -DCXX=compiler -DPLATFORM_DIR=dir -P headers_test.cmake
file(GLOB_RECURSE headers RELATIVE ${PLATFORM_DIR} ${PLATFORM_DIR}/*.h)
set(source ${CMAKE_CURRENT_BINARY_DIR}/platform_header_alone.cpp)
set(failed "")
foreach(header ${headers})
  file(WRITE ${source}
       "#include <${header}>\n"
       "#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION) || defined(offsetof) || \\\n"
       "    defined(INT32_MAX) || defined(SIZE_MAX) || defined(EOF) || defined(EXIT_SUCCESS)\n"
       "#error a standard header came with it\n"
       "#endif\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${PLATFORM_DIR} ${source}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    list(APPEND failed ${header})
    message("== ${header}\n${output}")
  endif()
endforeach()
file(REMOVE ${source})
list(LENGTH headers count)
if(failed)
  message(FATAL_ERROR "not on their own, or with a standard header: ${failed}")
endif()
message("${count} headers, each on its own")
