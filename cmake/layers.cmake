# Every layer gets an include directory of its own in the build tree that holds
# only a link to its sources. A library sees its own headers and those of the
# libraries it links (PUBLIC includes propagate), so including a header from a
# layer above fails to compile, not just to link.

set(HF_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# hf_layer(<target> <dir> [DEPS <targets>...] [LIBS <external>...])
# <dir> is relative to the source root, e.g. "screens/base"; headers are
# included as "screens/base/foo.h".
function(hf_layer target dir)
  cmake_parse_arguments(L "" "" "DEPS;LIBS" ${ARGN})
  string(REPLACE "/" "_" stage "${dir}")
  set(inc "${CMAKE_BINARY_DIR}/include/${stage}")
  get_filename_component(parent "${inc}/${dir}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${inc}/${dir}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${dir}" "${inc}/${dir}" SYMBOLIC)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC "${inc}")
    target_compile_options(${target} PRIVATE ${HF_WARNINGS})
    target_link_libraries(${target} PUBLIC ${L_DEPS} ${L_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${inc}")
    target_link_libraries(${target} INTERFACE ${L_DEPS} ${L_LIBS})
  endif()
endfunction()

# hf_test(<name> LABEL <label> SOURCES <files>... DEPS <targets>...)
function(hf_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${HF_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    HF_SOURCE_RESOURCES="${HF_SOURCE_RESOURCES}"
    HF_GENERATED_RESOURCES="${HF_GENERATED_RESOURCES}"
    HF_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name} PROPERTIES LABELS "${T_LABEL}" DISCOVERY_TIMEOUT 60)
endfunction()
