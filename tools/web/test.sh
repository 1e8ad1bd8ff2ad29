#!/usr/bin/env bash
# The browser test: builds the page (tools/web/build.sh) unless QM_WEB_NO_BUILD=1, then plays
# it in Debian's headless Chromium (tools/web/browser_test.py). Screenshots of the home screen
# and of mission 1's first round go to docs/screenshots/web/ (or QM_WEB_SHOTS).
set -euo pipefail
source "$(dirname "$0")/env.sh"
web=${QM_WEB_BUILD:-$qm_root/build-web}
shots=${QM_WEB_SHOTS:-$qm_root/docs/screenshots/web}
[ "${QM_WEB_NO_BUILD:-0}" = 1 ] || "$qm_root/tools/web/build.sh"
mkdir -p "$shots"
exec python3 "$qm_root/tools/web/browser_test.py" "$web/page" "$qm_root/assets" --shots "$shots"
