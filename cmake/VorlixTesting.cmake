# Test helpers shared by every folder under tests/.
set(VX_TEST_BIN ${CMAKE_BINARY_DIR}/tests-bin)

# vx_add_gtest(NAME SOURCES ... LIBS ...): a GoogleTest executable registered with ctest.
function(vx_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VX_TEST_BIN}
    BUILD_RPATH "${VX_PROGRAM_DIR};${CMAKE_BINARY_DIR}/lib")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VX_PROGRAM_DIR=${VX_PROGRAM_DIR}")
endfunction()

# vx_add_qtest(NAME SOURCES ... LIBS ...): a Qt Test executable run offscreen.
function(vx_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VX_TEST_BIN}
    BUILD_RPATH "${VX_PROGRAM_DIR};${CMAKE_BINARY_DIR}/lib")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VX_PROGRAM_DIR=${VX_PROGRAM_DIR}")
endfunction()
