# Puts the release together (run by the release target of CMakeLists.txt):
#   cmake -DLHA=lha -DSOURCE_DIR=dir -DSTAGE=dir -DPROGRAM=file -DICONS=dir -DARCHIVE=file
#         -DREADME=file -DVERSION=x.y -DDATE=dd.mm.yyyy -DAUTHOR=text -DUPLOADER=text
#         -P make_release.cmake
# The archive is the same bytes from the same sources wherever it is made: its entries come in
# sorted order with names relative to the drawer's parent, and every file is dated the version's
# day, at noon UTC, so that the date is that day wherever the archive is listed.
include(${SOURCE_DIR}/release/contents.cmake)

# The libraries the program opens and the least version of each, from the library set's table.
file(STRINGS ${SOURCE_DIR}/toolkit/library_set.cpp rows REGEX "^ *{&[A-Za-z0-9]+, ")
set(requires "AmigaOS 4.1")
set(LIBRARIES "")
foreach(row ${rows})
  if(NOT row MATCHES "\"([A-Za-z0-9]+\\.library)\", +([0-9]+),")
    message(FATAL_ERROR "no library's name and version in the library set's row: ${row}")
  endif()
  set(name ${CMAKE_MATCH_1})
  if(CMAKE_MATCH_2 EQUAL 0)
    string(APPEND requires ", ${name}")
    set(version "any version")
  else()
    string(APPEND requires ", ${name} ${CMAKE_MATCH_2}")
    set(version "version ${CMAKE_MATCH_2} or newer")
  endif()
  string(LENGTH "${name}" length)
  math(EXPR pad "22 - ${length}")
  string(REPEAT " " ${pad} padding)
  string(APPEND LIBRARIES "  ${name}${padding}${version}\n")
endforeach()
if(NOT rows)
  message(FATAL_ERROR "no libraries in ${SOURCE_DIR}/toolkit/library_set.cpp")
endif()

if(NOT DATE MATCHES "^([0-9][0-9])\\.([0-9][0-9])\\.([0-9][0-9][0-9][0-9])$")
  message(FATAL_ERROR "the date ${DATE} is not DD.MM.YYYY")
endif()
set(stamp "${CMAKE_MATCH_3}-${CMAKE_MATCH_2}-${CMAKE_MATCH_1} 12:00:00 UTC")
function(date_files)
  execute_process(COMMAND touch -d ${stamp} ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot date ${ARGN}")
  endif()
endfunction()
function(archive command)
  execute_process(COMMAND ${LHA} ${command} ${partial} ${ARGN} WORKING_DIRECTORY ${STAGE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR output MATCHES "Error|Exception")
    message(FATAL_ERROR "lha ${command} failed:\n${output}")
  endif()
endfunction()

set(drawer ${BRINDMARK_RELEASE_DRAWER})
set(partial ${STAGE}.lha)
file(REMOVE_RECURSE ${STAGE})
file(REMOVE ${partial} ${ARCHIVE} ${README})
file(MAKE_DIRECTORY ${STAGE}/${drawer})

# The drawer's own entry first, while it is empty: lha takes a drawer with all it holds.
date_files(${STAGE}/${drawer})
archive(c ${drawer})

configure_file(${SOURCE_DIR}/release/ReadMe.in ${STAGE}/${drawer}/${BRINDMARK_RELEASE_DOCUMENT}
               @ONLY NEWLINE_STYLE UNIX)
file(COPY_FILE ${PROGRAM} ${STAGE}/${drawer}/${BRINDMARK_RELEASE_PROGRAM})
file(COPY_FILE ${ICONS}/program.info ${STAGE}/${drawer}/${BRINDMARK_RELEASE_PROGRAM}.info)
file(COPY_FILE ${ICONS}/document.info ${STAGE}/${drawer}/${BRINDMARK_RELEASE_DOCUMENT}.info)
file(COPY_FILE ${ICONS}/drawer.info ${STAGE}/${drawer}.info)
set(files ${drawer}.info ${drawer}/${BRINDMARK_RELEASE_PROGRAM}
          ${drawer}/${BRINDMARK_RELEASE_PROGRAM}.info ${drawer}/${BRINDMARK_RELEASE_DOCUMENT}
          ${drawer}/${BRINDMARK_RELEASE_DOCUMENT}.info)
list(SORT files)
list(TRANSFORM files PREPEND ${STAGE}/ OUTPUT_VARIABLE paths)
date_files(${paths})
archive(a ${files})
file(RENAME ${partial} ${ARCHIVE})

# The .readme: its fields, an empty line, then the document the archive holds.
configure_file(${SOURCE_DIR}/release/BrindmarkSetup.readme.in ${README} @ONLY NEWLINE_STYLE UNIX)
file(READ ${STAGE}/${drawer}/${BRINDMARK_RELEASE_DOCUMENT} document)
file(APPEND ${README} "\n${document}")
