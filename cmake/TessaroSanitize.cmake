# Sanitizer configurations: every test also runs in the AddressSanitizer
# build (TESSARO_SANITIZE); the read tests run in the ThreadSanitizer one
# (TESSARO_TSAN), which cannot be combined with it.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  message(FATAL_ERROR "TESSARO_SANITIZE and TESSARO_TSAN need gcc or clang")
endif()
if(TESSARO_SANITIZE AND TESSARO_TSAN)
  message(FATAL_ERROR "TESSARO_SANITIZE and TESSARO_TSAN are separate builds")
endif()
if(TESSARO_TSAN)
  set(_tessaro_san -fsanitize=thread -fno-omit-frame-pointer)
else()
  set(_tessaro_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
endif()
add_compile_options(${_tessaro_san})
add_link_options(${_tessaro_san})
