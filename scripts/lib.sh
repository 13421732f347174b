# Shared by the project's scripts: Debian packages, the build, root rights.
# shellcheck shell=bash

KALVERO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KALVERO_BUILD_DIR:-$KALVERO_ROOT/build}"

# Everything the program, its tests and its benchmarks need on Debian 12.
KALVERO_PACKAGES=(
  build-essential cmake pkg-config lld ccache
  qt6-base-dev libgl-dev qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird3.0-examples
  libarchive-dev libsodium-dev
  fonts-liberation2 fonts-wine fonts-noto-color-emoji
  zbar-tools poppler-utils socat iproute2 systemd
  libcpp-httplib-dev libqrencode-dev chromium wrk python3
  xvfb xauth
  lintian
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs with apt-get only the packages that are missing.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# build_project [type] [build dir] [extra compiler flags] [target...]
# The extra flags are also passed to the link, for the sanitizers. Without
# targets everything is built (programs, tests, benchmarks, the package's
# files); with them, only those and what they need.
build_project() {
  local type="${1:-RelWithDebInfo}" dir="${2:-$BUILD_DIR}" flags="${3:-}"
  shift $(( $# < 3 ? $# : 3 ))
  local targets=()
  if [ $# -gt 0 ]; then targets=(--target "$@"); fi
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$KALVERO_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DKALVERO_TEST_SERVER_KEY_FILE="$KALVERO_SERVER_KEY_FILE" >/dev/null
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}

# Compilations are cached across checkouts of the project on one machine (a
# fresh clone for every test run builds only what changed): paths are hashed
# relative to the checkout, and the compile folder is left out of the hash,
# so debug information may name the folder of the checkout that first built a
# file.
export CCACHE_BASEDIR="$KALVERO_ROOT"
export CCACHE_NOHASHDIR=1

# The key of the scripts' own Firebird server (SYSDBA's password there): the
# file firebird-server.sh writes when it starts the server, and that the
# program, the tests and the benchmarks read in place of an installed key.
export KALVERO_SERVER_KEY_FILE="${KALVERO_SERVER_KEY_FILE:-/tmp/kalvero-fbguard.key}"
