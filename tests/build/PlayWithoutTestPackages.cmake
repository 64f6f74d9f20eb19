# ./run installs only what building and playing need: the package list of a play bootstrap holds
# none of the test tools, the test bootstrap holds them all, and the project configures with
# GoogleTest and Google Benchmark missing (the tests and benchmarks left out, the game kept).
#
#   cmake -DROOT=<source folder> -DWORK=<scratch folder> -P PlayWithoutTestPackages.cmake
cmake_minimum_required(VERSION 3.25)
set(TEST_ONLY libgtest-dev libgmock-dev libbenchmark-dev valgrind clang libclang-rt-14-dev
              mono-devel)

execute_process(COMMAND ${ROOT}/scripts/bootstrap --list OUTPUT_VARIABLE play RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/bootstrap --list failed (${rc})")
endif()
execute_process(COMMAND ${ROOT}/scripts/bootstrap --list --tests OUTPUT_VARIABLE all
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/bootstrap --list --tests failed (${rc})")
endif()
string(REPLACE "\n" ";" play "${play}")
string(REPLACE "\n" ";" all "${all}")
foreach(package IN LISTS TEST_ONLY)
  if(package IN_LIST play)
    message(FATAL_ERROR "./run would install ${package}, which only the tests use")
  endif()
  if(NOT package IN_LIST all)
    message(FATAL_ERROR "./test would not install ${package}")
  endif()
endforeach()
foreach(package IN LISTS play)
  if(NOT package IN_LIST all)
    message(FATAL_ERROR "./test would not install ${package}, which the game needs")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${ROOT} -B ${WORK} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE
          -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the project does not configure without the test packages:\n${err}")
endif()
if(NOT out MATCHES "the tests are not built")
  message(FATAL_ERROR "without GoogleTest the tests were not left out:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
