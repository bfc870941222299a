# Rooms: one folder is one library with one job, and a file may include
# only headers of its own room and of the rooms its target links. The tree's
# root is nobody's include folder: a room's headers are reachable as
# "room/header.h" only through a folder of the build tree that holds one
# link, named after the room, to the room's source folder. qiro_room() gives
# that folder to a target and, for a library, to every target that links it;
# so a header of a room that is not linked is not found and the build fails.
function(qiro_room target)
  file(RELATIVE_PATH room "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(reach "${PROJECT_BINARY_DIR}/rooms/${room}")
  set(link "${reach}/${room}")
  set(linked_to "")
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" linked_to)
  endif()
  # Made anew when missing or left by a tree elsewhere.
  if(NOT linked_to STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(REMOVE "${link}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${link}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${reach}")
  elseif(type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
    target_include_directories(${target} PUBLIC "${reach}")
  else()
    # A program or loadable module: nothing links it.
    target_include_directories(${target} PRIVATE "${reach}")
  endif()
endfunction()

# qiro_module_library(NAME STATIC|OBJECT SOURCE...): a room's library that
# goes into the module. Built without exceptions (module/CMakeLists.txt says
# why), and marked so, which the module's target checks.
function(qiro_module_library name kind)
  add_library(${name} ${kind} ${ARGN})
  qiro_room(${name})
  target_compile_options(${name} PRIVATE -fno-exceptions)
  set_target_properties(${name} PROPERTIES QIRO_NO_EXCEPTIONS ON)
endfunction()

# qiro_check_no_exceptions(TARGET): stops the configure step when a library
# TARGET links, directly or through others, was not made by
# qiro_module_library (header-only ones compile in TARGET's own flags).
function(qiro_check_no_exceptions target)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  while(pending)
    list(POP_FRONT pending lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(NOT TARGET ${lib} OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(marked ${lib} QIRO_NO_EXCEPTIONS)
      if(NOT marked)
        message(FATAL_ERROR "${target} links ${lib}, which is built with exceptions")
      endif()
      get_target_property(more ${lib} LINK_LIBRARIES)
    endif()
    if(more)
      list(APPEND pending ${more})
    endif()
  endwhile()
endfunction()
