# The failures of a test run as a CMake script (cmake -P): each check that fails adds its line to
# `failed`, by fail(WORDS...) or list(APPEND), and the script ends with report_failures(HEADING),
# which removes the script's WORK_DIR and, if anything failed, ends with every line under HEADING.
set(failed "")
function(fail)
  string(JOIN " " line ${ARGN})
  set(failed ${failed} "${line}" PARENT_SCOPE)
endfunction()
function(report_failures heading)
  file(REMOVE_RECURSE ${WORK_DIR})
  if(failed)
    list(JOIN failed "\n  " lines)
    message(FATAL_ERROR "${heading}:\n  ${lines}")
  endif()
endfunction()
