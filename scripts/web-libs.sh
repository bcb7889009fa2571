#!/usr/bin/env bash
# Builds the two libraries the web build needs that Emscripten does not ship, SDL2 and
# Bullet, for WebAssembly from Debian's own source packages, into build-web/libs/prefix
# (RINGWAKE_WEB_LIBS moves build-web/libs): static archives, headers, bullet.pc and an
# SDL2Config.cmake. A second run with the archives in place (Bullet's built with the same flags)
# does nothing.
#
# The source packages come through apt with a source list of our own under
# build-web/libs/apt, so the machine's apt setup is left as it is. Both libraries are
# compiled file by file with emcc: SDL2 with the Emscripten configuration header it ships
# (its CMake configure runs hundreds of checks, each a compiler start, which takes
# minutes), Bullet from its three single-file bundles, single precision as on the desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
libs=${RINGWAKE_WEB_LIBS:-$PWD/build-web/libs}
prefix=$libs/prefix
jobs=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Bullet is built as the game's own code is, with no multiply and add fused into one rounding
# (see docs/deterministic-simulation.md); archives built with other flags are built again.
bullet_flags=(-O2 -DNDEBUG -ffp-contract=off -w)
bullet_stamp=$prefix/lib/bullet.flags
if [[ -f $prefix/lib/libSDL2.a && -f $prefix/lib/libBulletDynamics.a &&
      -f $prefix/lib/pkgconfig/bullet.pc && -f $prefix/lib/cmake/SDL2/SDL2Config.cmake &&
      $(cat "$bullet_stamp" 2>/dev/null) == "${bullet_flags[*]}" ]]; then
  exit 0
fi

# ---- Sources, through a private apt source list ----
apt_dir=$libs/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache/archives/partial" "$libs/src"
# The mirror the machine's own sources name; Debian's when none is found.
mirror=$(grep -rhoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ \
  2>/dev/null | head -1 | tr -d ' ' || true)
mirror=${mirror:-http://deb.debian.org/debian}
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" \
  >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -qq)
find_source() { compgen -G "$libs/src/$1" | head -1 || true; }
if [[ -z $(find_source 'libsdl2-*/include/SDL.h') ||
      -z $(find_source 'bullet-*/src/btBulletDynamicsAll.cpp') ]]; then
  echo "Fetching the source packages of SDL2 and Bullet (apt-get source)"
  apt-get "${apt_opts[@]}" update
  (cd "$libs/src" && apt-get "${apt_opts[@]}" source libsdl2 bullet)
fi
sdl_src=$(find_source 'libsdl2-*/include/SDL.h')
sdl_src=${sdl_src%/include/SDL.h}
bullet_src=$(find_source 'bullet-*/src/btBulletDynamicsAll.cpp')
bullet_src=${bullet_src%/src/btBulletDynamicsAll.cpp}
[[ -n $sdl_src && -n $bullet_src ]] || { echo "web-libs: the source packages are missing" >&2; exit 1; }

# Compiles every source after "--" into OBJDIR, JOBS at a time, and archives them as LIB.
#   compile_archive LIB OBJDIR COMPILER FLAGS... -- SOURCES...
compile_archive() {
  local lib=$1 objdir=$2 compiler=$3
  shift 3
  local flags=()
  while [[ $1 != -- ]]; do flags+=("$1"); shift; done
  shift
  rm -rf "$objdir" && mkdir -p "$objdir"
  local i=0 running=0 failed=0
  for src in "$@"; do
    "$compiler" "${flags[@]}" -c "$src" -o "$objdir/$((i++))-$(basename "$src").o" &
    if ((++running >= jobs)); then
      wait -n || failed=1
      running=$((running - 1))
    fi
  done
  while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
  done
  ((failed == 0)) || { echo "web-libs: compiling $(basename "$lib") failed" >&2; exit 1; }
  rm -f "$lib"
  emar rcs "$lib" "$objdir"/*.o
}

mkdir -p "$prefix/lib/pkgconfig" "$prefix/lib/cmake/SDL2" "$prefix/include"

# ---- SDL2: video, events, touch, keyboard and mouse on the page's canvas ----
if [[ -f $prefix/lib/libSDL2.a && -f $prefix/lib/cmake/SDL2/SDL2Config.cmake ]]; then
  echo "SDL2 for WebAssembly is built already"
else
  echo "Building SDL2 for WebAssembly from $(basename "$sdl_src")"
  sdl_dirs=(. atomic audio audio/dummy audio/disk audio/emscripten cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten libm
    loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render
    render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer
    timer/unix video video/emscripten video/yuv2rgb)
  sdl_sources=()
  for d in "${sdl_dirs[@]}"; do
    for f in "$sdl_src/src/$d"/*.c; do
      # hidapi's folder also holds its platform back ends; only its front is built (it is off).
      [[ $d == hidapi && $(basename "$f") != SDL_hidapi.c ]] && continue
      sdl_sources+=("$f")
    done
  done
  compile_archive "$prefix/lib/libSDL2.a" "$libs/obj/sdl2" emcc -O2 -DNDEBUG -w \
    -I"$sdl_src/include" -- "${sdl_sources[@]}"
  rm -rf "$prefix/include/SDL2" && cp -r "$sdl_src/include" "$prefix/include/SDL2"
  cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<CMAKE
# SDL2 built for WebAssembly by scripts/web-libs.sh.
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES
    IMPORTED_LOCATION "$prefix/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include/SDL2")
endif()
set(SDL2_FOUND TRUE)
CMAKE
fi

# ---- Bullet: the three single-file bundles, single precision ----
echo "Building Bullet for WebAssembly from $(basename "$bullet_src")"
for part in LinearMath:btLinearMathAll BulletCollision:btBulletCollisionAll \
            BulletDynamics:btBulletDynamicsAll; do
  compile_archive "$prefix/lib/lib${part%%:*}.a" "$libs/obj/${part%%:*}" em++ "${bullet_flags[@]}" \
    -I"$bullet_src/src" -- "$bullet_src/src/${part#*:}.cpp"
done
echo "${bullet_flags[*]}" >"$bullet_stamp"
rm -rf "$prefix/include/bullet" && mkdir -p "$prefix/include/bullet"
(cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
bullet_version=$(basename "$bullet_src" | sed 's/^bullet-//; s/+.*//')
cat >"$prefix/lib/pkgconfig/bullet.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/bullet

Name: bullet
Description: Bullet physics, built for WebAssembly by scripts/web-libs.sh
Version: $bullet_version
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}
PC
echo "SDL2 and Bullet for WebAssembly are in $prefix"
