# The CMake options of build/release, shared by scripts/run-example.sh,
# which builds the program there, and the Release stage of
# scripts/run-tests.sh, which builds the tests beside it: warnings are
# errors, the tests are configured (and built only by the tests' stage),
# each test program one ctest test that runs all its cases.
# Sourced, not run.
# shellcheck shell=bash
ORVEK_RELEASE_OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DORVEK_WERROR=ON -DORVEK_FAST_BUILD=ON
                       -DBUILD_TESTING=ON -DORVEK_TESTS_PER_PROGRAM=ON)
