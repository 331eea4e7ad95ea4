# Assembles a game folder into a fresh temporary folder twice and checks
# what the player's client and the local server find there.
# Run by CTest with -DASSEMBLE=... -DFIXTURE_DIR=... -DDEMO_DIR=...
# -DCLIENT_CFG=... -DPICGEN=... -DSOUNDGEN=... -DLAME=... -DWORK=...
# check(MESSAGE CONDITION...): fails the test with MESSAGE unless CONDITION.
macro(check message)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "game folder: ${message}")
  endif()
endmacro()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/programs")
foreach(p tesksv patch tesk)
  file(WRITE "${WORK}/programs/${p}" "#!/bin/sh\n")
endforeach()
set(G "${WORK}/game")
set(args -DGAME_DIR=${G} -DFIXTURE_DIR=${FIXTURE_DIR} -DDEMO_DIR=${DEMO_DIR}
    -DCLIENT_CFG=${CLIENT_CFG} -DSERVER_PROGRAM=${WORK}/programs/tesksv
    -DPATCH_PROGRAM=${WORK}/programs/patch -DPICGEN=${PICGEN}
    -DSOUNDGEN=${SOUNDGEN} -DLAME=${LAME} -DWORK_DIR=${WORK}/soundgen
    -DMIDI_PATCH_CONFIG=${WORK}/patches.cfg)
# A patch set of its own, so that the test does not depend on the machine's.
file(WRITE "${WORK}/patches.cfg" "dir /patches\n0 piano.pat\n")

execute_process(COMMAND ${CMAKE_COMMAND} ${args} -DCLIENT_PROGRAM= -P ${ASSEMBLE}
                RESULT_VARIABLE rc OUTPUT_QUIET)
check("the first assembly failed (${rc})" rc EQUAL 0)
check("a client without a client program" NOT EXISTS ${G}/tesk)
foreach(f tesksv patch client.cfg pics/btiles20.png pics/btiles21.png pics/special.png)
  check("${f} is missing" EXISTS ${G}/${f})
endforeach()
foreach(d sound clientscripts cmaps server/dat)
  check("${d}/ is missing" IS_DIRECTORY ${G}/${d})
endforeach()
# Sounds: the effect samples, a spell's and a mount's, the music as MIDI,
# and as MP3 when the encoder is installed; the patch index.
foreach(f step1.wav sword1.wav fountain.wav heal.wav horse.wav intro.mid 0.mid continent.mid)
  check("sound/${f} is missing" EXISTS ${G}/sound/${f})
endforeach()
foreach(f intro.mp3 0.mp3)
  if(LAME)
    check("sound/${f} is missing" EXISTS ${G}/sound/${f})
  else()
    check("sound/${f} without an encoder" NOT EXISTS ${G}/sound/${f})
  endif()
endforeach()
file(READ "${G}/sound/patches.cfg" index)
check("the patch index lacks the piano" index MATCHES "\n1 /patches/piano.pat\n")

# Every fixture file, then the demo's lines of the same name, in both copies.
file(GLOB demo RELATIVE "${DEMO_DIR}/dat" "${DEMO_DIR}/dat/*")
file(GLOB fixture RELATIVE "${FIXTURE_DIR}/dat" "${FIXTURE_DIR}/dat/*")
set(names ${fixture} ${demo})
list(REMOVE_DUPLICATES names)
foreach(name IN LISTS names)
  file(READ "${G}/dat/${name}" client)
  file(READ "${G}/server/dat/${name}" server)
  check("dat/${name} differs between the client and the server" client STREQUAL server)
  if(EXISTS "${FIXTURE_DIR}/dat/${name}")
    file(READ "${FIXTURE_DIR}/dat/${name}" base)
    string(LENGTH "${base}" n)
    string(SUBSTRING "${client}" 0 ${n} head)
    check("dat/${name} does not start with the fixture's" head STREQUAL base)
  endif()
  if(EXISTS "${DEMO_DIR}/dat/${name}")
    file(STRINGS "${DEMO_DIR}/dat/${name}" lines)
    file(STRINGS "${G}/dat/${name}" got)
    foreach(line IN LISTS lines)
      list(FIND got "${line}" at)
      check("dat/${name} lacks the demo line [${line}]" NOT at EQUAL -1)
    endforeach()
  endif()
endforeach()

# A second assembly keeps the player's settings and takes the client program.
file(APPEND "${G}/client.cfg" "volume=77\n")
execute_process(COMMAND ${CMAKE_COMMAND} ${args} -DCLIENT_PROGRAM=${WORK}/programs/tesk
                -P ${ASSEMBLE} RESULT_VARIABLE rc OUTPUT_QUIET)
check("the second assembly failed (${rc})" rc EQUAL 0)
file(STRINGS "${G}/client.cfg" settings)
list(FIND settings "volume=77" kept)
check("client.cfg was overwritten" NOT kept EQUAL -1)
check("the client program was not taken" EXISTS ${G}/tesk)
file(REMOVE_RECURSE "${WORK}")
