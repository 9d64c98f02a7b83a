#!/usr/bin/env bash
# Installs the Debian packages of a set, when they are missing:
#   tools/install-deps.sh game   what the game alone needs to build (make play)
#   tools/install-deps.sh all    the game's, and those of the tests, the benchmarks,
#                                the checked build and the fuzzing (make test, make
#                                check, make fuzz, CI); the default
# As root it runs apt-get itself; otherwise it prints the command to run and exits 1
# when a package of the set is missing.
set -euo pipefail

game_packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libpugixml-dev
  fonts-dejavu-core
)
# GoogleTest and Benchmark; Python for the data check; Xvfb and its tools for the
# real-window tests and the window bench; clang and libFuzzer for make fuzz.
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3
  xvfb xauth xdotool x11-apps x11-utils netpbm
  clang-14 libclang-rt-14-dev llvm-14
)

set_name=${1:-all}
case "$set_name" in
  game) packages=("${game_packages[@]}") ;;
  all) packages=("${game_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "install-deps: unknown set '$set_name' (game or all)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "install-deps: missing packages ($set_name): ${missing[*]}"
  echo "run: sudo apt-get install -y ${missing[*]}"
  exit 1
fi
