# The release of the build for AmigaOS, made with a stand-in for the platform's compiler
# (stand_in_compiler.cmake) and unpacked with lhasa, as a user of the platform unpacks it with LhA:
# the archive and the .readme named by the version, the entries of the archive in their order,
# dated the version's day, the program byte for byte the build's, the .readme's fields and text,
# no path of the build's anywhere, the same bytes when made again, and no release from a build
# with debugging information. The unpacked drawer is left in UNPACKED for the test that reads
# its icons back through the host's icon.library.
#
#   cmake -DCXX=compiler -DSOURCE_DIR=dir -DWORK_DIR=dir -DUNPACKED=dir -P release_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/stand_in_compiler.cmake)
include(${SOURCE_DIR}/release/contents.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../failures.cmake)
file(REMOVE_RECURSE ${WORK_DIR} ${UNPACKED})
stand_in_compiler(${WORK_DIR}/toolchain ${CXX} ${SOURCE_DIR})

file(READ ${SOURCE_DIR}/CMakeLists.txt top)
string(REGEX MATCH "project\\(BrindmarkSetup VERSION ([0-9.]+)" _ "${top}")
set(version ${CMAKE_MATCH_1})
string(REGEX MATCH "set\\(BRINDMARK_DATE ([0-9][0-9])\\.([0-9][0-9])\\.([0-9]+)\\)" _ "${top}")
set(noon "${CMAKE_MATCH_3}-${CMAKE_MATCH_2}-${CMAKE_MATCH_1}T12:00:00")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()
function(configure build type)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G "Unix Makefiles"
      -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/ppc-amigaos.cmake
      -DPPC_AMIGAOS_PREFIX=${WORK_DIR}/toolchain -DCMAKE_BUILD_TYPE=${type})
endfunction()

set(build ${WORK_DIR}/build)
configure(${build} Release)
run(${CMAKE_COMMAND} --build ${build} --target release --parallel 4)
set(archive ${build}/${BRINDMARK_RELEASE_DRAWER}-${version}.lha)
set(readme ${build}/${BRINDMARK_RELEASE_DRAWER}-${version}.readme)
foreach(file ${archive} ${readme})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "the release made no ${file}")
  endif()
endforeach()

execute_process(COMMAND lhasa t ${archive} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("lhasa finds the archive damaged: ${output}")
endif()

# The entries in their order: the drawer, its icon, then what the drawer holds, sorted.
set(drawer ${BRINDMARK_RELEASE_DRAWER})
set(program ${BRINDMARK_RELEASE_PROGRAM})
set(document ${BRINDMARK_RELEASE_DOCUMENT})
set(expected ${drawer}/ ${drawer}.info ${drawer}/${program} ${drawer}/${program}.info
             ${drawer}/${document} ${drawer}/${document}.info)
# A row of lhasa's list: the attributes, the size, the ratio, the date, the name.
run(lhasa l ${archive})
string(REPLACE "\n" ";" rows "${output}")
set(names "")
foreach(row ${rows})
  if(row MATCHES "^\\[[^]]*\\] +[0-9]+ +[^ ]+ +[A-Z][a-z][a-z] +[0-9]+ +[0-9:]+ (.+)$")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT names STREQUAL expected)
  fail("the archive holds ${names}, not ${expected}")
endif()

