# Colours and the style model.
set(_style_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(tintel PRIVATE ${_style_dir}/colour.cpp ${_style_dir}/style.cpp)
add_tintel_test(style_test
  SOURCES ${_style_dir}/colour_test.cpp ${_style_dir}/style_test.cpp
  LIBS tintel)
