# Test executables for the kit and the editor. Every .cpp under <dir> becomes part of one
# headless test program; the files under <dir>/xvfb need a desktop (popup menus, alerts,
# choosers, clipboard) and form a second program that runs under its own virtual X server.
function(qv_add_gui_tests name dir)
  # Any folder named xvfb, at any depth (tests/editor/frame/xvfb as well as tests/editor/xvfb).
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(xsources ${sources})
  list(FILTER xsources INCLUDE REGEX "/xvfb/")
  list(FILTER sources EXCLUDE REGEX "/xvfb/")
  set(env "HOME=${CMAKE_BINARY_DIR}/test-home;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/.config;QV_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/test-output")
  if(sources)
    add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/common/JuceTestMain.cpp ${sources})
    target_link_libraries(${name} PRIVATE QvWobFreeUsage GTest::gtest GTest::gmock)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${dir})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${env}")
  endif()
  if(xsources)
    add_executable(${name}_x ${CMAKE_SOURCE_DIR}/tests/common/JuceTestMain.cpp ${xsources})
    target_link_libraries(${name}_x PRIVATE QvWobFreeUsage GTest::gtest GTest::gmock)
    target_include_directories(${name}_x PRIVATE ${CMAKE_SOURCE_DIR}/tests ${dir})
    set_target_properties(${name}_x PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/xvfb-exec.sh")
    gtest_discover_tests(${name}_x DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${env}" RESOURCE_LOCK xvfb)
  endif()
endfunction()
