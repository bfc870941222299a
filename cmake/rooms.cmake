# Rooms: one folder is one library with one job, and a file may include
# only headers of its own room and of the rooms its target links. A room is a
# folder with a CMakeLists.txt; a subfolder with one of its own is a room of
# its own (its headers are "room/sub/header.h"), any other subfolder belongs
# to the room above. The tree's root is nobody's include folder: a room's
# headers are reachable only through a folder of the build tree that holds,
# under the room's path, one link to each of its entries and none to its
# subrooms. qiro_room() gives that folder to a target and, for a library, to
# every target that links it; so a header of a room that is not linked is not
# found and the build fails.
function(qiro_room target)
  file(RELATIVE_PATH room "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  # Side by side, never one inside another, so no room reaches into another
  # through a longer path.
  string(REPLACE "/" "." reach_name "${room}")
  set(reach "${PROJECT_BINARY_DIR}/rooms/${reach_name}")
  get_property(made GLOBAL PROPERTY QIRO_ROOM_MADE_${reach_name})
  if(NOT made)
    set_property(GLOBAL PROPERTY QIRO_ROOM_MADE_${reach_name} ON)
    qiro_make_reach("${CMAKE_CURRENT_SOURCE_DIR}" "${reach}/${room}")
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

# Fills folder DEST with a link to each entry of SOURCE but its subrooms,
# dropping links left from entries gone. Checked again on every build, so a
# new header is reachable without configuring by hand.
function(qiro_make_reach source dest)
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
  set(wanted "")
  foreach(entry IN LISTS entries)
    if(NOT EXISTS "${source}/${entry}/CMakeLists.txt")
      list(APPEND wanted "${entry}")
    endif()
  endforeach()
  # A tree configured before rooms had subrooms holds one link to the folder.
  if(IS_SYMLINK "${dest}")
    file(REMOVE "${dest}")
  endif()
  file(MAKE_DIRECTORY "${dest}")
  file(GLOB present LIST_DIRECTORIES true RELATIVE "${dest}" "${dest}/*")
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST wanted)
      file(REMOVE "${dest}/${entry}")
    endif()
  endforeach()
  foreach(entry IN LISTS wanted)
    set(linked_to "")
    if(IS_SYMLINK "${dest}/${entry}")
      file(READ_SYMLINK "${dest}/${entry}" linked_to)
    endif()
    # Made anew when missing or left by a tree elsewhere.
    if(NOT linked_to STREQUAL "${source}/${entry}")
      file(REMOVE "${dest}/${entry}")
      file(CREATE_LINK "${source}/${entry}" "${dest}/${entry}" SYMBOLIC)
    endif()
  endforeach()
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
