#!/usr/bin/env bash
# Sets up what is missing, builds the 64-bit plug-in (Release), installs it into ~/.vst, plays
# the demo pattern in the project's own headless host for a few bars at 120 BPM and draws the
# editor with the demo pattern loaded into a PNG beside the MIDI file.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

bash scripts/setup.sh

export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build build-release -j "$(nproc)"

plugin="$root/build-release/QvWobFree_artefacts/Release/VST/QV-WOB_free(x64).so"
mkdir -p "$HOME/.vst"
cp "$plugin" "$HOME/.vst/"
echo "installed: $HOME/.vst/$(basename "$plugin")"

args=(--rate 48000 --block 512 --bpm 120 --bars 4 --tail 1 --midi-out "$root/build-release/demo.mid")
if [ -f resources/demo/demo-pattern.txt ]; then
  while IFS= read -r line; do
    case "$line" in ""|\#*) ;; *) args+=(--set "$line") ;; esac
  done < resources/demo/demo-pattern.txt
fi
"$root/build-release/host/qvhost" "$plugin" "${args[@]}"
echo "MIDI file: $root/build-release/demo.mid"

# The editor at its base size with the same pattern, drawn without a display.
picture_args=("$root/build-release/demo-editor.png")
if [ -f resources/demo/demo-pattern.txt ]; then
  picture_args+=(resources/demo/demo-pattern.txt)
fi
env -u DISPLAY "$root/build-release/host/picture/qveditorpicture" "${picture_args[@]}"
