#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a release build, unpacks it into a temporary root and plays a
# level with the unpacked game, with nothing else on the machine to find content in. Catches a
# package that lacks a file, looks for its content in the wrong place, or was built without
# the dependencies worked out. Usage: packaging/check-package.sh [BUILD_DIR] (build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/packages/hushrun_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# The libraries come from dpkg-shlibdeps, the font by hand; a package missing either would
# install on a machine where the game cannot start.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 \
  libsqlite3-0 fonts-dejavu-core; do
  if ! grep -q "\b$needed\b" <<<"$depends"; then
    echo "check-package: $deb does not depend on $needed (Depends: $depends)" >&2
    exit 1
  fi
done

played=$(cd "$root" && env -u HUSHRUN_RESOURCES HOME="$root/home" XDG_DATA_HOME="$root/home/data" \
  XDG_DATA_DIRS="$root/none" "$root/usr/bin/hushrun" --headless --bot perfect --levels 1 \
  --data-dir "$root/save")
if ! grep -q "^level=1 .*result=won" <<<"$played"; then
  echo "check-package: the unpacked game did not win its level: $played" >&2
  exit 1
fi
echo "check-package: $deb plays from $root/usr/bin: $played"
