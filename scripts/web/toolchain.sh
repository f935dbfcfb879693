#!/usr/bin/env bash
# The web build's compiler: Debian 13's emscripten in a minimal Debian 13 tree made by
# debootstrap, used through chroot with the work tree bind-mounted at its own path. Debian 12's
# emscripten is older (3.1.6) and its C++ library lacks <coroutine>, which the engine's routines
# are built on, so that one cannot build the game unchanged.
#
#   scripts/web/toolchain.sh ensure          make the tree once (about 3 minutes, 3 GB)
#   scripts/web/toolchain.sh run CMD ARGS…   run a command inside it, in the current folder
#
# The tree lives in $HORDE_WEB_TOOLCHAIN (default: build-web/toolchain in the work tree). The
# mirror is the one this machine's apt already uses; no host name is written here.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tree=${HORDE_WEB_TOOLCHAIN:-$root/build-web/toolchain}
suite=trixie
packages=emscripten,cmake,make,ninja-build,perl,tcl,pkgconf,python3,nodejs,nlohmann-json3-dev,libglm-dev,libstb-dev

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The first plain Debian archive in the machine's apt sources (deb822 or one-line form).
mirror() {
  local uri=""
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    uri=$(awk 'tolower($1)=="uris:" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/*.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1=="deb" && $0 !~ /security/ {for (i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || { echo "No Debian archive found in this machine's apt sources." >&2; exit 1; }
  echo "$uri"
}

ensure() {
  [ -f "$tree/.horde-ready" ] && return 0
  command -v debootstrap >/dev/null || { echo "debootstrap is missing: run scripts/deps.sh --web" >&2; exit 1; }
  echo "Making the web toolchain (Debian $suite's emscripten) in $tree; this takes a few minutes."
  $sudo rm -rf "$tree.partial"
  mkdir -p "$(dirname "$tree")"
  $sudo debootstrap --variant=minbase --include="$packages" "$suite" "$tree.partial" "$(mirror)" \
    >"$(dirname "$tree")/debootstrap.log" 2>&1 \
    || { tail -20 "$(dirname "$tree")/debootstrap.log" >&2; echo "debootstrap failed; see $(dirname "$tree")/debootstrap.log" >&2; exit 1; }
  $sudo touch "$tree.partial/.horde-ready"
  $sudo rm -rf "$tree"
  $sudo mv "$tree.partial" "$tree"
}

# Runs inside a private mount namespace, so the bind mounts vanish with the command however it
# ends and parallel runs do not see each other's.
run() {
  ensure
  local here uid gid
  here=$(pwd)
  uid=$(id -u) gid=$(id -g)
  $sudo unshare --mount --propagation private -- /bin/sh -ec '
    tree=$1 root=$2 here=$3 uid=$4 gid=$5; shift 5
    mkdir -p "$tree$root" "$tree/proc" "$tree/dev"
    mount --bind "$root" "$tree$root"
    mount -t proc proc "$tree/proc"
    mount --bind /dev "$tree/dev"
    exec chroot --userspec="$uid:$gid" "$tree" /usr/bin/env -i \
      PATH=/usr/local/bin:/usr/bin:/bin HOME=/tmp LANG=C.UTF-8 \
      EMCC_SKIP_SANITY_CHECK=1 \
      /bin/sh -c "cd \"\$0\" && exec \"\$@\"" "$here" "$@"
  ' sh "$tree" "$root" "$here" "$uid" "$gid" "$@"
}

case "${1:-}" in
  ensure) ensure ;;
  run) shift; run "$@" ;;
  mirror) mirror ;;
  *) echo "usage: $0 ensure | run CMD [ARGS…] | mirror" >&2; exit 2 ;;
esac
