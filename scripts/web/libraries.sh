#!/usr/bin/env bash
# Runs inside the web toolchain: compiles the libraries' Debian sources with Emscripten into
# one prefix, with the pkg-config files and CMake packages the game's CMakeLists looks for.
# Each library is built once (a stamp in the prefix says so) and they build side by side,
# since SDL's long configure step is mostly serial.
#   libraries.sh SOURCES BUILD PREFIX JOBS
set -euo pipefail
src=$1 build=$2 prefix=$3 jobs=${4:-2}
mkdir -p "$build" "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/.stamps"
export CFLAGS="-O2" CXXFLAGS="-O2"

cmake_lib() {
  local name=$1 dir=$2; shift 2
  emcmake cmake -S "$dir" -B "$build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$build/$name" -j "$jobs"
  cmake --install "$build/$name"
}

build_recast() {
  cmake_lib recast "$src/recastnavigation" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
}

build_bullet() {
  cmake_lib bullet "$src/bullet" -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
  # The pkg-config file names the folders as Bullet's CMake saw them; make sure it is there.
  [ -f "$prefix/lib/pkgconfig/bullet.pc" ] || cat >"$prefix/lib/pkgconfig/bullet.pc" <<PC
prefix=$prefix
Name: bullet
Description: Bullet physics, built for the web
Version: 2.89
Cflags: -I\${prefix}/include/bullet
Libs: -L\${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath
PC
}

build_sdl() {
  # SDL's own Emscripten backend (canvas, touch, keyboard, gamepads, the browser's audio), built
  # from its ready-made Emscripten configuration (include/SDL_config_emscripten.h): SDL's CMake
  # would spend minutes probing a compiler whose answers are known.
  local s="$src/libsdl2" b="$build/sdl"
  local dirs=". atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten joystick/virtual
    libm loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render
    render/software render/opengles2 sensor sensor/dummy stdlib thread thread/generic timer
    timer/unix video video/yuv2rgb video/emscripten"
  rm -rf "$b"
  mkdir -p "$b/obj"
  local files=()
  for d in $dirs; do
    for f in "$s/src/$d"/*.c; do files+=("$f"); done
  done
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
    'o="$0/obj/$(echo "$1" | sed "s|.*/src/||; s|^\./||; s|/|_|g").o"; emcc -O2 -I"$2/include" -idirafter "$2/src/video/khronos" -c "$1" -o "$o"' \
    "$b" {} "$s"
  rm -f "$prefix/lib/libSDL2.a"
  emar rcs "$prefix/lib/libSDL2.a" "$b"/obj/*.o
  rm -rf "$prefix/include/SDL2"
  mkdir -p "$prefix/include/SDL2"
  cp "$s"/include/*.h "$prefix/include/SDL2/"
}

build_sqlite() {
  local b="$build/sqlite"
  mkdir -p "$b"
  # The amalgamation was generated from the source tree with the host's compiler (sources.sh).
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$src/sqlite3/amalgamation/sqlite3.c" -o "$b/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$src/sqlite3/amalgamation/sqlite3.h" "$src/sqlite3/amalgamation/sqlite3ext.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
Name: SQLite
Description: SQLite, built for the web
Version: 3
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lsqlite3
PC
}

build_openssl() {
  local b="$build/openssl"
  rm -rf "$b"
  cp -a "$src/openssl" "$b"
  # Only the cipher library, in portable C: no assembly, threads, sockets or engines.
  (cd "$b" && ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock \
      no-ui-console no-tests no-afalgeng no-async CC=emcc AR=emar RANLIB=emranlib >/dev/null &&
   make -j "$jobs" build_generated >/dev/null && make -j "$jobs" libcrypto.a >/dev/null)
  cp "$b/libcrypto.a" "$prefix/lib/"
  rm -rf "$prefix/include/openssl"
  cp -r "$b/include/openssl" "$prefix/include/"
}

# Header-only libraries and the ones the browser itself provides.
build_headers() {
  rm -rf "$prefix/include/glm" "$prefix/include/nlohmann" "$prefix/include/stb" "$prefix/share/cmake/nlohmann_json"
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/stb "$prefix/include/"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  cat >"$prefix/lib/pkgconfig/glm.pc" <<PC
prefix=$prefix
Name: GLM
Description: OpenGL Mathematics
Version: 1
Cflags: -I\${prefix}/include
PC
  # WebGL 2 comes with Emscripten's GLES3 headers and OpenAL with its Web Audio library.
  cat >"$prefix/lib/pkgconfig/epoxy.pc" <<PC
Name: epoxy
Description: WebGL 2 through Emscripten's OpenGL ES 3 headers
Version: 1
Cflags:
Libs:
PC
  cat >"$prefix/lib/pkgconfig/openal.pc" <<PC
Name: OpenAL
Description: Emscripten's OpenAL over Web Audio
Version: 1
Cflags:
Libs: -lopenal
PC
}

pids=()
names=()
for lib in headers recast bullet sqlite openssl sdl; do
  [ -f "$prefix/.stamps/$lib" ] && continue
  (
    trap 'rc=$?; [ $rc -eq 0 ] || { echo "Building $lib for the web failed; the end of $build/$lib.log:" >&2; tail -n 30 "$build/$lib.log" >&2; }' EXIT
    build_$lib >"$build/$lib.log" 2>&1
    touch "$prefix/.stamps/$lib"
  ) &
  pids+=($!)
  names+=("$lib")
done
[ ${#pids[@]} -gt 0 ] && echo "Building for the web: ${names[*]}"
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
