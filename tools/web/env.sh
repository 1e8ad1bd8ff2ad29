# Sourced by the web scripts: where the dependency prefix and emscripten's own files live.
# QM_WEB_DEPS may point at a prefix left on the machine by an earlier run (CI reuses it).
qm_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export QM_WEB_DEPS=${QM_WEB_DEPS:-$qm_root/build-web-deps}
# Debian's emscripten configuration has a frozen cache in /usr/share; the web build keeps a
# writable copy of its own so that the libraries missing from it can be built on first use.
export EM_CONFIG=$QM_WEB_DEPS/emscripten/config
export EM_CACHE=$QM_WEB_DEPS/emscripten/cache
# Nothing in the web build may reach the internet: emscripten's ports stay off.
export EMCC_SKIP_SANITY_CHECK=1
# Emscripten's JavaScript passes use Debian's node modules (acorn, terser), which a node from
# outside Debian does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
