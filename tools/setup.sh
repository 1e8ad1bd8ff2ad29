#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that are missing, then configures a build.
# Usage: tools/setup.sh <build-dir> [extra cmake args...]
# A build folder that exists already is configured again only when one of the -D settings
# given differs from the one it was made with.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build dir}
shift

missing=()
while read -r pkg; do
  [ -z "$pkg" ] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$root/tools/packages.txt"

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # Another apt (an unattended upgrade, a second checkout's setup) may hold the package lock;
  # wait for it rather than fail.
  apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  $sudo "${apt[@]}" update -qq
  $sudo "${apt[@]}" install -y -qq "${missing[@]}"
fi

# True when the build folder's cache holds every -DNAME[:TYPE]=VALUE given.
configured_as_asked() {
  local cache="$build/CMakeCache.txt" arg name value
  [ -f "$build/build.ninja" ] && [ -f "$cache" ] || return 1
  for arg in "$@"; do
    [[ $arg == -D*=* ]] || return 1
    name=${arg#-D}
    value=${name#*=}
    name=${name%%=*}
    name=${name%%:*}
    grep -qxF -- "$(grep -m1 "^$name:[A-Z]*=" "$cache" | cut -d= -f1)=$value" "$cache" || return 1
  done
}

if ! configured_as_asked "$@"; then
  if [ -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" "$@"
  else
    cmake -S "$root" -B "$build" -G Ninja "$@"
  fi
fi
