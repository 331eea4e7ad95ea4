# Runs tolua++ quietly: its notes on global variables are kept out of the
# build output, which must stay free of warnings; on a failure they are shown.
execute_process(
  COMMAND "${TOLUA}" -n "${NAME}" -H "${BIND_H}" -o "${BIND_CPP}" "${PKG}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  file(REMOVE "${BIND_CPP}" "${BIND_H}")
  message(FATAL_ERROR "tolua++ failed on ${PKG}:\n${out}")
endif()
