#!/usr/bin/env bash
# Builds the web page into build-web/site: the toolchain and libraries first (once; later runs
# find them done), then the game's own CMake tree configured with Emscripten in
# build-web/game, then the page's files beside the game's.
#   HORDE_JOBS=N   parallel jobs (default: all cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
web="$root/build-web"
jobs=${HORDE_JOBS:-$(nproc)}

scripts/deps.sh --web
scripts/web/toolchain.sh ensure
scripts/web/sources.sh "$web/deps/src"
scripts/web/toolchain.sh run scripts/web/libraries.sh "$web/deps/src" "$web/deps/build" "$web/prefix" "$jobs"

# The fonts the desktop game reads from the system travel in the page's data.
mkdir -p "$web/fonts"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  cmp -s "/usr/share/fonts/truetype/dejavu/$font" "$web/fonts/$font" || cp "/usr/share/fonts/truetype/dejavu/$font" "$web/fonts/"
done

# The same targets as the desktop's, optimised without debug information (it would triple the
# download); asserts stay on as in the desktop's optimised build.
scripts/web/toolchain.sh run emcmake cmake -S "$root" -B "$web/game" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 \
    -DCMAKE_EXE_LINKER_FLAGS_RELWITHDEBINFO=-O2 -DHORDE_WEB_PREFIX="$web/prefix" -DHORDE_WEB_FONTS="$web/fonts" >"$web/configure.log" 2>&1 \
    || { tail -n 30 "$web/configure.log" >&2; exit 1; }
scripts/web/toolchain.sh run cmake --build "$web/game" -j "$jobs" --target horde

# The page: its own files, the game's three, icons (drawn once), and the list of what the
# offline copy holds, versioned by the files' contents.
site="$web/site"
mkdir -p "$site/icons"
cp web/index.html web/page.js web/page.css web/manifest.webmanifest "$site/"
cp "$web/game/horde.js" "$web/game/horde.wasm" "$web/game/horde.data" "$site/"
[ -f "$site/icons/.drawn" ] && [ "$site/icons/.drawn" -nt scripts/web/icons.py ] \
  || { python3 scripts/web/icons.py "$site/icons" && touch "$site/icons/.drawn"; }
python3 scripts/web/site.py "$site" web/sw.js
echo "The web page is in $site"
