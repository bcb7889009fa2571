#!/usr/bin/env bash
# Builds the Debian package with CPack in the build folder, checks its file list and its
# declared dependencies, unpacks it with dpkg-deb into a temporary folder and runs the
# unpacked game.
#   deb_package.sh BUILD_DIR RACE_SCRIPT
set -euo pipefail
here=$(dirname "$0")
build=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/ringwake_*.deb)

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for want in ./usr/bin/ringwake \
  ./usr/share/ringwake/scenes/start.json ./usr/share/ringwake/scenes/race.json \
  ./usr/share/ringwake/templates/Ring.json ./usr/share/applications/ringwake.desktop \
  ./usr/share/icons/hicolor/256x256/apps/ringwake.png; do
  grep -qxF "$want" <<<"$files" || { echo "the package lacks $want" >&2; exit 1; }
done
if grep -q "/scenes/test/" <<<"$files"; then
  echo "the package carries the test scenes" >&2
  exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
for want in libsdl2-2.0-0 libepoxy0 libopenal1 fonts-dejavu-core; do
  grep -qw -- "$want" <<<"$depends" || {
    echo "the package does not depend on $want (Depends: $depends)" >&2
    exit 1
  }
done

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/ringwake.desktop"
# A PNG's header gives its size: width and height as 32-bit big-endian numbers at byte 16.
size=$(od -An -tu1 -j16 -N8 "$work/root/usr/share/icons/hicolor/256x256/apps/ringwake.png" | xargs)
[[ $size == "0 0 1 0 0 0 1 0" ]] || { echo "the icon is not 256x256 ($size)" >&2; exit 1; }
"$here/run_installed.sh" "$work/root/usr" "$script"
echo "$(basename "$deb"): Depends: $depends"
