# turfstorm_folder(<target> [NETWORK] [DEPS lib...] [TEST_DEPS lib...] [ROOMS folder...]
#                  [TEST_PROGRAMS program...])
#
# Builds the folder's sources (every *.cpp that is not a *_test.cpp) into one
# library named <target>, and its *_test.cpp files into <target>_tests,
# registered with ctest (not in a runner-only build). ROOMS names subfolders
# whose files join the same target (a folder split into topic folders stays
# one library). Globbing keeps adding a file to a folder a one-step job.
# NETWORK marks socket code: its tests carry the ctest label "network" and join
# the target network_tests, which the ThreadSanitizer build (scripts/build
# tsan) builds and runs alone.
# TEST_PROGRAMS names the programs the tests start as children: each is built
# before the tests, and its path reaches them as TURFSTORM_<NAME>_BINARY
# (turfstorm-relay gives TURFSTORM_RELAY_BINARY).
function(turfstorm_folder name)
  cmake_parse_arguments(ARG "NETWORK" "" "DEPS;TEST_DEPS;ROOMS;TEST_PROGRAMS" ${ARGN})
  set(source_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(test_globs ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(room IN LISTS ARG_ROOMS)
    list(APPEND source_globs ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp)
    list(APPEND test_globs ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*_test.cpp)
  endforeach()
  file(GLOB all_sources CONFIGURE_DEPENDS ${source_globs})
  file(GLOB test_sources CONFIGURE_DEPENDS ${test_globs})
  set(lib_sources ${all_sources})
  if(test_sources)
    list(REMOVE_ITEM lib_sources ${test_sources})
  endif()

  if(lib_sources)
    add_library(${name} STATIC ${lib_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TURFSTORM_LIBRARIES ${name})

  if(test_sources AND NOT TURFSTORM_RUNNER_ONLY)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE
      TURFSTORM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TURFSTORM_BINARY_DIR="${PROJECT_BINARY_DIR}")
    foreach(program IN LISTS ARG_TEST_PROGRAMS)
      string(REGEX REPLACE "^turfstorm-" "" short ${program})
      string(TOUPPER ${short} short)
      string(REPLACE "-" "_" short ${short})
      add_dependencies(${name}_tests ${program})
      target_compile_definitions(${name}_tests PRIVATE TURFSTORM_${short}_BINARY="$<TARGET_FILE:${program}>")
    endforeach()
    set(properties ENVIRONMENT "TURFSTORM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(ARG_NETWORK)
      list(APPEND properties LABELS network)
      turfstorm_network_target(${name}_tests)
    endif()
    gtest_discover_tests(${name}_tests
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      PROPERTIES ${properties})
  endif()
endfunction()

# turfstorm_network_target(<target>...): built by network_tests (test programs
# labelled "network", and the server programs their tests start).
function(turfstorm_network_target)
  set_property(GLOBAL APPEND PROPERTY TURFSTORM_NETWORK_TARGETS ${ARGN})
endfunction()
