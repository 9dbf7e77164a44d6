# add_tintel_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest binary, registered with CTest as one test per binary so that
# a binary's fixtures run in one process (fast start, shared lexer compilation).
# Nothing without TINTEL_TESTS.
function(add_tintel_test name)
  if(NOT TINTEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TSAN_OPTIONS=halt_on_error=1")
endfunction()

# add_lexer_unit_test(unit a_test.cpp ...): the edge-case tables of one
# catalogue unit. Every unit's tables run against the whole registry (lexers
# embed and look up lexers of other units), so they are gathered into one
# binary, lexers_units_test (add_lexer_units_test): a binary per unit carried
# the catalogue 25 times over, several GB of the sanitizer build.
function(add_lexer_unit_test unit)
  if(NOT TINTEL_TESTS)
    return()
  endif()
  foreach(source ${ARGN})
    set_property(GLOBAL APPEND PROPERTY TINTEL_LEXER_UNIT_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
endfunction()

# The one binary of every unit's tables; called once all units are added.
function(add_lexer_units_test)
  if(NOT TINTEL_TESTS)
    return()
  endif()
  get_property(sources GLOBAL PROPERTY TINTEL_LEXER_UNIT_TESTS)
  add_tintel_test(lexers_units_test SOURCES ${sources} LIBS tintel_lexers_testing)
  # Token tables, like rule tables, gain nothing from the optimiser.
  target_compile_options(lexers_units_test PRIVATE -O0 -g1)
endfunction()
