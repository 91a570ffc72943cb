# Installs the Debian packages the build needs, only those missing.
# Sourced by scripts/run and scripts/test.

# What the programs need to build.
paxmere_packages="cmake g++ make pkg-config libncurses-dev portaudio19-dev \
libsndfile1-dev librtmidi-dev libasound2-dev libjack-jackd2-dev libnats-dev"
# What the tests need besides: GoogleTest, tmux for the terminal tests,
# multimon-ng (with sox, which it reads sound files through) to decode the
# Morse audio files, a JACK server (its dummy backend needs no sound
# card) with the library the tests play and record through, and for the
# key paddle in a real terminal an X server without a screen, kitty with
# Mesa's software renderer and a monospaced font, xte to press keys, and
# the NATS server that "On the air" is tested against, with openssl to
# make the certificates of its TLS listeners.
paxmere_test_packages="libgtest-dev libgmock-dev tmux multimon-ng sox jackd2 \
libjack-jackd2-dev xvfb kitty libgl1-mesa-dri fonts-dejavu-core xautomation \
nats-server openssl"

# What scripts/bench needs besides: Google Benchmark.
paxmere_bench_packages="libbenchmark-dev"
# What scripts/fuzz and the ThreadSanitizer pass of scripts/test need
# besides: clang with its sanitizer runtimes and libFuzzer.
paxmere_clang_packages="clang libclang-rt-dev"

# What the web build needs (scripts/run --web, the browser pass of
# scripts/test): Emscripten, Node for its compiler and the browser test,
# and Chromium to run the page in.
paxmere_web_packages="emscripten nodejs"
paxmere_web_test_packages="chromium"

# What scripts/package needs besides the web build's: dpkg-shlibdeps and
# dpkg-buildflags, and file, which CPack reads the programs with.
paxmere_package_packages="dpkg-dev file"
# What the package's test needs besides (tests/package_test.sh): lintian,
# desktop-file-validate, man, and util-linux's setpriv to run a program
# as a user without the serial group.
paxmere_package_test_packages="lintian desktop-file-utils man-db util-linux"

# Configures and builds the static site of the browser in DIR (DIR/site).
# Debian's Emscripten needs Node to find Debian's own node modules.
paxmere_build_web() {
  local dir="$1"
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  emcmake cmake -S "$paxmere_root" -B "$dir" -DPAXMERE_WEB=ON \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

# Compiler flags of the sanitizer build (scripts/test).
paxmere_sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined \
-fno-omit-frame-pointer"

# Compiler flags of the clang ThreadSanitizer build (scripts/test). clang
# warns of brace elision in aggregate tables, where g++ does not.
paxmere_tsan="-fsanitize=thread -fno-omit-frame-pointer -Wno-error=missing-braces"

paxmere_install_missing() {
  local missing=()
  local pkg
  for pkg in $paxmere_packages "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null |
        grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing Debian packages: ${missing[*]}" >&2
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
      sudo="sudo"
    else
      echo "Please install as root: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  $sudo apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# paxmere_build DIR [CMAKE_OPTION...] [-- TARGET...]: configures DIR and
# builds the targets named after "--", or everything.
paxmere_build() {
  local dir="$1"
  shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    options+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  targets=("$@")
  cmake -S "$paxmere_root" -B "$dir" "${options[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
}

# paxmere_progress LOG: what a build prints, kept whole in LOG and shown
# on a terminal as one line that follows it ("[ 42%] Building ..."), so
# a first build that takes a minute shows how far it is. Elsewhere only
# LOG gets it.
paxmere_progress() {
  local log="$1" line
  : >"$log"
  if [ ! -t 2 ]; then
    cat >>"$log"
    return 0
  fi
  local width
  width=$(( $(tput cols 2>/dev/null || echo 80) - 1 ))
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    case "$line" in
      "["*"%]"*) printf '\r\033[K%s' "${line:0:$width}" >&2 ;;
    esac
  done
  printf '\r\033[K' >&2
}
