# Shared build settings and the helpers every folder uses.

find_package(PkgConfig REQUIRED)
pkg_check_modules(ALLEGRO REQUIRED IMPORTED_TARGET allegro)
pkg_check_modules(LOADPNG REQUIRED IMPORTED_TARGET loadpng)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
find_package(Threads REQUIRED)

set(TESK_WARNINGS -Wall -Wextra)

set(TESK_SAN_FLAGS "")
if(TESK_SANITIZE)
  set(TESK_SAN_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
endif()
if(TESK_FUZZ)
  set(TESK_SAN_FLAGS -fsanitize=fuzzer-no-link,address,undefined
      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()
if(TESK_SAN_FLAGS)
  add_compile_options(${TESK_SAN_FLAGS})
  if(NOT TESK_FUZZ)
    add_link_options(${TESK_SAN_FLAGS})
  else()
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Folder of the fixture game files used by tests, fuzzers and benchmarks.
set(TESK_TEST_DATA_DIR "${PROJECT_SOURCE_DIR}/tests/data")

# tesk_library(NAME DEPS dep...): a static library from every .cpp of the
# current folder (subfolders excluded), named tesk_NAME.
function(tesk_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(srcs)
    add_library(tesk_${name} STATIC ${srcs})
    target_include_directories(tesk_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(tesk_${name} PRIVATE ${TESK_WARNINGS})
    set(kind PUBLIC)
  else()
    add_library(tesk_${name} INTERFACE)
    target_include_directories(tesk_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    set(kind INTERFACE)
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(tesk_${name} ${kind} tesk_${dep})
  endforeach()
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(tesk_${name} ${kind} ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# tesk_unit_test(NAME SOURCES... LIBS lib...): a GoogleTest program run by CTest.
function(tesk_unit_test name)
  cmake_parse_arguments(ARG "XVFB" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TESK_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    TESK_TEST_DATA_DIR="${TESK_TEST_DATA_DIR}"
    TESK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TESK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_XVFB)
    # Needs a real window: the whole program runs once under a virtual X server.
    add_test(NAME ${name}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/xvfb_run.sh 1280x1024x24 $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "TESK_TEST_DATA_DIR=${TESK_TEST_DATA_DIR}" TIMEOUT 300 LABELS xvfb)
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "TESK_TEST_DATA_DIR=${TESK_TEST_DATA_DIR}")
  endif()
endfunction()

# tesk_tolua_package(TARGET NAME PKG): generates the binding NAME_bind.cpp and
# NAME_bind.h from the tolua++ package file PKG at build time (the generated
# code carries a time stamp, so it is never kept in the sources) and adds it
# to TARGET with the tolua++ runtime.
find_program(TOLUA_PP NAMES tolua++5.1 REQUIRED)
find_library(TOLUA_LIB NAMES tolua++5.1 PATHS /usr/lib REQUIRED)
function(tesk_tolua_package target name pkg)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/tolua")
  set(bind_cpp "${out_dir}/${name}_bind.cpp")
  set(bind_h "${out_dir}/${name}_bind.h")
  add_custom_command(OUTPUT "${bind_cpp}" "${bind_h}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
    COMMAND ${CMAKE_COMMAND} -DTOLUA=${TOLUA_PP} -DNAME=${name} "-DBIND_H=${bind_h}"
            "-DBIND_CPP=${bind_cpp}" "-DPKG=${CMAKE_CURRENT_SOURCE_DIR}/${pkg}"
            -P "${PROJECT_SOURCE_DIR}/cmake/run_tolua.cmake"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${pkg}" "${PROJECT_SOURCE_DIR}/cmake/run_tolua.cmake"
    COMMENT "tolua++: ${pkg}")
  target_sources(${target} PRIVATE "${bind_cpp}" "${bind_h}")
  # The generator's code is not ours to keep free of warnings.
  set_source_files_properties("${bind_cpp}" PROPERTIES COMPILE_OPTIONS "-w")
  target_include_directories(${target} PRIVATE "${out_dir}")
  target_link_libraries(${target} PUBLIC ${TOLUA_LIB})
endfunction()
