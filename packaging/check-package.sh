#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a release build, has lintian check it (no error and no warning
# at its default level), unpacks it into a temporary root, validates its launcher entry and its
# AppStream file, and plays a level with the unpacked game, with nothing else on the machine to
# find content in. Catches a package that breaks Debian's rules, lacks a file, looks for its
# content in the wrong place, or was built without the dependencies worked out.
# Usage: packaging/check-package.sh [BUILD_DIR] (build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/packages/hushrun_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# lintian's default level shows errors and warnings; either fails the check.
status=0
told=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
told=$(grep -v "running with root privileges" <<<"$told" || true)
[ -z "$told" ] || echo "$told"
if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' <<<"$told"; then
  echo "check-package: lintian finds fault with $deb" >&2
  exit 1
fi
desktop-file-validate "$root/usr/share/applications/hushrun.desktop"
status=0
told=$(appstreamcli validate --no-net "$root/usr/share/metainfo/hushrun.metainfo.xml" 2>&1) || status=$?
if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' <<<"$told"; then
  echo "$told"
  echo "check-package: the AppStream file has errors or warnings" >&2
  exit 1
fi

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
  XDG_DATA_DIRS="$root/none" "$root/usr/games/hushrun" --headless --bot perfect --levels 1 \
  --data-dir "$root/save")
if ! grep -q "^level=1 .*result=won" <<<"$played"; then
  echo "check-package: the unpacked game did not win its level: $played" >&2
  exit 1
fi
echo "check-package: $deb passes lintian and plays from $root/usr/games: $played"
