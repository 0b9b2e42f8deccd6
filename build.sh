#!/usr/bin/env bash
# Builds VelPlot, first installing what the build needs on Debian, then renders the gallery
# or runs the test suite.
#   ./build.sh gallery           optimised build, then the gallery rendered into a PNG
#   ./build.sh test              optimised build with debug information, then every test
#   ./build.sh test --sanitize   the same, then again built by clang with ASan, UBSan and
#                                LeakSanitizer, and once more with ThreadSanitizer, which
#                                also runs a short pass of the benchmarks, stopping at the
#                                first report
#   ./build.sh test --fuzz[=SECONDS]
#                                the same, then the fuzzer for SECONDS (60) on the seeds
#   ./build.sh test --stress[=PAINTS]
#                                the same, then PAINTS (3000) paints of a changing widget,
#                                each compared with a fresh widget's
#   ./build.sh test --docs       the same, then the reference documentation, as below
#   ./build.sh bench [--benchmark_filter=...]
#                                optimised build, then the benchmarks and their table
#   ./build.sh package           optimised build for the /usr prefix, then its .tar.gz and
#                                Debian packages under build/package
#   ./build.sh docs              the reference documentation, HTML and a Qt help file,
#                                stopping at any warning, such as an undocumented member
set -euo pipefail
cd "$(dirname "$0")"

# Qt's UiTools package needs the OpenGL development files without depending on them;
# making and unpacking the Debian packages, which a test does too, needs dpkg-dev and file.
packages=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-qpa-plugins qt6-svg-dev
          qt6-tools-dev libqt6opengl6-dev fonts-dejavu-core dpkg-dev file)
# The reference documentation's, on top: qhelpgenerator writes the .qch, sqlite3 reads it back.
docs_packages=(doxygen graphviz qt6-documentation-tools sqlite3)

usage() {
    echo "usage: $0 gallery | $0 test [--sanitize] [--fuzz[=SECONDS]] [--stress[=PAINTS]] [--docs] | $0 bench [--benchmark_OPTION...] | $0 package | $0 docs" >&2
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

# The project's own builds stop at any warning; the CMake option is off for everyone else.
configure() {
    cmake -S . -B "$1" -G Ninja -DVELPLOT_WARNINGS_AS_ERRORS=ON -DVELPLOT_BUILD_EXAMPLES=ON "${@:2}"
}

build_and_test() {
    configure "$@"
    cmake --build "$1"
    ctest --test-dir "$1" --output-on-failure -j "$(nproc)"
}

# Every paint case once, checked against its floor, then a few timed loops of the cases
# whose helpers share work, all under ThreadSanitizer.
tsan_bench() {
    with_runtime_dir
    local options=halt_on_error=1:suppressions=$PWD/tests/tsan.supp
    TSAN_OPTIONS=$options "$1" --verify
    TSAN_OPTIONS=$options "$1" --benchmark_min_time=0.01 --benchmark_repetitions=1 \
        --benchmark_filter='^(Labels|LabelsOnLine|Scatter/Letter|PointsUnderPoint)'
}

# Builds the fuzzer and runs it on a copy of the seeds: an input that takes 5 seconds
# counts as a hang, and any crash, hang, leak or sanitizer report fails the run.
fuzz() {
    cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELPLOT_WARNINGS_AS_ERRORS=ON
    cmake --build build/fuzz
    with_runtime_dir
    local work=build/fuzz/corpus
    rm -rf "$work" build/fuzz/artifacts
    mkdir -p "$work" build/fuzz/artifacts
    build/fuzz/velplot-fuzz -max_total_time="$1" -timeout=5 -rss_limit_mb=4096 \
        -detect_leaks=1 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ \
        "$work" tests/fuzz/corpus
}

# Doxygen's HTML and the .qch, without building the library; any warning fails.
docs() {
    require_packages "${packages[@]}" "${docs_packages[@]}"
    configure build/docs -DVELPLOT_BUILD_DOCS=ON -DVELPLOT_BUILD_TESTS=OFF \
        -DVELPLOT_BUILD_EXAMPLES=OFF -DVELPLOT_BUILD_DESIGNER_PLUGIN=OFF
    with_runtime_dir
    cmake --build build/docs --target velplot_docs
    echo "build.sh: the reference is in build/docs/docs/html/index.html and build/docs/docs/velplot.qch"
}

command=${1:-}
shift || true
sanitize=false
fuzz_seconds=0
stress_paints=0
build_docs=false
bench_args=()
for arg in "$@"; do
    case $command:$arg in
        test:--sanitize) sanitize=true ;;
        test:--fuzz) fuzz_seconds=60 ;;
        test:--fuzz=*)
            fuzz_seconds=${arg#--fuzz=}
            [[ $fuzz_seconds =~ ^[1-9][0-9]{0,5}$ ]] || usage
            ;;
        test:--docs) build_docs=true ;;
        test:--stress) stress_paints=3000 ;;
        test:--stress=*)
            stress_paints=${arg#--stress=}
            [[ $stress_paints =~ ^[1-9][0-9]{0,6}$ ]] || usage
            ;;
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
        if $sanitize || ((fuzz_seconds > 0)); then
            require_packages clang libclang-rt-14-dev
        fi
        if $sanitize; then
            require_packages libbenchmark-dev
            export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
            export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
            build_and_test build/asan -DCMAKE_CXX_COMPILER=clang++ \
                -DCMAKE_BUILD_TYPE=Debug -DVELPLOT_SANITIZE=address
            build_and_test build/tsan -DCMAKE_CXX_COMPILER=clang++ \
                -DCMAKE_BUILD_TYPE=Debug -DVELPLOT_SANITIZE=thread \
                -DVELPLOT_BUILD_BENCHMARKS=ON
            tsan_bench build/tsan/bench/velplot-bench
        fi
        if ((fuzz_seconds > 0)); then
            fuzz "$fuzz_seconds"
        fi
        if ((stress_paints > 0)); then
            with_runtime_dir
            build/release/tests/stress/velplot-stress --paints="$stress_paints"
        fi
        if $build_docs; then
            docs
        fi
        ;;
    bench)
        require_packages "${packages[@]}" libbenchmark-dev
        cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DVELPLOT_BUILD_TESTS=OFF -DVELPLOT_BUILD_BENCHMARKS=ON -DVELPLOT_WARNINGS_AS_ERRORS=ON
        cmake --build build/bench
        with_runtime_dir
        build/bench/bench/velplot-bench "${bench_args[@]}"
        ;;
    package)
        require_packages "${packages[@]}"
        cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
            -DVELPLOT_BUILD_TESTS=OFF -DVELPLOT_WARNINGS_AS_ERRORS=ON
        cmake --build build/package
        (cd build/package && cpack)
        ;;
    docs) docs ;;
    *) usage ;;
esac
