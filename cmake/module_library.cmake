# qiro_module_library(NAME STATIC|OBJECT SOURCE...): a library that goes into
# the module. Built without exceptions (module/CMakeLists.txt says why), with
# the tree's root as its include folder, as every library here includes
# "folder/file.h".
function(qiro_module_library name kind)
  add_library(${name} ${kind} ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fno-exceptions)
endfunction()
