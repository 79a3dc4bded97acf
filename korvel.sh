#!/usr/bin/env bash
# Korvel developer entry point.
#   ./korvel.sh start   install what is missing, build, start the program
#   ./korvel.sh test    install what is missing, build, run the whole test suite
#   ./korvel.sh bench   install, build and run the benchmarks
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

configure_and_build() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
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
  *)
    echo "usage: $0 start|test|bench" >&2
    exit 2
    ;;
esac
