# Installs the build into a fresh prefix and checks what a user finds there: the editor in bin/,
# which on a fresh account makes the settings folders it saves into, and the README with every
# file it links to under share/doc/brindmark-setup/.
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DBINDIR=... -DDOCDIR=... [-DEMULATOR=...]
#       -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(program ${PREFIX}/${BINDIR}/brindmark-setup)
if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
  message(FATAL_ERROR "no ${program}")
endif()
execute_process(COMMAND test -x ${program} RESULT_VARIABLE notExecutable)
if(notExecutable)
  message(FATAL_ERROR "${program} is not executable")
endif()

# A fresh account has no host root: the first start makes it with both settings folders.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
set(root ${PREFIX}/home/amiga-host)
execute_process(COMMAND ${CMAKE_COMMAND} -E env AMIGA_HOST_ROOT=${root} AMIGA_HOST_SCREEN=none
                        ${emulator} ${program} ERROR_VARIABLE said OUTPUT_QUIET)
foreach(volume ENV ENVARC)
  if(NOT IS_DIRECTORY ${root}/${volume}/Brindmark)
    message(FATAL_ERROR "the installed editor made no ${volume}:Brindmark/ on a fresh root: ${said}")
  endif()
endforeach()

set(docs ${PREFIX}/${DOCDIR})
file(READ ${SOURCE_DIR}/README.md readme)
string(REGEX MATCHALL "docs/[^)` ]+" paths "${readme}")
foreach(path IN LISTS paths ITEMS README.md docs/host.md)
  if(NOT EXISTS ${docs}/${path})
    message(FATAL_ERROR "the README names ${path}, not installed in ${docs}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
