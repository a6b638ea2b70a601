#!/usr/bin/env bash
# Builds and runs every test, in three stages: the Release configuration
# that scripts/run-example.sh ships (in build/release, beside the program
# it builds); the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer; and the tests of the batch, whose routes run
# on threads of one process, under ThreadSanitizer.  Every build treats
# warnings as errors.
#
#   scripts/run-tests.sh           all three stages
#   scripts/run-tests.sh --quick   the Release stage only
#
# Each stage prints one line: its name, its time and its result.  What the
# builds and ctest print goes to build/test-logs/; a build that fails is
# printed in full, and so is the output of every test that fails.  The last
# line counts the tests of all stages run: "N passed, N failed" (with
# ", N skipped" when some were); the exit status is 1 when anything failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=false
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: scripts/run-tests.sh [--quick]" >&2; exit 2 ;;
esac
"$root/scripts/setup-packages.sh" cmake g++ make libgtest-dev libxml2-utils gdal-bin libgdal-dev \
  librsvg2-bin nettle-dev pkg-config libgeographiclib-dev chromium python3-html5lib \
  poppler-utils proj-data lld || exit 1
# shellcheck source=release-options.sh
source "$root/scripts/release-options.sh"
jobs=2
# Most tests wait on the programs they start, so ctest runs twice as many
# at a time as there are cores.
testJobs=4
logs="$root/build/test-logs"
mkdir -p "$logs"
passed=0 failed=0 skipped=0

# Sets cpuSeconds to the user and system CPU seconds of this shell's
# finished children.  `times` must run in this shell, not in a subshell
# such as $(...), whose children are its own.
childCpuSeconds() {
  times >"$logs/.times"
  cpuSeconds=$(awk 'function sec(t) { split(t, p, "m"); return p[1] * 60 + p[2] }
    NR == 2 { printf "%.0f", sec($1) + sec($2) }' "$logs/.times")
}

minutes() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# Counts of the test cases of a stage, "passed failed skipped": from the
# result file that each test program (or shard of one) writes to
# BUILD/test-results (GoogleTest's XML, one <testsuite> line for each suite
# with its tests, failures, skipped and disabled cases), and one failure
# more for every ctest test that failed without a result file that says so
# (a program that crashed or ran out of time).
caseCounts() {
  local build=$1 log=$2 name total counts
  counts=$(cat "$build"/test-results/*.xml 2>/dev/null | awk '
    function attribute(name,   m) {
      if (match($0, " " name "=\"[0-9]+\"")) {
        m = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", m); return m + 0
      }
      return 0
    }
    /<testsuite / { t += attribute("tests"); f += attribute("failures") + attribute("errors")
                    s += attribute("skipped") + attribute("disabled") }
    END { printf "%d %d %d", t - f - s, f, s }')
  read -r p f s <<<"$counts"
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -1)
  [ -z "$total" ] && f=$((f + 1))  # ctest did not get to its summary
  while read -r name; do
    [ -z "$name" ] && continue
    if ! grep -qE ' failures="[1-9]| errors="[1-9]' "$build/test-results/$name.xml" 2>/dev/null; then
      f=$((f + 1))
    fi
  done < <(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$log")
  echo "$p $f $s"
}

# stage NAME BUILD_DIR CTEST_ARGUMENTS -- CMAKE_OPTIONS...
stage() {
  local name=$1 build=$2 ctestArguments=$3
  shift 4
  local log="$logs/$(basename "$build")"
  local startWall=$SECONDS startCpu buildCpu result counts p f s
  childCpuSeconds
  startCpu=$cpuSeconds
  local built=true
  { cmake -S "$root" -B "$build" "$@" && cmake --build "$build" -j "$jobs"; } \
    >"$log-build.log" 2>&1 || built=false
  childCpuSeconds
  buildCpu=$((cpuSeconds - startCpu))
  if ! $built; then
    cat "$log-build.log"
    result="the build FAILED (its log above, also in $log-build.log)"
    failed=$((failed + 1))
  else
    rm -rf "$build/test-results"
    # shellcheck disable=SC2086
    (cd "$build" && ctest --output-on-failure -j "$testJobs" $ctestArguments) >"$log-ctest.log" 2>&1
    read -r p f s < <(caseCounts "$build" "$log-ctest.log")
    passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
    counts="$p passed, $f failed"
    [ "$s" -gt 0 ] && counts+=", $s skipped"
    if [ "$f" -gt 0 ]; then
      # The failing programs' output, without GoogleTest's lines of the
      # cases that passed and ctest's of the programs that did.
      grep -vE '^ *Start +[0-9]+: |Test +#[0-9]+: .* +Passed +[0-9.]+ sec$|^\[ +(RUN|OK) +\] ' \
        "$log-ctest.log"
      result="FAILED: $counts (all of ctest's output in $log-ctest.log)"
    else
      result="passed: $counts"
    fi
  fi
  childCpuSeconds
  printf '%-30s wall %s  CPU %s (build %s)  %s\n' "$name" "$(minutes $((SECONDS - startWall)))" \
    "$(minutes $((cpuSeconds - startCpu)))" "$(minutes "$buildCpu")" "$result"
}

stage "Release" "$root/build/release" "" -- "${ORVEK_RELEASE_OPTIONS[@]}"
if ! $quick; then
  # The libraries and programs under the checkers, the test code without
  # them (see ORVEK_SANITIZE_TEST_CODE in CMakeLists.txt).
  stage "AddressSanitizer + UBSanitizer" "$root/build/test-sanitize" "" -- \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEK_WERROR=ON -DORVEK_FAST_BUILD=ON -DORVEK_SANITIZE=ON \
    -DORVEK_SANITIZE_TEST_CODE=OFF -DORVEK_TESTS_PER_PROGRAM=ON
  # The thread checker watches the batch's tests and the programs they
  # start; GDAL's own lock order, which it cannot follow, is suppressed (see
  # the file).  Only the batch's test file is built.
  TSAN_OPTIONS="suppressions=$root/tests/tsan-suppressions.txt" \
    stage "ThreadSanitizer (the batch)" "$root/build/test-tsan" "" -- \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEK_WERROR=ON -DORVEK_FAST_BUILD=ON -DORVEK_TSAN=ON \
    -DORVEK_TEST_FILTER=driver/batch -DORVEK_TESTS_PER_PROGRAM=ON
fi
summary="$passed passed, $failed failed"
[ "$skipped" -gt 0 ] && summary+=", $skipped skipped"
echo "$summary"
[ "$failed" -eq 0 ]