file(MAKE_DIRECTORY ${UNPACKED})
execute_process(COMMAND lhasa x ${archive} WORKING_DIRECTORY ${UNPACKED} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lhasa cannot unpack the archive:\n${output}")
endif()
foreach(name ${expected})
  if(NOT EXISTS ${UNPACKED}/${name})
    fail("nothing unpacked as ${name}")
    continue()
  endif()
  file(TIMESTAMP ${UNPACKED}/${name} time "%Y-%m-%dT%H:%M:%S" UTC)
  if(NOT name MATCHES "/$" AND NOT time STREQUAL noon)
    fail("${name} is dated ${time} UTC, not the version's day at noon, ${noon}")
  endif()
endforeach()
file(SHA256 ${build}/editor/brindmark-setup built)
file(SHA256 ${UNPACKED}/${drawer}/${program} unpacked)
file(SIZE ${build}/editor/brindmark-setup size)
if(NOT built STREQUAL unpacked)
  fail("${drawer}/${program} is not byte for byte the build's editor/brindmark-setup")
endif()
foreach(icon ${drawer}.info ${drawer}/${program}.info ${drawer}/${document}.info)
  file(READ ${UNPACKED}/${icon} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "e3100001")
    fail("${icon} begins with ${magic}, not an icon's magic number and version")
  endif()
endforeach()

# The .readme: its fields in the order the software archives ask for, then an empty line and the
# archive's document.
file(READ ${readme} text)
file(READ ${UNPACKED}/${drawer}/${document} documentText)
string(FIND "${text}" "\n\n" fieldsEnd)
string(SUBSTRING "${text}" 0 ${fieldsEnd} fields)
math(EXPR bodyStart "${fieldsEnd} + 2")
string(SUBSTRING "${text}" ${bodyStart} -1 body)
string(REPLACE "\n" ";" fields "${fields}")
set(fieldNames "")
foreach(field ${fields})
  string(REGEX REPLACE ":.*" "" fieldName "${field}")
  list(APPEND fieldNames ${fieldName})
endforeach()
if(NOT fieldNames STREQUAL "Short;Author;Uploader;Type;Version;Architecture;Requires")
  fail("the .readme's fields are ${fieldNames}")
endif()
list(GET fields 0 short)
string(REGEX REPLACE "^Short: +" "" short "${short}")
string(LENGTH "${short}" shortLength)
if(shortLength GREATER 40)
  fail("the Short: field has ${shortLength} characters, more than the 40 allowed")
endif()
foreach(want "Version:      ${version}" "Architecture: ppc-amigaos >= 4.1"
        "Requires:     AmigaOS 4.1, intuition.library 50, Picasso96API.library, graphics.library 48, datatypes.library 39, dos.library 51, asl.library 51, gadtools.library 50, icon.library 51, commodities.library 50")
  if(NOT want IN_LIST fields)
    fail("the .readme has no field \"${want}\"")
  endif()
endforeach()
if(NOT body STREQUAL documentText)
  fail("the .readme's text is not the archive's ${document}")
endif()
foreach(phrase "ENV:Brindmark/" "ENVARC:Brindmark/" "installation's to make" "LhA x ${drawer}-${version}.lha")
  string(FIND "${documentText}" "${phrase}" at)
  if(at EQUAL -1)
    fail("the document does not say \"${phrase}\"")
  endif()
endforeach()
foreach(file ${readme} ${UNPACKED}/${drawer}/${document} ${UNPACKED}/${drawer}.info
        ${UNPACKED}/${drawer}/${program}.info ${UNPACKED}/${drawer}/${document}.info)
  file(STRINGS ${file} strings)
  foreach(path ${SOURCE_DIR} ${WORK_DIR})
    string(FIND "${strings}" "${path}" at)
    if(NOT at EQUAL -1)
      fail("${file} holds the build's path ${path}")
    endif()
  endforeach()
endforeach()

# Made again later, the release is the same bytes.
file(SHA256 ${archive} archiveHash)
file(SHA256 ${readme} readmeHash)
file(REMOVE ${archive} ${readme})
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
run(${CMAKE_COMMAND} --build ${build} --target release)
file(SHA256 ${archive} again)
if(NOT again STREQUAL archiveHash)
  fail("the archive made again is other bytes")
endif()
file(SHA256 ${readme} again)
if(NOT again STREQUAL readmeHash)
  fail("the .readme made again is other bytes")
endif()
file(SIZE ${archive} archiveSize)

# A build that keeps debugging information makes no release, and says how to make one.
set(debug ${WORK_DIR}/debug)
configure(${debug} RelWithDebInfo)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${debug} --target release
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "-DCMAKE_BUILD_TYPE=Release" OR
   EXISTS ${debug}/${drawer}-${version}.lha)
  fail("a RelWithDebInfo build made a release, or did not say why not:\n${output}")
endif()

report_failures("the release")
message("the release: ${drawer}-${version}.lha, ${archiveSize} bytes, and its .readme; the "
        "program ${size} bytes, byte for byte the build's")
