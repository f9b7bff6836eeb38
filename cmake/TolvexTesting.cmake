# Test data kept in the source tree: the real tables under paradox/ (see its SOURCES.md).
set(TOLVEX_TEST_DATA "${CMAKE_SOURCE_DIR}/tests/data")

# tolvex_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One QtTest executable per unit under test, run offscreen by CTest.
function(tolvex_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS} tolvex_warnings)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TOLVEX_FIXTURES="${TOLVEX_TEST_DATA}"
    TOLVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TOLVEX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
