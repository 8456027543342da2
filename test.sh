#!/usr/bin/env bash
# Sets up what is missing, builds both deliverables (Debug, framework assertions on) and the tests,
# and runs every test. Fails on a failed test and on any framework assertion or leak report.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

bash scripts/setup.sh

export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j "$jobs"
cmake -S . -B build32 -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i386.cmake
cmake --build build32 -j "$jobs"

# The state readers under libFuzzer for about a minute (clang, sanitizers; a framework assertion
# aborts there). A fixed seed and run count make every run try the same inputs. A finding fails
# the run; new inputs collect in build-fuzz/corpus.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON
cmake --build build-fuzz --target qv_state_fuzz -j "$jobs"
mkdir -p build-fuzz/corpus build-fuzz/home
fuzzlog="$root/build-fuzz/fuzz.log"
if ! HOME="$root/build-fuzz/home" XDG_CONFIG_HOME="$root/build-fuzz/home/.config" \
     build-fuzz/tests/fuzz/qv_state_fuzz -dict=tests/fuzz/state.dict -seed=20261212 -runs=2400 -max_total_time=150 -timeout=30 \
     -rss_limit_mb=4096 -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz/corpus > "$fuzzlog" 2>&1; then
  echo "test.sh: the state fuzz run found a fault (input saved under build-fuzz/):" >&2
  tail -n 40 "$fuzzlog" >&2
  exit 1
fi
tail -n 1 "$fuzzlog"

export QV_PLUGIN_X64="$root/build/QvWobFree_artefacts/Debug/VST/QV-WOB_free(x64).so"
export QV_PLUGIN_X86="$root/build32/QvWobFree_artefacts/Debug/VST/QV-WOB_free.so"
export QV_HOST_X86="$root/build32/host/qvhost"

log="$root/build/test-output.log"
set +e
(cd build && ctest -V -j "$jobs" --timeout 900) > "$log" 2>&1
rc=$?
set -e

# Failed tests and the closing summary; the whole output stays in the log.
grep -E "^[0-9]+/[0-9]+ Test +#.*(Failed|Exception|Timeout|Not Run)|The following tests|^\s+[0-9]+ - " "$log" || true
grep -E "tests passed, [0-9]+ tests? failed out of|Total Test time" "$log" || tail -n 20 "$log"

if [ $rc -ne 0 ]; then
  (cd build && ctest --rerun-failed --output-on-failure --timeout 900 | tail -n 200) || true
fi

if grep -q -E "JUCE Assertion failure|Leaked objects detected" "$log"; then
  echo "test.sh: the test output holds a framework assertion or a leak report:" >&2
  grep -n -B2 -A2 -E "JUCE Assertion failure|Leaked objects detected" "$log" | head -n 40 >&2
  exit 1
fi
exit $rc
