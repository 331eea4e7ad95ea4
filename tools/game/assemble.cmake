# Builds the game folder; run by the "game" target with cmake -P (the
# variables are set by tools/game/CMakeLists.txt).
foreach(v GAME_DIR FIXTURE_DIR DEMO_DIR CLIENT_CFG SERVER_PROGRAM PATCH_PROGRAM PICGEN)
  if(NOT ${v})
    message(FATAL_ERROR "assemble.cmake: ${v} is not set")
  endif()
endforeach()

foreach(d "" dat cmaps pics sound clientscripts server server/dat)
  file(MAKE_DIRECTORY "${GAME_DIR}/${d}")
endforeach()

# Data files: the fixture's, each followed by the demo's additions of the
# same name; demo files without a fixture file come as they are. The
# server's copy starts equal to the client's: change a file under
# server/dat and the server sends it at the next login.
file(GLOB fixture_files RELATIVE "${FIXTURE_DIR}/dat" "${FIXTURE_DIR}/dat/*")
file(GLOB demo_files RELATIVE "${DEMO_DIR}/dat" "${DEMO_DIR}/dat/*")
set(names ${fixture_files} ${demo_files})
list(REMOVE_DUPLICATES names)
foreach(name IN LISTS names)
  set(text "")
  if(EXISTS "${FIXTURE_DIR}/dat/${name}")
    file(READ "${FIXTURE_DIR}/dat/${name}" text)
  endif()
  if(EXISTS "${DEMO_DIR}/dat/${name}")
    file(READ "${DEMO_DIR}/dat/${name}" extra)
    if(text AND NOT text MATCHES "\n$")
      string(APPEND text "\n")
    endif()
    string(APPEND text "${extra}")
  endif()
  foreach(target dat server/dat)
    set(path "${GAME_DIR}/${target}/${name}")
    set(old "")
    if(EXISTS "${path}")
      file(READ "${path}" old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE "${path}" "${text}")
    endif()
  endforeach()
endforeach()

# The fixture's levels. The demo level itself is made by the local server
# and travels to the client at its first login.
file(GLOB levels "${FIXTURE_DIR}/cmaps/*.map")
foreach(level IN LISTS levels)
  get_filename_component(name "${level}" NAME)
  file(COPY_FILE "${level}" "${GAME_DIR}/cmaps/${name}" ONLY_IF_DIFFERENT)
endforeach()

file(COPY_FILE "${SERVER_PROGRAM}" "${GAME_DIR}/tesksv" ONLY_IF_DIFFERENT)
file(COPY_FILE "${PATCH_PROGRAM}" "${GAME_DIR}/patch" ONLY_IF_DIFFERENT)
if(CLIENT_PROGRAM)
  file(COPY_FILE "${CLIENT_PROGRAM}" "${GAME_DIR}/tesk" ONLY_IF_DIFFERENT)
else()
  message(STATUS "The client program is not built yet: the game folder has no tesk")
endif()

# Two sheets of 16 rows of 32-pixel cells: sprite cells 0 to 511, in the
# game look: pictures of what the game's tile definitions say each cell is.
execute_process(COMMAND "${PICGEN}" --game "${GAME_DIR}/dat" "${GAME_DIR}/pics" 32 2 2 16
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "picgen could not draw the pictures (${rc})")
endif()

# The settings are the player's once written: the client keeps them.
if(NOT EXISTS "${GAME_DIR}/client.cfg")
  file(COPY_FILE "${CLIENT_CFG}" "${GAME_DIR}/client.cfg")
endif()
