# The engine and the game as others get them. install/package (check_install.sh) installs the
# build into a temporary prefix, builds examples/hello against it and with add_subdirectory,
# and makes and checks the Debian packages; install/installed then runs what it made.
# Not with the sanitizers: a program built against the installed libraries would need them too.
if(GLOAM_INSTALL AND NOT GLOAM_SANITIZE)
  add_test(NAME install/package
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${PROJECT_SOURCE_DIR}
                   ${PROJECT_BINARY_DIR})
  set_tests_properties(install/package PROPERTIES FIXTURES_SETUP installed TIMEOUT 900)
  set_tests_properties(install/installed PROPERTIES FIXTURES_REQUIRED installed)
else()
  set_tests_properties(install/installed PROPERTIES DISABLED TRUE)
endif()
