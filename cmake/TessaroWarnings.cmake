# tessaro_warnings(target): the project's warning set, for code we write.
# Generated scanners and parsers get their own, smaller set where they are built.
function(tessaro_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
      -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2)
    if(TESSARO_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  elseif(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${TESSARO_WERROR}>:/WX>)
  endif()
endfunction()
