# Assembles a game folder into a fresh temporary folder twice and checks
# what the player's client and the local server find there.
# Run by CTest with -DASSEMBLE=... -DFIXTURE_DIR=... -DDEMO_DIR=...
# -DCLIENT_CFG=... -DPICGEN=... -DWORK=...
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
    -DPATCH_PROGRAM=${WORK}/programs/patch -DPICGEN=${PICGEN})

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
file(APPEND "${G}/client.cfg" "music=1\n")
execute_process(COMMAND ${CMAKE_COMMAND} ${args} -DCLIENT_PROGRAM=${WORK}/programs/tesk
                -P ${ASSEMBLE} RESULT_VARIABLE rc OUTPUT_QUIET)
check("the second assembly failed (${rc})" rc EQUAL 0)
file(STRINGS "${G}/client.cfg" settings)
list(FIND settings "music=1" kept)
check("client.cfg was overwritten" NOT kept EQUAL -1)
check("the client program was not taken" EXISTS ${G}/tesk)
file(REMOVE_RECURSE "${WORK}")
