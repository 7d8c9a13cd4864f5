#!/usr/bin/env bash
# The main job: installs what is missing, builds both editions and renders
# the built-in test signal through each into out/ as WAV files, then shows
# what hosts see of the plug-ins (the DLLs under wine, the LV2 bundle).
#   scripts/demo.sh [INPUT.wav]   renders INPUT instead of the test signal
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" all
"$root/scripts/wine-prefix"

mkdir -p out
render="$root/build/native/tools/render/tovra-render"
for edition in vesk brin; do
  "$render" --edition "$edition" ${1:+"$1"} "out/tovra-$edition.wav"
  echo "demo: wrote $root/out/tovra-$edition.wav"
done

for dll in "build/win32/plugins/Tovra Vesk.dll" "build/win32/plugins/Tovra Brin.dll"; do
  echo "=== $dll"
  "$root/scripts/wine-run" build/win32/tools/vsthost/vsthost.exe info "$dll"
done

# The LV2 plug-ins as an LV2 host sees them: LV2_PATH names a folder that
# holds just the built bundle (and the LV2 schema bundles).
lv2_path="$(mktemp -d)"
trap 'rm -rf "$lv2_path"' EXIT
ln -s "$root/build/native/tovra.lv2" "$lv2_path/tovra.lv2"
for uri in https://korvid.com/tovra/vesk https://korvid.com/tovra/brin; do
  echo "=== $uri (LV2)"
  LV2_PATH="$lv2_path:/usr/lib/lv2" lv2info "$uri"
done
