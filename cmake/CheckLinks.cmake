# cmake -DPROGRAMS=<program;...> -P CheckLinks.cmake
#
# Fails when one of the programs is linked against the graphics library,
# X11 or the MP3 decoder, as ldd reports its shared libraries.
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ldd "${program}" OUTPUT_VARIABLE libs RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd failed on ${program}")
  endif()
  string(REGEX MATCHALL "lib(alleg|X11|mpg123)[^ \t\n]*" found "${libs}")
  if(found)
    list(REMOVE_DUPLICATES found)
    list(JOIN found ", " found)
    message(SEND_ERROR "${program} links ${found}")
  endif()
endforeach()
