# Instrumented builds of the native tree.
#   QIRO_SANITIZE=ON      AddressSanitizer + UndefinedBehaviorSanitizer for
#                         every native test (GCC); any finding stops the test
#                         that hit it.
#   QIRO_SANITIZE=thread  ThreadSanitizer (GCC), for the tests that run
#                         threads; any race stops the test that hit it.
#   QIRO_FUZZ=ON          the ASan and UBSan set plus libFuzzer coverage
#                         (Clang), for the harnesses in fuzz/.
set(QIRO_SANITIZE OFF CACHE STRING "Build the native tests with ASan and UBSan (ON) or ThreadSanitizer (thread)")
set_property(CACHE QIRO_SANITIZE PROPERTY STRINGS OFF ON thread)
option(QIRO_FUZZ "Build the libFuzzer harnesses in fuzz/" OFF)

# GCC leaves float-cast-overflow out of -fsanitize=undefined; Clang has it in.
set(QIRO_SANITIZERS address,undefined,float-cast-overflow)
set(QIRO_SANITIZE_FLAGS -fsanitize=${QIRO_SANITIZERS}
    -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)

if(QIRO_SANITIZE STREQUAL "thread")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "QIRO_SANITIZE=thread expects GCC")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(QIRO_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "QIRO_SANITIZE expects GCC (the fuzz build covers Clang)")
  endif()
  add_compile_options(${QIRO_SANITIZE_FLAGS})
  add_link_options(${QIRO_SANITIZE_FLAGS})
  # The lua5.1 interpreter is not instrumented: the ASan runtime has to be in
  # the process before it loads the instrumented module.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE QIRO_LUA_PRELOAD OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

if(QIRO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QIRO_FUZZ needs Clang (libFuzzer)")
  endif()
  # Project code gets coverage hooks; only the harnesses link the fuzzer main.
  add_compile_options(${QIRO_SANITIZE_FLAGS} -fsanitize=fuzzer-no-link)
  add_link_options(${QIRO_SANITIZE_FLAGS})
endif()
