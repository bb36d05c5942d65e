#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Serves the web build's page (build/web/, made by `cmake --build --preset web`) to this machine
# only: http://127.0.0.1:8080/ by default. The page needs no special headers (no threads, so no
# cross-origin isolation); any static web host serves it the same way.
#   scripts/serve-web.sh [--port N] [--dir FOLDER]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
port=8080
dir=$repo/build/web
while [ $# -gt 0 ]; do
  case $1 in
    --port) port=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    -h|--help) sed -n '3,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "serve-web: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
if [ ! -f "$dir/index.html" ] || [ ! -f "$dir/hushrun.js" ]; then
  echo "serve-web: no page in $dir: run cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
echo "serve-web: Hush Run at http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
