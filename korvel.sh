#!/usr/bin/env bash
# Korvel developer entry point.
#   ./korvel.sh start   install what is missing, build, start the program
#   ./korvel.sh test    install what is missing, build, run the whole test suite
#   ./korvel.sh bench   install, build and run the benchmarks
#   ./korvel.sh fuzz    install clang if missing, build the fuzz harnesses (build-fuzz/) and
#                       run each for a minute (KORVEL_FUZZ_SECONDS); findings go to
#                       build-fuzz/findings/<harness>/
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
build=${KORVEL_BUILD_DIR:-$here/build}

install_packages() {
  local missing=()
  while read -r p; do
    [[ -z "$p" || "$p" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done < scripts/packages.txt
  if ((${#missing[@]})); then
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# ccache, when installed, keeps rebuilds and fresh clones cheap; a cache shared between
# checkouts under one base folder hits for all of them.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$here")}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi

configure_and_build() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
  cmake --build "$build" -j"$(nproc)"
}

case "${1:-}" in
  start)
    install_packages
    configure_and_build
    shift
    exec "$build/src/korvel" "$@"
    ;;
  test)
    install_packages
    configure_and_build
    export QT_QPA_PLATFORM=offscreen
    cd "$build" && ctest -j"$(nproc)" --output-on-failure --timeout 600
    ;;
  bench)
    install_packages
    configure_and_build -DKORVEL_BUILD_BENCH=ON
    for b in "$build"/bench/bench_*; do "$b"; done
    ;;
  fuzz)
    install_packages
    if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q 'install ok installed'; then
      sudo=""
      [[ $(id -u) -ne 0 ]] && sudo=sudo
      $sudo apt-get update -qq
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang libclang-rt-dev
    fi
    fuzzbuild=${KORVEL_FUZZ_BUILD_DIR:-$here/build-fuzz}
    CC=clang CXX=clang++ cmake -S . -B "$fuzzbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKORVEL_FUZZ=ON -DKORVEL_BUILD_TESTS=OFF >/dev/null
    cmake --build "$fuzzbuild" -j"$(nproc)" --target korvel_fuzzers
    seconds=${KORVEL_FUZZ_SECONDS:-60}
    for f in memfile talmex settingsfiles replies; do
      corpus="$fuzzbuild/corpus/$f"
      findings="$fuzzbuild/findings/$f"
      mkdir -p "$corpus" "$findings"
      cp -n fuzz/corpus/$f/* "$corpus"/ 2>/dev/null || true
      echo "== fuzz_$f for ${seconds}s"
      ASAN_OPTIONS=detect_leaks=0 "$fuzzbuild/fuzz/fuzz_$f" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" 2>"$fuzzbuild/fuzz_$f.log" || echo "fuzz_$f: finding, see $findings and $fuzzbuild/fuzz_$f.log"
      grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|ERROR|SUMMARY" "$fuzzbuild/fuzz_$f.log" || true
    done
    ;;
  *)
    echo "usage: $0 start|test|bench|fuzz" >&2
    exit 2
    ;;
esac
