#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian package the project needs. Idempotent and quiet: it only touches apt
# when something is missing, and then runs `apt-get update` once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  python3                # the layer check (scripts/check-layers.py)
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev
  libglm-dev libsqlite3-dev libsqlitecpp-dev nlohmann-json3-dev libfmt-dev libspdlog-dev
  libcli11-dev libgtest-dev libgmock-dev googletest libbenchmark-dev fonts-dejavu-core
  clang libclang-rt-dev  # the fuzz preset: clang with libFuzzer and the sanitizer runtimes
  dpkg-dev file          # cpack -G DEB: dpkg-shlibdeps works out the package's dependencies
  lintian appstream desktop-file-utils  # packaging/check-package.sh: Debian's rules, AppStream, the launcher
  librsvg2-bin           # test_tools draws the scalable icon to compare it with the painted one
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
