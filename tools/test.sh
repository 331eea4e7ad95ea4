#!/usr/bin/env bash
# Builds and runs every test: the plain build, the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, and each libFuzzer target for
# a bounded time. "tools/test.sh quick" runs the plain build and tests only.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
MODE=${1:-all}
JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-20}

bash tools/setup.sh

summary=()
run_ctest() {
  local dir=$1 log
  log="$dir/ctest.log"
  set +e
  ctest --test-dir "$dir" --output-on-failure -j "$JOBS" --timeout 600 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  summary+=("$(basename "$dir"): $(grep -E 'tests passed|tests failed' "$log" | tail -n 1)")
  return "$rc"
}

status=0

echo "== plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
run_ctest build || status=1

if [ "$MODE" != quick ]; then
  echo "== sanitizer build (ASan + UBSan)"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESK_SANITIZE=ON -DTESK_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$JOBS"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_ctest build-asan || status=1

  echo "== fuzz build (clang, libFuzzer)"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESK_FUZZ=ON -DTESK_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$JOBS"
  # The targets run side by side, each writing its report to a file of its
  # own; the reports are printed afterwards in the order of the list.
  fuzz_one() {
    local target=$1 exe corpus seeds report="build-fuzz/fuzz-$1.report"
    exe=$(find build-fuzz -type f -name "$target" -perm -u+x | head -n 1)
    corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    seeds="$ROOT/tests/fuzz/corpus/$target"
    [ -d "$seeds" ] || seeds=""
    echo "-- $target (${FUZZ_SECONDS}s)" >"$report"
    if (cd build-fuzz && "$ROOT/$exe" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 \
          -rss_limit_mb=2048 "corpus/$target" $seeds >"fuzz-$target.log" 2>&1); then
      echo pass >"build-fuzz/fuzz-$target.result"
    else
      echo fail >"build-fuzz/fuzz-$target.result"
      tail -n 60 "build-fuzz/fuzz-$target.log" >>"$report"
    fi
  }
  export -f fuzz_one
  export ROOT FUZZ_SECONDS
  FUZZ_JOBS=${FUZZ_JOBS:-$(( $(nproc) / 2 ))}
  [ "$FUZZ_JOBS" -ge 1 ] || FUZZ_JOBS=1
  rm -f build-fuzz/fuzz-*.result build-fuzz/fuzz-*.report
  grep -v '^$' build-fuzz/fuzz_targets.txt | xargs -r -P "$FUZZ_JOBS" -I{} bash -c 'fuzz_one "$1"' _ {} || true
  fuzz_pass=0; fuzz_fail=0
  while read -r target; do
    [ -n "$target" ] || continue
    cat "build-fuzz/fuzz-$target.report" 2>/dev/null || echo "-- $target (${FUZZ_SECONDS}s)"
    if [ "$(cat "build-fuzz/fuzz-$target.result" 2>/dev/null)" = pass ]; then
      fuzz_pass=$((fuzz_pass + 1))
    else
      fuzz_fail=$((fuzz_fail + 1)); status=1
    fi
  done < build-fuzz/fuzz_targets.txt
  summary+=("fuzz: $fuzz_pass targets clean, $fuzz_fail crashed")
fi

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
passed=0; failed=0
for log in build/ctest.log build-asan/ctest.log; do
  [ -f "$log" ] || continue
  line=$(grep -E 'tests failed out of' "$log" | tail -n 1 || true)
  [ -n "$line" ] || continue
  f=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + t - f)); failed=$((failed + f))
done
echo "total: $passed passed, $failed failed"
exit "$status"
