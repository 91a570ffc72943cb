# The JACK server of the tests (tests/jack/jack_server.sh): the CTest
# fixture jack_server starts it before the first test that requires it and
# stops it after the last. Its name is this build directory's own, so the
# builds of scripts/test and every other checkout on the machine each have
# theirs.
#
# A test that plays or records through JACK takes the fixture with
#   set_tests_properties(T PROPERTIES ${PAXMERE_JACK_TEST_PROPERTIES})
# or, for discovered GoogleTest tests,
#   gtest_discover_tests(... PROPERTIES ${PAXMERE_JACK_TEST_PROPERTIES})
# which also points its JACK clients at the server (JACK_DEFAULT_SERVER).
string(MD5 paxmere_jack_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${paxmere_jack_hash}" 0 12 paxmere_jack_hash)
set(PAXMERE_JACK_SERVER "paxmere-${paxmere_jack_hash}")
set(paxmere_jack_dir "${CMAKE_BINARY_DIR}/jack")
set(paxmere_jack_script "${CMAKE_SOURCE_DIR}/tests/jack/jack_server.sh")

if(BUILD_TESTING)
  add_test(NAME jack_server.start
           COMMAND bash ${paxmere_jack_script} start ${paxmere_jack_dir}
                   ${PAXMERE_JACK_SERVER})
  add_test(NAME jack_server.stop
           COMMAND bash ${paxmere_jack_script} stop ${paxmere_jack_dir}
                   ${PAXMERE_JACK_SERVER})
  set_tests_properties(jack_server.start PROPERTIES
                       FIXTURES_SETUP jack_server TIMEOUT 30)
  set_tests_properties(jack_server.stop PROPERTIES
                       FIXTURES_CLEANUP jack_server TIMEOUT 30)
  # A second server whose periods (32 frames, 0.67 ms) are shorter than a
  # millisecond, for the test that compares two recordings to within one:
  # each recording's edges fall on its server's periods.
  add_test(NAME jack_server_fine.start
           COMMAND bash ${paxmere_jack_script} start ${paxmere_jack_dir}-fine
                   ${PAXMERE_JACK_SERVER}-fine 32)
  add_test(NAME jack_server_fine.stop
           COMMAND bash ${paxmere_jack_script} stop ${paxmere_jack_dir}-fine
                   ${PAXMERE_JACK_SERVER}-fine)
  set_tests_properties(jack_server_fine.start PROPERTIES
                       FIXTURES_SETUP jack_server_fine TIMEOUT 30)
  set_tests_properties(jack_server_fine.stop PROPERTIES
                       FIXTURES_CLEANUP jack_server_fine TIMEOUT 30)
endif()

set(PAXMERE_JACK_FINE_TEST_PROPERTIES
    FIXTURES_REQUIRED jack_server_fine
    ENVIRONMENT JACK_DEFAULT_SERVER=${PAXMERE_JACK_SERVER}-fine)
set(PAXMERE_JACK_TEST_PROPERTIES
    FIXTURES_REQUIRED jack_server
    ENVIRONMENT JACK_DEFAULT_SERVER=${PAXMERE_JACK_SERVER})
