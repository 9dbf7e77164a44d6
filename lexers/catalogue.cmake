add_library(tintel_lexers_testing STATIC testing/lexertest.cpp)
target_link_libraries(tintel_lexers_testing PUBLIC tintel_lexers GTest::gtest)

add_tintel_test(catalogue_test
  SOURCES catalogue_test.cpp
  LIBS tintel_lexers_testing tintel_lexers_ruletexts)
target_compile_definitions(catalogue_test PRIVATE TINTEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_tintel_test(hostile_test SOURCES hostile_test.cpp LIBS tintel_lexers_testing)
add_tintel_test(bounds_test SOURCES bounds_test.cpp LIBS tintel_lexers_testing)
target_compile_definitions(bounds_test PRIVATE TINTEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
