#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that CI runs before building: every include follows the layer table (only the platform
# layer and its own tests reach SDL, OpenGL or SQLite; see scripts/check-layers.py), and every
# C++ file is formatted as .clang-format says. Both read the files on disk, committed or not, so
# a new file is checked before anyone adds it.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
python3 scripts/check-layers.py >/tmp/layers.$$ || {
  cat /tmp/layers.$$
  status=1
}
rm -f /tmp/layers.$$

if ! find src tests bench -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 \
  | xargs -0 -r clang-format --dry-run -Werror 2>/tmp/format.$$; then
  echo "check-source: these files are not formatted (run clang-format -i on them):"
  grep -oE '^[^:]+\.(h|hpp|cpp)' /tmp/format.$$ | sort -u | sed 's/^/  /'
  status=1
fi
rm -f /tmp/format.$$
exit $status
