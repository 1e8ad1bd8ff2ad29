# qm_module(<name> DEPS <libs...>): a shared library of every .cpp in the calling folder.
function(qm_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(qm_${name} SHARED ${srcs})
  target_include_directories(qm_${name} PUBLIC ${QM_ROOT})
  target_link_libraries(qm_${name} PUBLIC ${M_DEPS})
endfunction()

# qm_test(<name> DEPS <libs...> [ALONE <files...>]): one gtest executable of every .cpp in the
# calling folder. Files named after ALONE stay out of the folder's batches (QM_UNITY_TESTS):
# those that open both the engine's and the game's namespaces, whose test helpers share names.
function(qm_test name)
  cmake_parse_arguments(T "" "" "DEPS;ALONE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${srcs} ${QM_ROOT}/tests/support/HeadlessEnvironment.cpp)
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests read the checkout's own data and fixtures, wherever a game would look at run time.
  target_compile_definitions(test_${name} PRIVATE QM_TEST_FIXTURES="${QM_ROOT}/tests/fixtures"
                             QM_ASSETS_DIR="${QM_ASSETS_DIR}")
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ${QM_UNITY_TESTS})
  if(QM_UNITY_TESTS)
    # A fixture class in a file's anonymous namespace is right in that file; GCC only warns
    # because in a batch the file is included, and it takes every included file for a header.
    # Clang has no such warning and rejects the option.
    target_compile_options(test_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    foreach(f ${T_ALONE})
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
  add_dependencies(qm_tests test_${name})
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST)
endfunction()
