# Builds the game folder; run by the "game" target with cmake -P (the
# variables are set by tools/game/CMakeLists.txt).
foreach(v GAME_DIR FIXTURE_DIR DEMO_DIR CLIENT_CFG SERVER_PROGRAM PATCH_PROGRAM PICGEN SOUNDGEN
    WORK_DIR)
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

# ---- sounds ----
# Every sample the client loads for the game's data, and the music: MIDI
# files always, MP3 files encoded by lame when it is installed (the client
# prefers them). The patch index lets Allegro's software MIDI player use
# the installed instrument patches.
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${SOUNDGEN}" --game "${GAME_DIR}" "${GAME_DIR}/sound" "${WORK_DIR}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "soundgen could not make the sounds (${rc})")
endif()
file(GLOB tracks RELATIVE "${WORK_DIR}" "${WORK_DIR}/*.wav")
foreach(wav IN LISTS tracks)
  string(REGEX REPLACE "[.]wav$" ".mp3" mp3 "${wav}")
  if(NOT LAME)
    file(REMOVE "${GAME_DIR}/sound/${mp3}")
  elseif(NOT EXISTS "${GAME_DIR}/sound/${mp3}" OR
         "${WORK_DIR}/${wav}" IS_NEWER_THAN "${GAME_DIR}/sound/${mp3}")
    execute_process(COMMAND "${LAME}" --quiet -b 64 "${WORK_DIR}/${wav}" "${GAME_DIR}/sound/${mp3}"
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "lame could not encode ${wav} (${rc})")
    endif()
  endif()
endforeach()
if(NOT LAME)
  message(STATUS "lame is not installed: the game's music is MIDI only")
endif()
if(MIDI_PATCH_CONFIG AND EXISTS "${MIDI_PATCH_CONFIG}")
  execute_process(COMMAND "${SOUNDGEN}" --patches "${MIDI_PATCH_CONFIG}" "${GAME_DIR}/sound/patches.cfg"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "soundgen could not index the MIDI patches (${rc})")
  endif()
else()
  file(REMOVE "${GAME_DIR}/sound/patches.cfg")
  message(STATUS "No MIDI instrument patches (${MIDI_PATCH_CONFIG}): MIDI music stays silent")
endif()

# The settings are the player's once written: the client keeps them.
if(NOT EXISTS "${GAME_DIR}/client.cfg")
  file(COPY_FILE "${CLIENT_CFG}" "${GAME_DIR}/client.cfg")
endif()

# The example client scripts; a player's own scripts beside them stay.
file(GLOB scripts "${DEMO_DIR}/clientscripts/*")
foreach(script IN LISTS scripts)
  get_filename_component(name "${script}" NAME)
  file(COPY_FILE "${script}" "${GAME_DIR}/clientscripts/${name}" ONLY_IF_DIFFERENT)
endforeach()
