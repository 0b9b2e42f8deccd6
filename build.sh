#!/usr/bin/env bash
# Builds VelPlot, first installing what the build needs on Debian, then renders the gallery
# or runs the test suite.
#   ./build.sh gallery           optimised build, then the gallery rendered into a PNG
#   ./build.sh test              optimised build with debug information, then every test
#   ./build.sh test --sanitize   the same, then again as a debug build with ASan and UBSan
#   ./build.sh bench [--benchmark_filter=...]
#                                optimised build, then the benchmarks and their table
set -euo pipefail
cd "$(dirname "$0")"

# Qt's UiTools package needs the OpenGL development files without depending on them.
packages=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-qpa-plugins qt6-svg-dev
          qt6-tools-dev libqt6opengl6-dev fonts-dejavu-core)

usage() {
    echo "usage: $0 gallery | $0 test [--sanitize] | $0 bench [--benchmark_OPTION...]" >&2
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

# Without a session (a fresh or headless machine) Qt wants a private runtime folder.
with_runtime_dir() {
    if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
        export XDG_RUNTIME_DIR=$PWD/build/runtime
        mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    fi
}

configure() {
    cmake -S . -B "$1" -G Ninja -DVELPLOT_BUILD_EXAMPLES=ON "${@:2}"
}

build_and_test() {
    configure "$@"
    cmake --build "$1"
    ctest --test-dir "$1" --output-on-failure -j "$(nproc)"
}

command=${1:-}
shift || true
sanitize=false
bench_args=()
for arg in "$@"; do
    case $command:$arg in
        test:--sanitize) sanitize=true ;;
        bench:--benchmark_*) bench_args+=("$arg") ;;
        *) usage ;;
    esac
done

case $command in
    gallery)
        require_packages "${packages[@]}"
        configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
        cmake --build build/release --target velplot-gallery
        with_runtime_dir
        build/release/examples/gallery/velplot-gallery --output build/velplot-gallery.png
        ;;
    test)
        require_packages "${packages[@]}"
        build_and_test build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
        if $sanitize; then
            build_and_test build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVELPLOT_SANITIZE=ON
        fi
        ;;
    bench)
        require_packages "${packages[@]}" libbenchmark-dev
        cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DVELPLOT_BUILD_TESTS=OFF -DVELPLOT_BUILD_BENCHMARKS=ON
        cmake --build build/bench
        with_runtime_dir
        build/bench/bench/velplot-bench "${bench_args[@]}"
        ;;
    *) usage ;;
esac
