# cmake -DTESTS_DIR=<tests folder> -P CheckTestFolders.cmake
#
# Fails when a test folder reaches into another one: a CMakeLists.txt that
# names a path with "../", or a test source that includes one. Shared
# fixtures belong in tests/support and are included by their full path.
if(NOT TESTS_DIR)
  message(FATAL_ERROR "TESTS_DIR not given")
endif()

set(faults "")
file(GLOB_RECURSE lists "${TESTS_DIR}/CMakeLists.txt")
foreach(f IN LISTS lists)
  file(STRINGS "${f}" lines REGEX "\\.\\./")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#")
      file(RELATIVE_PATH where "${TESTS_DIR}" "${f}")
      string(STRIP "${line}" line)
      list(APPEND faults "${where}: ${line}")
    endif()
  endforeach()
endforeach()
file(GLOB_RECURSE sources "${TESTS_DIR}/*.h" "${TESTS_DIR}/*.cpp")
foreach(f IN LISTS sources)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH where "${TESTS_DIR}" "${f}")
    string(STRIP "${line}" line)
    list(APPEND faults "${where}: ${line}")
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${n} place(s) reach into another test folder:\n  ${text}")
endif()
message(STATUS "every test folder keeps to itself and tests/support")
