#!/usr/bin/env bash
# Builds the page and serves it on 127.0.0.1 (port QM_WEB_PORT, 8080 by default) until stopped.
set -euo pipefail
source "$(dirname "$0")/env.sh"
web=${QM_WEB_BUILD:-$qm_root/build-web}
port=${QM_WEB_PORT:-8080}
[ "${QM_WEB_NO_BUILD:-0}" = 1 ] || "$qm_root/tools/web/build.sh"
echo "Quillmoor is served at http://127.0.0.1:$port/index.html (Ctrl-C stops)"
exec python3 "$qm_root/tools/web/serve.py" "$web/page" "$port"
