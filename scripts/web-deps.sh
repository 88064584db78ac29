#!/usr/bin/env bash
# Builds SDL2, Bullet and SQLite for the web from Debian's own source packages, at
# pinned versions, with Emscripten (never its "ports", which download from the
# internet). The result goes to a cache outside the clone, keyed on the versions and
# the flags, and is reused when present:
#   ${SEABED_WEB_DEPS:-${XDG_CACHE_HOME:-~/.cache}/seabed-web-deps}/<key>/{include,lib}
# Prints that folder on its last line. SDL's configure is slow (minutes, serial):
# a machine that has the cache skips it, a new machine builds it once.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

sdl_ver=2.26.5+dfsg-1
bullet_ver=3.24+dfsg-2
sqlite_ver=3.40.1-2+deb12u2
sdl_flags="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF"
bullet_flags="-DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET2_DEMOS=OFF \
-DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF \
-DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF -DUSE_DOUBLE_PRECISION=OFF"
sqlite_flags="-O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION"
opt="-O2"
key=$(printf '%s\n' "$sdl_ver" "$bullet_ver" "$sqlite_ver" "$sdl_flags" "$bullet_flags" \
  "$sqlite_flags" "$opt" "$(dpkg-query -W -f='${Version}' emscripten)" | sha256sum | cut -c1-16)
cache=${SEABED_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/seabed-web-deps}
out=$cache/$key
if [ -f "$out/done" ]; then
  echo "$out"
  exit 0
fi
log() { echo "web-deps: $*" >&2; }
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif sudo -n true 2>/dev/null; then sudo "$@"; else
    log "needs root for: $*"
    exit 1
  fi
}

# A deb-src entry for the same archive the machine installs from.
src_list=/etc/apt/sources.list.d/seabed-deb-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  log "adding a deb-src entry for the Debian archive ($src_list)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$src_list" >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      as_root tee /etc/apt/sources.list.d/seabed-deb-src.list >/dev/null
  fi
  for i in 1 2 3 4 5 6; do as_root apt-get update -qq && break || sleep 10; done
fi

work=$cache/work-$key
rm -rf "$work" "$out"
mkdir -p "$work" "$out/include" "$out/lib"
cd "$work"
log "fetching the sources (libsdl2 $sdl_ver, bullet $bullet_ver, sqlite3 $sqlite_ver)"
apt-get source -qq --download-only "libsdl2=$sdl_ver" "bullet=$bullet_ver" "sqlite3=$sqlite_ver" >/dev/null
for d in *.dsc; do dpkg-source -x --skip-patches "$d" >/dev/null 2>&1 || dpkg-source -x "$d" >/dev/null; done
sdl_src=$(ls -d libsdl2-*/ | head -1)
bullet_src=$(ls -d bullet-*/ | head -1)
sqlite_src=$(ls -d sqlite3-*/ | head -1)
jobs=${SEABED_JOBS:-$(nproc 2>/dev/null || echo 2)}

build_sqlite() {
  log "SQLite: amalgamation (host tools), then wasm"
  mkdir -p sqlite-host && cd sqlite-host
  "../$sqlite_src/configure" --disable-tcl >/dev/null
  make -s sqlite3.c >/dev/null 2>&1
  # shellcheck disable=SC2086
  emcc $sqlite_flags -c sqlite3.c -o sqlite3.o
  emar rcs "$out/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h "$out/include/"
  cd ..
}
build_bullet() {
  log "Bullet: BulletDynamics BulletCollision LinearMath"
  # shellcheck disable=SC2086
  emcmake cmake -S "$bullet_src" -B bullet-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$opt -DNDEBUG" $bullet_flags >/dev/null
  cmake --build bullet-build -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  find bullet-build -name 'lib*.a' -exec cp {} "$out/lib/" \;
  mkdir -p "$out/include/bullet"
  (cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$out/include/bullet/" \;)
}
build_sdl() {
  log "SDL2: configure (several minutes, serial try-compiles) and build"
  # shellcheck disable=SC2086
  emcmake cmake -S "$sdl_src" -B sdl-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" $sdl_flags >sdl-configure.log 2>&1 ||
    { tail -20 sdl-configure.log >&2; exit 1; }
  cmake --build sdl-build -j "$jobs" >/dev/null
  cmake --install sdl-build --prefix "$out" >/dev/null
}
# SDL's configure takes minutes on one core: the other two run beside it.
build_sdl &
sdl_pid=$!
build_bullet
build_sqlite
wait $sdl_pid
printf '%s\n' "libsdl2 $sdl_ver" "bullet $bullet_ver" "sqlite3 $sqlite_ver" >"$out/versions"
touch "$out/done"
cd / && rm -rf "$work"
log "built into $out"
echo "$out"
