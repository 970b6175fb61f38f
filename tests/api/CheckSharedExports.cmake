# cmake -P script: the functions a shared library defines in its dynamic
# symbol table (`nm -D --defined-only`) are exactly EXPORTS (comma-separated).
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm -D ${LIBRARY} failed: ${err}")
endif()
# Lines are "<address> <type> <name>"; the version node the script names is
# an absolute symbol (type A), not code.
string(REGEX MATCHALL "[0-9a-f]+ [^A\n] [^\n]+" entries "${text}")
set(names "")
foreach(entry ${entries})
  string(REGEX REPLACE "^[0-9a-f]+ . ([^@]+).*$" "\\1" name "${entry}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
string(REPLACE "," ";" declared "${EXPORTS}")
list(SORT declared)
if(NOT "${names}" STREQUAL "${declared}")
  message(FATAL_ERROR "${LIBRARY} exports:\n  expected: ${declared}\n  actual:   ${names}")
endif()
