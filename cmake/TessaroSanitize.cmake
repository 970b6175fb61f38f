# Sanitizer configuration: every test also runs in this build.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  message(FATAL_ERROR "TESSARO_SANITIZE needs gcc or clang")
endif()
set(_tessaro_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${_tessaro_san})
add_link_options(${_tessaro_san})
