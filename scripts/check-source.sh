#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that CI runs before building: only the platform layer (and its own tests, and the bare
# window that a window of the game is measured against) may include SDL, OpenGL or SQLite
# headers, and every C++ file is formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|epoxy/|GL/|GLES|sqlite3|SQLiteCpp)'
leaks=$(git ls-files -- '*.h' '*.hpp' '*.cpp' ':!src/platform/**' ':!tests/platform/**' \
  ':!bench/bare_window.cpp' \
  | xargs -r grep -lE "$pattern" || true)
if [ -n "$leaks" ]; then
  echo "check-source: only src/platform/ may include SDL, OpenGL or SQLite headers; these do:"
  echo "$leaks" | sed 's/^/  /'
  status=1
fi

if ! git ls-files -- '*.h' '*.hpp' '*.cpp' | xargs -r clang-format --dry-run -Werror 2>/tmp/format.$$; then
  echo "check-source: these files are not formatted (run clang-format -i on them):"
  grep -oE '^[^:]+\.(h|hpp|cpp)' /tmp/format.$$ | sort -u | sed 's/^/  /'
  status=1
fi
rm -f /tmp/format.$$
exit $status
