# cmake -P script: reads `objdump -p` of the three DLLs and checks their
# export and import tables.

function(pe_tables dll out)
  execute_process(COMMAND ${OBJDUMP} -p ${dll} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump -p ${dll} failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The names in the export name table, sorted.
function(exported_names text out)
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]*\n)*" table "${text}")
  string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" entries "${table}")
  set(names "")
  foreach(entry ${entries})
    string(REGEX REPLACE "^\t\\[ *[0-9]+\\] " "" name "${entry}")
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The ordinals in the export address table.
function(exported_ordinals text out)
  string(REGEX MATCHALL "\\+base\\[ *[0-9]+\\]" entries "${text}")
  set(ordinals "")
  foreach(entry ${entries})
    string(REGEX REPLACE "[^0-9]" "" ordinal "${entry}")
    list(APPEND ordinals ${ordinal})
  endforeach()
  set(${out} "${ordinals}" PARENT_SCOPE)
endfunction()

# The import lines objdump lists under "DLL Name: <dll>".
function(imports_from text dll out)
  string(REGEX MATCH "DLL Name: ${dll}\n[^\n]*\n(\t[0-9a-f]+\t[^\n]*\n)*" block "${text}")
  if(block STREQUAL "")
    message(FATAL_ERROR "nothing imported from ${dll}")
  endif()
  string(REGEX MATCHALL "\n\t[0-9a-f]+\t[^\n]*" lines "${block}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}:\n  expected: ${expected}\n  actual:   ${actual}")
  endif()
endfunction()

pe_tables(${TESSARO} tessaro)
exported_names("${tessaro}" names)
# EXPORTS: the functions Tessaro.h declares, comma-separated.
string(REPLACE "," ";" declared "${EXPORTS}")
list(SORT declared)
expect("Tessaro100.dll exports by name" "${names}" "${declared}")
exported_ordinals("${tessaro}" ordinals)
list(LENGTH ordinals count)
list(LENGTH declared expected_count)
expect("Tessaro100.dll exports in all" "${count}" "${expected_count}")

pe_tables(${GUARD} guard)
exported_ordinals("${guard}" ordinals)
expect("SceneGuard100.dll export ordinals" "${ordinals}" "2;3;4")
exported_names("${guard}" names)
expect("SceneGuard100.dll exports by name (the test hook only)" "${names}" "SceneGuard_Depth")

# Ordinal imports show an ordinal and no name: "<vma>\t <ordinal>  <none>".
imports_from("${tessaro}" SceneGuard100.dll lines)
set(imported "")
foreach(line ${lines})
  if(NOT line MATCHES "\t +0*([0-9]+) +<none>$")
    message(SEND_ERROR "Tessaro100.dll imports from the guard by name: ${line}")
  endif()
  list(APPEND imported ${CMAKE_MATCH_1})
endforeach()
list(SORT imported)
expect("Tessaro100.dll imports from SceneGuard100.dll by ordinal" "${imported}" "2;3")

# QD3D.dll has the name its import library points at.
pe_tables(${QD3D} qd3d)
if(NOT qd3d MATCHES "Name[ \t]+[0-9a-f]+ QD3D\\.dll")
  message(SEND_ERROR "QD3D.dll's export table does not name QD3D.dll")
endif()
if(NOT tessaro MATCHES "DLL Name: QD3D\\.dll")
  message(SEND_ERROR "Tessaro100.dll does not import QD3D.dll by that name")
endif()

# Each DLL carries its version resource: the UTF-16 keys and values of its
# StringFileInfo block.
function(utf16_hex text out)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\100" wide "${hex}")
  set(${out} "${wide}" PARENT_SCOPE)
endfunction()

foreach(dll ${TESSARO} ${GUARD} ${QD3D})
  file(READ ${dll} content HEX)
  get_filename_component(name ${dll} NAME)
  foreach(expected ProductName Tessaro FileVersion ${VERSION} OriginalFilename ${name})
    utf16_hex("${expected}" wide)
    string(FIND "${content}" "${wide}0000" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name}: no '${expected}' in its version resource")
    endif()
  endforeach()
endforeach()
