#!/usr/bin/env bash
# Sets up what is missing, builds both deliverables (Debug, framework assertions on) and the tests,
# and runs every test: in the plain build, again with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer (the framework included), and the thread suites under ThreadSanitizer; the
# state readers under libFuzzer. Fails on a failed test, a sanitizer report, a fuzz finding and on
# any framework assertion or leak report, and goes on to the other stages first.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

bash scripts/setup.sh

export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=$(nproc)
failures=()
start=$SECONDS

stage() { echo "== test.sh: $* ($(( SECONDS - start )) s)"; }

configure_and_build() {   # <build dir> [cmake options...] ; builds everything there
  local dir=$1; shift
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@" > "$dir/configure.log" 2>&1 \
    || { cat "$dir/configure.log" >&2; exit 1; }
  cmake --build "$dir" -j "$jobs"
}

# Runs ctest in a build folder (extra ctest options follow) and records a failure under <name>:
# a failed or missing test, a framework assertion or leak report, or a sanitizer report file.
run_ctest() {   # <name> <build dir> [ctest options...]
  local name=$1 dir=$2; shift 2
  local log="$root/$dir/test-output.log" reports="$root/$dir/sanitizer-reports"
  rm -rf "$reports"; mkdir -p "$reports"
  local rc=0
  (cd "$dir" && ctest -V -j "$jobs" --timeout 900 --no-tests=error "$@") > "$log" 2>&1 || rc=$?

  # Failed tests and the closing summary; the whole output stays in the log.
  grep -E "^[0-9]+/[0-9]+ Test +#.*\*\*\*(Failed|Exception|Timeout|Not Run)|The following tests|^\s+[0-9]+ - " "$log" || true
  grep -E "tests passed, [0-9]+ tests? failed out of|Total Test time|No tests were found" "$log" || tail -n 20 "$log"
  if [ $rc -ne 0 ]; then
    (cd "$dir" && ctest --rerun-failed --output-on-failure --timeout 900 | tail -n 200) || true
    failures+=("$name: tests failed (log: $log)")
  fi
  if grep -q -E "JUCE Assertion failure|Leaked objects detected" "$log"; then
    echo "test.sh: $name: the test output holds a framework assertion or a leak report:" >&2
    grep -n -B2 -A2 -E "JUCE Assertion failure|Leaked objects detected" "$log" | head -n 40 >&2
    failures+=("$name: framework assertion or leak report")
  fi
  if grep -q -E "ERROR: (AddressSanitizer|LeakSanitizer)|WARNING: ThreadSanitizer|runtime error:" "$log"; then
    echo "test.sh: $name: the test output holds a sanitizer report:" >&2
    grep -n -A12 -E "ERROR: (AddressSanitizer|LeakSanitizer)|WARNING: ThreadSanitizer|runtime error:" "$log" | head -n 60 >&2
    failures+=("$name: sanitizer report in the output")
  fi
  if [ -n "$(ls -A "$reports")" ]; then
    echo "test.sh: $name: sanitizer reports (in $reports):" >&2
    for f in "$reports"/*; do echo "--- $f" >&2; head -n 40 "$f" >&2; done
    failures+=("$name: sanitizer reports")
  fi
}

# One libFuzzer target, bounded: a fixed seed and run count make every run try the same inputs.
# Arguments starting with "-" are libFuzzer options, the others corpus folders to read; new inputs
# collect in build-fuzz/corpus/<target>. A finding is saved under build-fuzz/ and fails the run.
fuzz() {   # <target> [options and corpus folders...]
  local target=$1; shift
  local binary log="$root/build-fuzz/$target.log" options=() folders=()
  for a in "$@"; do if [[ $a == -* ]]; then options+=("$a"); else folders+=("$a"); fi; done
  cmake --build build-fuzz --target "$target" -j "$jobs"
  binary=$(find build-fuzz -type f -name "$target" -perm -u+x | head -n 1)
  mkdir -p "build-fuzz/corpus/$target" build-fuzz/home "${folders[@]}"
  if HOME="$root/build-fuzz/home" XDG_CONFIG_HOME="$root/build-fuzz/home/.config" \
     "$binary" -seed=20261212 -runs=2400 -max_total_time=150 -timeout=30 -rss_limit_mb=4096 \
     -artifact_prefix="build-fuzz/$target-" "${options[@]}" "build-fuzz/corpus/$target" "${folders[@]}" > "$log" 2>&1; then
    tail -n 1 "$log"
  else
    echo "test.sh: the $target fuzz run found a fault (input saved under build-fuzz/):" >&2
    tail -n 40 "$log" >&2
    failures+=("fuzz $target: finding")
  fi
}

stage "64-bit build"
configure_and_build build -DQV_BUILD_TESTS=ON
stage "32-bit build"
configure_and_build build32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i386.cmake

# The 32-bit pair is built above: the tests that use it fail, not skip, if it is missing.
export QV_PLUGIN_X86="$root/build32/QvWobFree_artefacts/Debug/VST/QV-WOB_free.so"
export QV_HOST_X86="$root/build32/host/qvhost"

stage "tests"
QV_PLUGIN_X64="$root/build/QvWobFree_artefacts/Debug/VST/QV-WOB_free(x64).so" run_ctest tests build

# Every program of the suite with AddressSanitizer, UBSan and LeakSanitizer, the framework and the
# plug-in included; any report ends the program (in the output or a report file) and fails.
stage "build with AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build build-asan -DQV_BUILD_TESTS=ON -DQV_SANITIZE=address,undefined
stage "tests under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer"
ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:log_path=$root/build-asan/sanitizer-reports/asan" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/.ci/ubsan.supp:log_path=$root/build-asan/sanitizer-reports/ubsan" \
LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0" \
QV_PLUGIN_X64="$root/build-asan/QvWobFree_artefacts/Debug/VST/QV-WOB_free(x64).so" \
  run_ctest "tests under ASan/UBSan" build-asan

# The suites that run threads against each other, under ThreadSanitizer.
stage "thread suites under ThreadSanitizer"
mkdir -p build-tsan
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_BUILD_TESTS=ON -DQV_SANITIZE=thread > build-tsan/configure.log 2>&1 \
  || { cat build-tsan/configure.log >&2; exit 1; }
cmake --build build-tsan -j "$jobs" --target qv_engine_tests qv_params_tests qv_plugin_tests_x
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/.ci/tsan.supp:log_path=$root/build-tsan/sanitizer-reports/tsan" \
  run_ctest "thread suites under TSan" build-tsan -R "^(EngineThreads|QvParamBaseThreads|QvParameterChangeQueue|ClipboardOwner|StateThreads)\."

# The readers under libFuzzer (clang, ASan, UBSan; a framework assertion aborts there).
stage "fuzzing"
mkdir -p build-fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON \
  > build-fuzz/configure.log 2>&1 || { cat build-fuzz/configure.log >&2; exit 1; }
# Full-size states (about 250 KB: every parameter and snapshot slot set) seed the state target.
QV_FUZZ_SEEDS=build-fuzz/seeds/qv_state_fuzz \
  fuzz qv_state_fuzz -dict=tests/fuzz/state.dict -max_len=1048576 tests/fuzz/corpus build-fuzz/seeds/qv_state_fuzz
if ninja -C build-fuzz -t targets all 2>/dev/null | grep -q "^qv_preset_fuzz:"; then
  fuzz qv_preset_fuzz -dict=tests/fuzz/preset/preset.dict tests/fuzz/preset/corpus
fi

stage "done"
if [ ${#failures[@]} -gt 0 ]; then
  printf 'test.sh: FAILED: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "test.sh: all stages passed"
