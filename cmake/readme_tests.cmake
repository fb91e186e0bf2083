# Included at the end of the top CMakeLists.txt: a test per README that what it shows in code works
# when copied into a shell at the repository root (scripts/check-readme.sh), and a test that every
# test name carries its component's prefix, and one of ./play. A README belongs to the component of its folder; the
# top one goes with the platform, the generators' with assetgen.

# The programs the build makes, so that a README may name one that a partial build has not made.
function(collect_executables directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  set(found)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found "$<TARGET_FILE:${target}>")
    endif()
  endforeach()
  foreach(subdirectory ${subdirectories})
    collect_executables(${subdirectory} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
collect_executables(${PROJECT_SOURCE_DIR} executables)
set(EXECUTABLES_LIST ${CMAKE_BINARY_DIR}/executables.txt)
file(GENERATE OUTPUT ${EXECUTABLES_LIST} CONTENT "$<JOIN:${executables},\n>\n")

file(GLOB readmes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/*/README.md
     ${PROJECT_SOURCE_DIR}/tools/*/README.md ${PROJECT_SOURCE_DIR}/tools/assetgen/*/README.md)
foreach(readme ${readmes})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${readme})
  if(name MATCHES "^build")  # a build folder inside the source tree
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" folder "${name}")
  if(folder STREQUAL "README.md")
    set(test platform.Readme.TopLevelPathsAndCommandsWork)
  elseif(folder STREQUAL "tools")
    string(REGEX REPLACE "^tools/(.*)/README\\.md$" "\\1" where "${name}")
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" where "${where}")
    set(test assetgen.Readme.PathsAndCommandsWork_${where})
  elseif(folder IN_LIST TEST_COMPONENTS)
    set(test ${folder}.Readme.PathsAndCommandsWork)
  else()
    string(REGEX REPLACE "[^A-Za-z0-9]" "_" where "${folder}")
    set(test platform.Readme.PathsAndCommandsWork_${where})
  endif()
  add_test(NAME ${test}
           COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-readme.sh ${name} ${CMAKE_BINARY_DIR}
                   ${EXECUTABLES_LIST} ${CMAKE_CTEST_COMMAND})
  set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()

# Every test name starts with its component, as the README promises for `ctest -R '^velmora\.'`.
add_test(NAME platform.Boundary.EveryTestNameStartsWithItsComponent
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCTEST=${CMAKE_CTEST_COMMAND}
                 "-DCOMPONENTS=${TEST_COMPONENTS}" -P ${PROJECT_SOURCE_DIR}/cmake/check_test_names.cmake)

# The README check itself finds each kind of mistake, in order.
add_test(NAME platform.Readme.TheCheckFindsBrokenPathsAndCommands
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-readme.sh scripts/check-readme-fixture.md
                 ${CMAKE_BINARY_DIR} ${EXECUTABLES_LIST} ${CMAKE_CTEST_COMMAND})
set_tests_properties(platform.Readme.TheCheckFindsBrokenPathsAndCommands PROPERTIES
  PASS_REGULAR_EXPRESSION
  "md:3: no such path from the repository root: tests/\n[^\n]*md:3: ctest without --test-dir build[^\n]*\n[^\n]*md:3: no such path from the repository root: build/voltline/bench/voltline_bench\n[^\n]*md:6: (no test matches|not checked, some test programs are not built:) -R '\\^nosuchcomponent\\\\\\.'\n[^\n]*md:7: ./play nosuchgame: the build makes no game nosuchgame\n[^\n]*md:10: a script that is not executable: scripts/check-readme-fixture-script\n")

# ./play refuses a mistyped game before it installs or builds anything.
add_test(NAME platform.Launcher.PlayNamesAMistypedGameBeforeBuilding
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-play.sh)
