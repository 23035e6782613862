# Build flags shared by every target of the project, and helpers that create
# a layer library, a test suite or a benchmark from the files of one folder.

add_library(halvex_build_flags INTERFACE)
target_compile_options(halvex_build_flags INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(halvex_build_flags INTERFACE
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(HALVEX_SANITIZE)
  target_compile_options(halvex_build_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(halvex_build_flags INTERFACE -fsanitize=address,undefined)
endif()
if(HALVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HALVEX_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Every layer is instrumented for the fuzzer's coverage; only the
  # harnesses link libFuzzer's main.
  target_compile_options(halvex_build_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(halvex_build_flags INTERFACE -fsanitize=address,undefined)
endif()

# halvex_add_layer(NAME [QT] [DEPS target...]): a static library halvex_NAME
# (alias halvex::NAME) of every source below the calling folder; QT layers
# run the meta-object compiler.
function(halvex_add_layer name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(halvex_${name} STATIC ${sources})
  add_library(halvex::${name} ALIAS halvex_${name})
  target_include_directories(halvex_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(halvex_${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(halvex_${name} PUBLIC ${ARG_DEPS} halvex_build_flags)
  if(ARG_QT)
    set_target_properties(halvex_${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# halvex_add_test_suite(NAME LIBS target... [GUI]): one test executable
# NAME_tests of every .cpp below the calling folder, registered with CTest.
# GUI suites get a main that starts a QApplication on the offscreen platform.
function(halvex_add_test_suite name)
  cmake_parse_arguments(ARG "GUI" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} GTest::gtest halvex_build_flags)
  if(ARG_GUI)
    target_sources(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gui_test_main.cpp)
    target_link_libraries(${name}_tests PRIVATE Qt6::Widgets)
    set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${name}_tests PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}_tests
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# halvex_add_benchmarks(LIBS target...): one executable per *_bench.cpp
# of the calling folder.
function(halvex_add_benchmarks)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    add_executable(${stem} ${source})
    target_link_libraries(${stem} PRIVATE ${ARG_LIBS} benchmark::benchmark_main halvex_build_flags)
  endforeach()
endfunction()
