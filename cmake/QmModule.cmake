# qm_module(<name> DEPS <libs...>): a shared library of every .cpp in the calling folder.
function(qm_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(qm_${name} SHARED ${srcs})
  target_include_directories(qm_${name} PUBLIC ${QM_ROOT})
  target_link_libraries(qm_${name} PUBLIC ${M_DEPS})
  target_compile_definitions(qm_${name} PUBLIC QM_ASSETS_DIR="${QM_ASSETS_DIR}")
endfunction()

# qm_test(<name> DEPS <libs...>): one gtest executable of every .cpp in the calling folder.
function(qm_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${srcs} ${QM_ROOT}/tests/support/HeadlessEnvironment.cpp)
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE QM_TEST_FIXTURES="${QM_ROOT}/tests/fixtures")
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST)
endfunction()
