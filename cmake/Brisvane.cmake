# brisvane_library(<name> [WX] [DEPS <targets>...] [EXCLUDE <files>...] [FIXTURES <fixtures>...]
#                   [TIMED_TESTS <gtest filter> TIMEOUT <seconds>] [ORACLE_TESTS <gtest filter>])
# One static library from the folder's *.cpp (tests and EXCLUDE files left out), and one test binary
# from its *_test.cpp, registered with CTest and labelled headless, or ui for wx libraries. FIXTURES
# names CTest fixtures (FIXTURES_SETUP of another test) that its tests need first. The tests
# TIMED_TESTS matches (those that wait on a server or a child, say) carry a CTest time-out. The tests
# ORACLE_TESTS matches compare with an outside program for minutes; they carry the label oracle
# alone (a second label would split the property list), so `-LE oracle` leaves them out.
function(brisvane_library name)
  cmake_parse_arguments(ARG "WX" "TIMED_TESTS;TIMEOUT;ORACLE_TESTS" "DEPS;EXCLUDE;FIXTURES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    return() # no code yet, no target yet
  endif()
  set_property(GLOBAL APPEND PROPERTY BRISVANE_LIBRARIES ${name})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_WX)
    target_link_libraries(${name} PUBLIC wx)
    target_precompile_headers(${name} REUSE_FROM wx_pch)
  endif()

  if(tests)
    add_executable(${name}_test ${tests})
    if(ARG_WX)
      target_link_libraries(${name}_test PRIVATE ${name} test_support wx_test_main GTest::gmock)
      target_precompile_headers(${name}_test REUSE_FROM wx_pch)
      set(label ui)
    else()
      target_link_libraries(${name}_test PRIVATE ${name} test_support GTest::gtest_main GTest::gmock)
      set(label headless)
    endif()
    set(fixtures)
    if(ARG_FIXTURES)
      set(fixtures FIXTURES_REQUIRED "${ARG_FIXTURES}")
    endif()
    set(excluded "${ARG_TIMED_TESTS}")
    if(ARG_ORACLE_TESTS)
      if(excluded)
        string(APPEND excluded ":")
      endif()
      string(APPEND excluded "${ARG_ORACLE_TESTS}")
    endif()
    if(excluded)
      gtest_discover_tests(${name}_test
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        TEST_FILTER "-${excluded}"
        PROPERTIES LABELS ${label} ${fixtures}
        DISCOVERY_MODE PRE_TEST)
    else()
      gtest_discover_tests(${name}_test
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES LABELS ${label} ${fixtures}
        DISCOVERY_MODE PRE_TEST)
    endif()
    if(ARG_TIMED_TESTS)
      gtest_discover_tests(${name}_test
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        TEST_FILTER "${ARG_TIMED_TESTS}"
        PROPERTIES LABELS ${label} ${fixtures} TIMEOUT ${ARG_TIMEOUT}
        DISCOVERY_MODE PRE_TEST)
    endif()
    if(ARG_ORACLE_TESTS)
      gtest_discover_tests(${name}_test
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        TEST_FILTER "${ARG_ORACLE_TESTS}"
        PROPERTIES LABELS oracle ${fixtures} TIMEOUT 1800
        DISCOVERY_MODE PRE_TEST)
    endif()
  endif()
endfunction()

# brisvane_no_wx(<target>): fail the configure step if wx reaches a wx-free layer.
function(brisvane_no_wx name)
  get_target_property(libs ${name} LINK_LIBRARIES)
  foreach(lib IN LISTS libs)
    if(lib STREQUAL "wx")
      message(FATAL_ERROR "${name} is a wx-free layer and must not link wx")
    endif()
  endforeach()
endfunction()

# brisvane_embed(<target> <file> <symbol>): compiles the file's bytes into the target as
# `extern const unsigned char <symbol>[]` and `extern const std::size_t <symbol>_size`.
function(brisvane_embed target file symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DNAME=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
