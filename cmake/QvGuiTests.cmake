# Test executables for the kit and the editor. Every .cpp under <dir> becomes part of one
# headless test program; the files under <dir>/xvfb need a desktop (popup menus, alerts,
# choosers, clipboard) and form a second program that runs under its own virtual X server.
function(qv_add_gui_tests name dir)
  # Any folder named xvfb, at any depth (tests/editor/frame/xvfb as well as tests/editor/xvfb).
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(xsources ${sources})
  list(FILTER xsources INCLUDE REGEX "/xvfb/")
  list(FILTER sources EXCLUDE REGEX "/xvfb/")
  # Test discovery cannot forward a list-valued property, so each variable goes in a property of
  # its own; pictures land in test-output beside each program (its working directory).
  set(env ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home"
          ENVIRONMENT_MODIFICATION "XDG_CONFIG_HOME=set:${CMAKE_BINARY_DIR}/test-home/.config")
  if(sources)
    add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/common/JuceTestMain.cpp ${sources})
    target_link_libraries(${name} PRIVATE QvWobFreeUsage GTest::gtest GTest::gmock)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${dir})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${env})
  endif()
  if(xsources)
    add_executable(${name}_x ${CMAKE_SOURCE_DIR}/tests/common/JuceTestMain.cpp ${xsources})
    target_link_libraries(${name}_x PRIVATE QvWobFreeUsage GTest::gtest GTest::gmock)
    # Tests that set up a host's windows talk to the X server themselves.
    if(TARGET X11::X11)
      target_link_libraries(${name}_x PRIVATE X11::X11)
    endif()
    target_include_directories(${name}_x PRIVATE ${CMAKE_SOURCE_DIR}/tests ${dir})
    set_target_properties(${name}_x PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/xvfb-exec.sh")
    gtest_discover_tests(${name}_x DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ${env} RESOURCE_LOCK xvfb)
  endif()
endfunction()
