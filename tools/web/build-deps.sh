#!/usr/bin/env bash
# Builds the libraries the browser build links, as static WebAssembly libraries in one prefix:
# SDL2, SDL2_image (its own PNG and SVG decoders), FreeType, SDL2_ttf, SDL2_mixer (WAV and
# Vorbis), Box2D and SQLite. The sources are Debian's own (apt-get source), so nothing comes
# from anywhere but the Debian archive. Idempotent: each library is built once, a second run
# only checks.
#
# Usage: tools/web/build-deps.sh        (prefix: $QM_WEB_DEPS, by default build-web-deps/)
set -euo pipefail
source "$(dirname "$0")/env.sh"
jobs=${QM_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 4 ] && jobs=4
deps=$QM_WEB_DEPS
prefix=$deps/prefix
src=$deps/src
mkdir -p "$deps" "$prefix" "$src"
started=$(date +%s)

# --- packages -------------------------------------------------------------------------------
missing=()
while read -r pkg; do
  [ -z "$pkg" ] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$qm_root/tools/web/packages.txt"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $sudo "${apt[@]}" update -qq
  $sudo "${apt[@]}" install -y -qq "${missing[@]}"
fi

# --- emscripten: a writable configuration and cache of our own ------------------------------
if [ ! -f "$EM_CONFIG" ]; then
  mkdir -p "$(dirname "$EM_CONFIG")"
  # Start from Debian's prebuilt system libraries; the variants it lacks are built into the copy.
  rm -rf "$EM_CACHE.tmp"
  cp -a /usr/share/emscripten/cache "$EM_CACHE.tmp"
  rm -f "$EM_CACHE.tmp/cache.lock"
  mv "$EM_CACHE.tmp" "$EM_CACHE"
  sed -e "s|^FROZEN_CACHE.*|FROZEN_CACHE = False|" /usr/share/emscripten/.emscripten > "$EM_CONFIG.tmp"
  printf '\nCACHE = "%s"\n' "$EM_CACHE" >> "$EM_CONFIG.tmp"
  mv "$EM_CONFIG.tmp" "$EM_CONFIG"
fi

# --- sources --------------------------------------------------------------------------------
# apt-get source reads a source list of its own (Debian's archive only) with its own index
# folder, so the machine's apt configuration is never changed.
apt_src=(apt-get -q -o "Dir::Etc::SourceList=$deps/apt/sources.list" -o "Dir::Etc::SourceParts=$deps/apt/none"
         -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache" -o "APT::Sandbox::User=root")
fetch() { # fetch <source package> <unpacked folder glob>
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$2" | head -n1)
  if [ -z "$dir" ]; then
    if [ ! -f "$deps/apt/updated" ]; then
      mkdir -p "$deps/apt/lists/partial" "$deps/apt/none" "$deps/apt/cache/archives/partial"
      . /etc/os-release
      echo "deb-src http://deb.debian.org/debian ${VERSION_CODENAME:-bookworm} main" > "$deps/apt/sources.list"
      "${apt_src[@]}" update -qq
      touch "$deps/apt/updated"
    fi
    (cd "$src" && "${apt_src[@]}" source -qq "$pkg" >/dev/null)
    dir=$(find "$src" -maxdepth 1 -type d -name "$2" | head -n1)
  fi
  [ -n "$dir" ] || { echo "build-deps: no source folder for $pkg" >&2; exit 1; }
  echo "$dir"
}

# --- builds ---------------------------------------------------------------------------------
cmake_lib() { # cmake_lib <name> <source dir> [cmake args...]
  local name=$1 dir=$2
  shift 2
  [ -f "$deps/stamps/$name" ] && return 0
  echo "building $name"
  local b=$deps/build/$name
  rm -rf "$b" && mkdir -p "$deps/build"
  emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" > "$b.log" 2>&1 ||
    { tail -n 30 "$b.log"; exit 1; }
  cmake --build "$b" -j "$jobs" >> "$b.log" 2>&1 || { tail -n 30 "$b.log"; exit 1; }
  cmake --install "$b" >> "$b.log" 2>&1 || { tail -n 30 "$b.log"; exit 1; }
  mkdir -p "$deps/stamps"
  touch "$deps/stamps/$name"
}

cmake_lib sdl2 "$(fetch libsdl2 'libsdl2-2.*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF

cmake_lib sdl2_image "$(fetch libsdl2-image 'libsdl2-image-*')" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF

cmake_lib freetype "$(fetch freetype 'freetype-2.*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

cmake_lib sdl2_ttf "$(fetch libsdl2-ttf 'libsdl2-ttf-*')" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_FREETYPE=ON

cmake_lib sdl2_mixer "$(fetch libsdl2-mixer 'libsdl2-mixer-*')" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF

cmake_lib box2d "$(fetch box2d 'box2d-2.*')" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# SQLite ships as its full source tree; its own makefile writes the one-file amalgamation
# (with the host's tclsh), which is then compiled for the browser.
if [ ! -f "$deps/stamps/sqlite" ]; then
  echo "building sqlite"
  dir=$(fetch sqlite3 'sqlite3-3.*')
  b=$deps/build/sqlite
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$dir/configure" --disable-tcl > "$b.log" 2>&1 && make sqlite3.c >> "$b.log" 2>&1) ||
    { tail -n 30 "$b.log"; exit 1; }
  # No threads and no dynamic extensions in the browser.
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 >> "$b.log" 2>&1 || { tail -n 30 "$b.log"; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  mkdir -p "$deps/stamps"
  touch "$deps/stamps/sqlite"
fi

# nlohmann/json is headers only: Debian's copy, kept apart from the host's other headers.
if [ ! -f "$prefix/include/nlohmann/json.hpp" ]; then
  mkdir -p "$prefix/include"
  cp -r /usr/include/nlohmann "$prefix/include/"
fi

echo "web dependencies ready in $prefix ($(($(date +%s) - started)) s)"
