#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the web build compiles itself, at the
# versions the desktop build links where this machine has them installed, and unpacks each once
# into $1/<package>. apt reads a private list of deb-src lines made from the machine's own
# sources, so the system's apt settings stay as they are.
set -euo pipefail
out=${1:?usage: sources.sh FOLDER}
root=$(cd "$(dirname "$0")/../.." && pwd)
# source package, and the binary package whose installed version it should match
libraries=(
  "libsdl2 libsdl2-dev"
  "recastnavigation librecast-dev"
  "bullet libbullet-dev"
  "sqlite3 libsqlite3-dev"
  "openssl libssl-dev"
)

mkdir -p "$out"
out=$(cd "$out" && pwd)
need=()
for entry in "${libraries[@]}"; do
  set -- $entry
  [ -f "$out/$1/.horde-unpacked" ] || need+=("$entry")
done
[ ${#need[@]} -eq 0 ] && exit 0

apt_dir="$out/.apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
mirror=$("$root/scripts/web/toolchain.sh" mirror)
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
{
  echo "deb-src [signed-by=$keyring] $mirror $codename main"
  echo "deb-src [signed-by=$keyring] $mirror $codename-updates main"
} >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=$(id -un)" -o Debug::NoLocking=1)
echo "Reading the Debian source package lists"
apt-get "${apt_opts[@]}" update -qq

for entry in "${need[@]}"; do
  set -- $entry
  pkg=$1 bin=$2
  version=$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || true)
  spec=$pkg
  if [ -n "$version" ] && apt-get "${apt_opts[@]}" source --print-uris "$pkg=$version" >/dev/null 2>&1; then
    spec="$pkg=$version"
  fi
  echo "Fetching the source of $spec"
  work="$out/.fetch-$pkg"
  rm -rf "$work" "$out/$pkg"
  mkdir -p "$work"
  (cd "$work" && apt-get "${apt_opts[@]}" source --download-only -qq "$spec" >/dev/null)
  dsc=$(ls "$work"/*.dsc | head -1)
  dpkg-source --no-check -x "$dsc" "$out/$pkg" >/dev/null
  rm -rf "$work" "$out"/*.tar.* "$out"/*.dsc
  if [ "$pkg" = sqlite3 ]; then
    # The single-file amalgamation is made from the tree by tclsh and small host tools; only
    # its C text goes on to the web compiler.
    echo "Generating SQLite's amalgamation"
    mkdir -p "$out/$pkg/amalgamation"
    (cd "$out/$pkg/amalgamation" && ../configure --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) \
      || { echo "Generating SQLite's amalgamation failed; see $out/$pkg/amalgamation" >&2; exit 1; }
  fi
  echo "${spec}" >"$out/$pkg/.horde-unpacked"
done
