#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays a scenario on the installed copy, headless:
# the installed game must find its data and its font from its own place, and say where it looked
# when its data is missing.  Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
app_id=org.realmwave.Realmwave
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null

for f in bin/realmwave share/realmwave/data/scenes.json share/realmwave/fonts/DejaVuSans.ttf \
         share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "missing the ${size}x${size} icon"
  # PNG width and height, big-endian at bytes 16 and 20
  w=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  [ "$w" = "$size" ] || fail "the ${size}x${size} icon is $w pixels wide"
done

# The installed copy on a scenario, with nothing pointing it at the source or build tree.
env -u REALMWAVE_DATA -u REALMWAVE_FONT "$prefix/bin/realmwave" --headless --verbose \
  --script "$src/tests/scenarios/first_launch.rws" --data-dir "$tmp/home" --fresh-data 2>"$tmp/err" \
  || { cat "$tmp/err" >&2; fail "the installed game failed its scenario"; }
grep -q "game data $prefix/share/realmwave/data" "$tmp/err" || { cat "$tmp/err" >&2; fail "the installed game did not read its own data"; }
grep -q "font $prefix/share/realmwave/fonts/DejaVuSans.ttf" "$tmp/err" || { cat "$tmp/err" >&2; fail "the installed game did not read its own font"; }

# Without its data: one line that says where it looked, status 2.
mv "$prefix/share/realmwave/data" "$tmp/data-aside"
set +e
env -u REALMWAVE_DATA "$prefix/bin/realmwave" --headless --frames 1 --data-dir "$tmp/home" 2>"$tmp/err2"
status=$?
set -e
[ "$status" = 2 ] || fail "a missing data folder gave status $status, not 2"
[ "$(wc -l <"$tmp/err2")" = 1 ] || { cat "$tmp/err2" >&2; fail "a missing data folder gave more than one line"; }
grep -q "looked in .*share/realmwave/data" "$tmp/err2" || { cat "$tmp/err2" >&2; fail "the message does not say where it looked"; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app_id.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app_id.metainfo.xml" >"$tmp/as" 2>&1 \
    || { cat "$tmp/as" >&2; fail "appstreamcli does not accept the metainfo"; }
fi
echo "install test: installed into a temporary prefix ($(du -sh "$prefix" | cut -f1)), scenario passed"
