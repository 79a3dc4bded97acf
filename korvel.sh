#!/usr/bin/env bash
# Korvel developer entry point.
#   ./korvel.sh start   install what is missing, build, start the program
#   ./korvel.sh test    install what is missing, build, run the whole test suite
#   ./korvel.sh test --sanitize
#                       the same in its own folder (build-sanitize/) with AddressSanitizer and
#                       UndefinedBehaviorSanitizer; any report fails the test it comes from
#   ./korvel.sh bench   install, build and run the benchmarks
#   ./korvel.sh package install, build the programs (build-package/, no tests) and make the
#                       Debian package korvel_<version>_<arch>.deb there with CPack
#   ./korvel.sh fuzz    install clang if missing, build the fuzz harnesses (build-fuzz/) and
#                       run each for a minute (KORVEL_FUZZ_SECONDS) or KORVEL_FUZZ_RUNS inputs,
#                       whichever comes first (KORVEL_FUZZ_HARNESSES picks some, an input slower
#                       than KORVEL_FUZZ_TIMEOUT seconds, default 10, is a hang); findings go to
#                       build-fuzz/findings/<harness>/; the harnesses' scratch files go to
#                       /dev/shm when it is there (KORVEL_FUZZ_TMPDIR): on a disk, talmex runs
#                       40 % slower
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
  # (The sloppiness ccache needs for the precompiled headers is set by CMakeLists.txt.)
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
    timeout=600
    if [[ "${2:-}" == --sanitize ]]; then
      build=${KORVEL_SANITIZE_BUILD_DIR:-$here/build-sanitize}
      san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
      configure_and_build -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" \
        -DCMAKE_SHARED_LINKER_FLAGS="$san"
      export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
      export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
      export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/fuzz/lsan.supp:print_suppressions=0}
      timeout=1800
    else
      configure_and_build
    fi
    export QT_QPA_PLATFORM=offscreen
    cd "$build" && ctest -j"$(nproc)" --output-on-failure --timeout "$timeout"
    ;;
  bench)
    install_packages
    configure_and_build -DKORVEL_BUILD_BENCH=ON
    for b in "$build"/bench/bench_*; do "$b"; done
    ;;
  package)
    install_packages
    build=${KORVEL_PACKAGE_BUILD_DIR:-$here/build-package}
    # The build type of every build here: optimised, and CPack strips the debug information.
    configure_and_build -DKORVEL_BUILD_TESTS=OFF
    (cd "$build" && cpack -G DEB)
    ls "$build"/korvel_*.deb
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
    CC=clang CXX=clang++ cmake -S . -B "$fuzzbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DKORVEL_FUZZ=ON -DKORVEL_BUILD_TESTS=OFF >/dev/null
    cmake --build "$fuzzbuild" -j"$(nproc)" --target korvel_fuzzers
    seconds=${KORVEL_FUZZ_SECONDS:-60}
    runs=${KORVEL_FUZZ_RUNS:--1}
    hang=${KORVEL_FUZZ_TIMEOUT:-10}
    harnesses=(${KORVEL_FUZZ_HARNESSES:-memfile talmex settingsfiles replies csvmapper harvest bankimport
                searchpresets soap panel simfiles})
    # The harnesses write each input to a scratch file (and the MEM ones save files through
    # QSaveFile): on a memory file system that is no longer the slow part.
    tmp=${KORVEL_FUZZ_TMPDIR:-/dev/shm}
    [[ -d "$tmp" && -w "$tmp" ]] && export TMPDIR="$tmp"
    found=0
    for f in "${harnesses[@]}"; do
      corpus="$fuzzbuild/corpus/$f"
      findings="$fuzzbuild/findings/$f"
      mkdir -p "$corpus" "$findings"
      cp -n fuzz/corpus/$f/* "$corpus"/ 2>/dev/null || true
      echo "== fuzz_$f for ${seconds}s"
      # A hang is an input that takes more than $hang seconds; a finding stops that harness's run.
      if ! ASAN_OPTIONS=detect_leaks=0 "$fuzzbuild/fuzz/fuzz_$f" -max_total_time="$seconds" -runs="$runs" -timeout="$hang" \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" 2>"$fuzzbuild/fuzz_$f.log"; then
        echo "fuzz_$f: finding, see $findings and $fuzzbuild/fuzz_$f.log"
        found=1
      fi
      grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|cov: .*(DONE|pulse)|ERROR|SUMMARY|property failed" \
        "$fuzzbuild/fuzz_$f.log" | tail -6 || true
    done
    # A finding is fixed, and then kept as fuzz/corpus/<harness>/finding-<what> so the test
    # run replays it (korvel_replay_<harness>).
    exit "$found"
    ;;
  *)
    echo "usage: $0 start|test [--sanitize]|bench|package|fuzz" >&2
    exit 2
    ;;
esac
