# cmake -DSOURCE_DIR=<tree> -P CheckLayering.cmake
#
# Fails when a source of one library folder includes a header of a folder
# above it in the order below, or of tools/, tests/ or bench/. Includes
# written as "folder/file.h" are checked; system headers (<...>) are not.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not given")
endif()

set(order platform core data state net display sound session script client)
set(outside tools tests bench)

set(faults "")
set(rank 0)
foreach(folder IN LISTS order)
  list(SUBLIST order 0 ${rank} below)
  list(APPEND below ${folder})
  list(JOIN below ", " below_text)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
       "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.c" "${SOURCE_DIR}/${folder}/*.pkg")
  foreach(src IN LISTS sources)
    file(STRINGS "${src}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" target "${line}")
      list(FIND below "${target}" at_or_below)
      list(FIND order "${target}" in_order)
      list(FIND outside "${target}" is_outside)
      if(at_or_below EQUAL -1 AND (NOT in_order EQUAL -1 OR NOT is_outside EQUAL -1))
        file(RELATIVE_PATH where "${SOURCE_DIR}" "${src}")
        string(STRIP "${line}" line)
        list(APPEND faults "${where}: ${line} (${folder} may include only ${below_text})")
      endif()
    endforeach()
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

if(faults)
  list(LENGTH faults n)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${n} include(s) point up the layers:\n  ${text}")
endif()
message(STATUS "every include of the library folders points down the layers")
