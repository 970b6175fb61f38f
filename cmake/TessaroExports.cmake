# The exports of Tessaro100 are the functions that Tessaro.h declares with
# TESSARO_API ... TESSARO_CALL: from those declarations configuring writes the
# Windows .def files (the 32-bit one with the __stdcall names) and the ELF
# version script, so that an export is added by declaring it.

# The bytes a 32-bit __stdcall function pops for one parameter, from its
# declaration: pointers, handles (TQ3...Object) and 32-bit scalars take 4,
# 64-bit scalars 8. A struct passed by value has no size known here.
function(_tessaro_stdcall_bytes parameter out)
  set(scalar4 "TQ3Int32|TQ3Uns32|TQ3Boolean|TQ3Float32|TQ3ObjectType|int|unsigned|unsigned int|long|unsigned long|float")
  set(scalar8 "TQ3Int64|TQ3Uns64|TQ3Float64|double|long long|unsigned long long")
  if(parameter MATCHES "\\*")
    set(${out} 4 PARENT_SCOPE)
  elseif(parameter MATCHES "^(const )?(TQ3[A-Za-z0-9]*Object|${scalar4})( [A-Za-z_][A-Za-z_0-9]*)?$")
    set(${out} 4 PARENT_SCOPE)
  elseif(parameter MATCHES "^(const )?(${scalar8})( [A-Za-z_][A-Za-z_0-9]*)?$")
    set(${out} 8 PARENT_SCOPE)
  else()
    message(FATAL_ERROR "tessaro: no 32-bit argument size for the export parameter '${parameter}'")
  endif()
endfunction()

# Writes content to path only when it differs, so that an unchanged list
# relinks nothing.
function(_tessaro_write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()

# tessaro_exports(HEADER file DIR dir NAMES var)
# Reads the declarations of HEADER and writes DIR/Tessaro100.def,
# DIR/Tessaro100.x86.def and DIR/Tessaro100.map; NAMES receives the export
# names in the header's order.
function(tessaro_exports)
  cmake_parse_arguments(ARG "" "HEADER;DIR;NAMES" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_HEADER})
  file(READ ${ARG_HEADER} text)
  # Up to the closing parenthesis, with no '#' or ';' inside: the macros' own
  # #define lines are not declarations.
  string(REGEX MATCHALL "TESSARO_API[^;#]*TESSARO_CALL[^;#]*\\)" declarations "${text}")
  set(names "")
  set(def "LIBRARY Tessaro100\nEXPORTS\n")
  string(CONCAT def_x86 "; 32-bit: the __stdcall names; linked with --kill-at, the DLL exports them\n"
              "; undecorated and the import library maps the decorated names onto them.\n"
              "LIBRARY Tessaro100\nEXPORTS\n")
  string(CONCAT map "/* Exports of libTessaro100: the functions of Tessaro.h, and nothing that\n"
          "   the standard library's templates would otherwise add. */\n{\n  global:\n")
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "[ \t\r\n]+" " " declaration "${declaration}")
    if(NOT declaration MATCHES "TESSARO_CALL ([A-Za-z_][A-Za-z_0-9]*) ?\\(([^)]*)\\)")
      message(FATAL_ERROR "tessaro: cannot read the export declaration '${declaration}'")
    endif()
    set(name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" parameters)
    set(bytes 0)
    if(NOT parameters STREQUAL "void" AND NOT parameters STREQUAL "")
      string(REPLACE "," ";" parameters "${parameters}")
      foreach(parameter IN LISTS parameters)
        string(STRIP "${parameter}" parameter)
        _tessaro_stdcall_bytes("${parameter}" size)
        math(EXPR bytes "${bytes} + ${size}")
      endforeach()
    endif()
    list(APPEND names ${name})
    string(APPEND def "    ${name}\n")
    string(APPEND def_x86 "    ${name}@${bytes}\n")
    string(APPEND map "    ${name};\n")
  endforeach()
  if(names STREQUAL "")
    message(FATAL_ERROR "tessaro: ${ARG_HEADER} declares no export")
  endif()
  string(APPEND map "  local:\n    *;\n};\n")
  _tessaro_write_if_changed(${ARG_DIR}/Tessaro100.def "${def}")
  _tessaro_write_if_changed(${ARG_DIR}/Tessaro100.x86.def "${def_x86}")
  _tessaro_write_if_changed(${ARG_DIR}/Tessaro100.map "${map}")
  set(${ARG_NAMES} "${names}" PARENT_SCOPE)
endfunction()
