# The build for AmigaOS (cmake/ppc-amigaos.cmake), configured with a stand-in for the platform's
# compiler so that it runs without one: it takes the program's own code alone, compiles it
# without the C++ runtime and against the compiler's headers instead of platform/, links it with
# gcc's driver rather than g++'s, and looks for none of the host's or the tests' packages.
#
#   cmake -DCXX=compiler -DSOURCE_DIR=dir -DWORK_DIR=dir -P amigaos_build_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/stand_in_compiler.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../failures.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
stand_in_compiler(${WORK_DIR}/toolchain ${CXX} ${SOURCE_DIR})
set(tools ${WORK_DIR}/toolchain/bin)

set(build ${WORK_DIR}/build)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G "Unix Makefiles"
                        -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/ppc-amigaos.cmake
                        -DPPC_AMIGAOS_PREFIX=${WORK_DIR}/toolchain
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the AmigaOS build does not configure:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target help OUTPUT_VARIABLE targets)
foreach(target settings toolkit editor brindmark-setup)
  if(NOT targets MATCHES "\\.\\.\\. ${target}\n")
    list(APPEND failed "no target ${target}")
  endif()
endforeach()
foreach(target host platform dos_test settings_test)
  if(targets MATCHES "\\.\\.\\. ${target}\n")
    list(APPEND failed "a target ${target}, which is not the program's own code")
  endif()
endforeach()

file(READ ${build}/CMakeCache.txt cache)
foreach(package GTest SDL2 X11 PNG nlohmann_json)
  if(cache MATCHES "\n${package}_DIR:")
    list(APPEND failed "looked for the package ${package}")
  endif()
endforeach()

file(READ ${build}/editor/CMakeFiles/brindmark-setup.dir/link.txt link)
string(FIND "${link}" "${tools}/ppc-amigaos-gcc " driver)
if(NOT driver EQUAL 0)
  list(APPEND failed "not linked by the platform's gcc driver: ${link}")
endif()
if(link MATCHES "libhost|stdc\\+\\+")
  list(APPEND failed "links the host or a C++ library: ${link}")
endif()

foreach(library settings toolkit editor)
  file(READ ${build}/${library}/CMakeFiles/${library}.dir/flags.make flags)
  if(NOT flags MATCHES "-fno-exceptions" OR NOT flags MATCHES "-fno-rtti")
    list(APPEND failed "${library} is compiled with exceptions or RTTI")
  endif()
  string(FIND "${flags}" "${SOURCE_DIR}/platform" platformIncluded)
  if(NOT platformIncluded EQUAL -1)
    list(APPEND failed "${library} is compiled against platform/ instead of the SDK")
  endif()
endforeach()

report_failures("the AmigaOS build")
message("the AmigaOS build takes the program's own code alone, without the C++ runtime")
