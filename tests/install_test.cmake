# Installs the build into a fresh prefix and checks what a user finds there: the editor in bin/,
# and the README with every file it links to under share/doc/brindmark-setup/.
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPREFIX=... -DBINDIR=... -DDOCDIR=... -P install_test.cmake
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

set(docs ${PREFIX}/${DOCDIR})
file(READ ${SOURCE_DIR}/README.md readme)
string(REGEX MATCHALL "docs/[^)` ]+" paths "${readme}")
foreach(path IN LISTS paths ITEMS README.md docs/host.md)
  if(NOT EXISTS ${docs}/${path})
    message(FATAL_ERROR "the README names ${path}, not installed in ${docs}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
