#!/usr/bin/env bash
# Fuzzes the readers of the game's files for a bounded time: builds the fuzz
# targets with clang-14 and libFuzzer (AddressSanitizer, LeakSanitizer, UBSan)
# in their own build folder, then runs each target side by side for
# FUZZ_SECONDS (default 60), starting from its seeds in fuzz/corpus/<target>/.
#
# A crash, leak, timeout or out-of-memory in any target fails the run; the
# input that caused it is copied to fuzz/regressions/<target>/, where the replay
# tests of the normal build (fuzz.<target>.replay) feed it to the reader from
# then on. Commit it with the fix.
#
#   tools/fuzz.sh [target...]      targets: game-data save-record bitmap-font (default: all)
#   FUZZ_SECONDS=600 tools/fuzz.sh game-data
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(game-data save-record bitmap-font)

# Longest input per target: room for the largest real file and some growth.
max_len() {
  case "$1" in
    game-data) echo 262144 ;;    # resources.xml is 130 KB
    save-record) echo 16384 ;;   # a record is under 1 KB
    bitmap-font) echo 65536 ;;   # a font is 12 KB
    *) echo "fuzz: no target $1" >&2; exit 2 ;;
  esac
}
for t in "${targets[@]}"; do max_len "$t" >/dev/null; done

for tool in clang-14 clang++-14; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if command -v llvm-symbolizer-14 >/dev/null; then export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14); fi

pids=()
for t in "${targets[@]}"; do
  id=${t//-/_}
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$build/logs"
  rm -f "$build/artifacts/$t"/*
  echo "fuzz: $t for ${seconds} s"
  "$build/fuzz/fuzz_$id" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
      -max_len="$(max_len "$t")" -dict="fuzz/$t.dict" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" "fuzz/corpus/$t" \
      >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz: $t: clean, $runs inputs"
  else
    failed+=("$t")
    echo "fuzz: $t FAILED; the end of $build/logs/$t.log:"
    tail -n 60 "$build/logs/$t.log" | sed 's/^/  | /'
    mkdir -p "fuzz/regressions/$t"
    for f in "$build/artifacts/$t"/*; do
      [ -f "$f" ] || continue
      case "$(basename "$f")" in
        slow-unit-*) continue ;;  # slow but within the time limit: not a failure
      esac
      cp "$f" "fuzz/regressions/$t/"
      echo "fuzz: $t: kept fuzz/regressions/$t/$(basename "$f")"
    done
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: all clean"
