# Checks what each layer library's objects really included, by any path:
# the compiler's dependency records (ninja -t deps) of every object under a
# rule's object folder must name no header under the rule's forbidden
# folders. The include guards stop a forbidden header reached through the
# include path; this also catches one reached by a relative or absolute path
# ("../engine/Scheduler.h"), which no search path can intercept.
#   BUILD_DIR  the build tree (Ninja)
#   RULES      file of lines "object-folder|forbidden-folder;forbidden-folder..."
#   EXPECT     "clean" (no object may break its rule) or "caught" (at least
#              one must: the probe that shows the check works)
#   TARGETS    targets to build first (comma separated), optional
if(TARGETS)
  string(REPLACE "," ";" targets "${TARGETS}")
  foreach(t ${targets})
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${t}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${t} did not build:\n${out}${err}")
    endif()
  endforeach()
endif()

find_program(NINJA NAMES ninja ninja-build REQUIRED)
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t deps RESULT_VARIABLE rc OUTPUT_VARIABLE deps ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ninja -t deps failed: ${err}")
endif()

file(STRINGS ${RULES} rules)
set(objects 0)
set(broken 0)
# Records are separated by a blank line: "object: #deps N, ..." and then
# one indented header a line.
string(REPLACE ";" "\\;" deps "${deps}")
string(REPLACE "\n\n" ";" records "${deps}")
foreach(record IN LISTS records)
  if(NOT record MATCHES "^\n*([^ \n][^\n]*): #deps")
    continue()
  endif()
  set(object "${CMAKE_MATCH_1}")
  foreach(rule IN LISTS rules)
    string(FIND "${rule}" "|" bar)
    string(SUBSTRING "${rule}" 0 ${bar} folder)
    string(FIND "${object}" "${folder}" at)
    if(NOT at EQUAL 0)
      continue()
    endif()
    math(EXPR objects "${objects} + 1")
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${rule}" ${from} -1 forbidden)
    # One pattern for the rule's folders: "\n    /usr/include/SDL2/..." etc.
    string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" forbidden "${forbidden}")
    string(REPLACE "," "|" forbidden "${forbidden}")
    string(REGEX MATCHALL "\n +(${forbidden})[^\n]*" hits "${record}")
    foreach(hit IN LISTS hits)
      string(STRIP "${hit}" header)
      message("${object}: includes ${header}, outside its layer")
      math(EXPR broken "${broken} + 1")
    endforeach()
    break()
  endforeach()
endforeach()

if(objects EQUAL 0)
  message(FATAL_ERROR "no object of a guarded layer in the dependency records: is ${BUILD_DIR} built?")
endif()
if(EXPECT STREQUAL "caught")
  if(broken EQUAL 0)
    message(FATAL_ERROR "the probe reached a forbidden header by its path and nothing noticed")
  endif()
  message("the probe's forbidden include was caught, as it should be")
elseif(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) outside their layer in ${objects} objects")
else()
  message("${objects} objects of the guarded layers include only what their layer may")
endif()
