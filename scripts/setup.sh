#!/usr/bin/env bash
# Installs the Debian packages listed in deps/debian-packages.txt that are missing,
# then configures and builds the given preset incrementally. Sourced by ./play and
# ./check; prints the exact install command and exits 1 when it cannot install.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

seabed_install_deps() {
  local want=() missing=()
  mapfile -t want < <(grep -v '^\s*#' "$root/deps/debian-packages.txt" | awk 'NF {print $1}')
  for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "seabed: installing missing packages: ${missing[*]}"
  local cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${cmd[@]}" -qq
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}" -qq
  else
    echo "seabed: cannot install packages here (not root, no sudo). Run:"
    echo "  sudo apt-get update && sudo ${cmd[*]}"
    exit 1
  fi
}

# seabed_build PRESET [TARGET...]
seabed_build() {
  local preset=$1
  shift
  local dir="$root/build/$preset"
  # Configure a new tree, or again when the presets changed since (CMake itself
  # notices changed CMakeLists files while building).
  if [ ! -f "$dir/build.ninja" ] || [ "$root/CMakePresets.json" -nt "$dir/CMakeCache.txt" ]; then
    cmake --preset "$preset" -S "$root" >/dev/null
  fi
  local jobs
  jobs=${SEABED_JOBS:-$(nproc 2>/dev/null || echo 2)}
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j "$jobs" --target "$@"
  else
    cmake --build "$dir" -j "$jobs"
  fi
}

# seabed_build_web: the web dependencies (cached outside the tree, see
# scripts/web-deps.sh), then the page under build/web/app.
seabed_build_web() {
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  local deps
  deps=$("$root/scripts/web-deps.sh" | tail -1)
  local dir="$root/build/web"
  if [ ! -f "$dir/build.ninja" ] || [ "$root/CMakePresets.json" -nt "$dir/CMakeCache.txt" ] ||
    ! grep -q "SEABED_WEB_DEPS:PATH=$deps\$" "$dir/CMakeCache.txt"; then
    cmake --preset web -S "$root" -DSEABED_WEB_DEPS="$deps" >/dev/null
  fi
  cmake --build "$dir" -j "${SEABED_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target seabed
}
