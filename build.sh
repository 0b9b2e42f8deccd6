#!/usr/bin/env bash
# Builds VelPlot and runs its test suite, first installing what the build needs on Debian.
#   ./build.sh test              optimised build with debug information, then every test
#   ./build.sh test --sanitize   the same, then again as a debug build with ASan and UBSan
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ ninja-build qt6-base-dev qt6-qpa-plugins fonts-dejavu-core)

usage() {
    echo "usage: $0 test [--sanitize]" >&2
    exit 2
}

require_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' \
            || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    if [[ $(id -u) -eq 0 ]]; then
        echo "build.sh: installing ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
    else
        echo "build.sh: missing Debian packages; install them with:" \
             "sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

build_and_test() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir"
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
}

[[ ${1:-} == test ]] || usage
shift
sanitize=false
for arg in "$@"; do
    case $arg in
        --sanitize) sanitize=true ;;
        *) usage ;;
    esac
done

require_packages "${packages[@]}"
build_and_test build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
if $sanitize; then
    build_and_test build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVELPLOT_SANITIZE=ON
fi
