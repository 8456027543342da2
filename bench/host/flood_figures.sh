#!/bin/sh
# The host-thread flood figures: longest main-thread wait (effEditIdle, effGetChunk every 20 ms)
# and memory held 3 s after a 10 s flood of the snapshot selectors, at 1 (the floor), 10,000 and
# 50,000 changes/s, from a fresh state and from a full one (every slot filled by a flood over all
# parameters). Run it on a Release build: bench/host/flood_figures.sh build-release
set -e
build=${1:-build-release}
host="$build/host/qvhost"
plugin=$(find "$build/QvWobFree_artefacts" -name 'QV-WOB_free(x64).so' -type f | head -n 1)
export HOME="$build/test-home"
mkdir -p "$HOME"

selectors=$(awk 'BEGIN { s = ""; for (t = 0; t < 8; t++) s = s (141 + 142 * t) "," (1175 + 36 * t) ","; print s "1437" }')
everything=$(awk 'BEGIN { s = "0"; for (i = 1; i < 1439; i++) s = s "," i; print s }')
full="$build/flood-full-state.chunk"

"$host" "$plugin" --bars 0 --flood 50000 --flood-params "$everything" --flood-seconds 3 --flood-settle 0 \
    --chunk-out "$full" > /dev/null

for state in fresh full; do
    for rate in 1 10000 50000; do
        if [ "$state" = full ]; then chunk="--chunk-in $full"; else chunk=""; fi
        printf '%s %s/s: ' "$state" "$rate"
        # shellcheck disable=SC2086
        "$host" "$plugin" --bars 0 $chunk --flood "$rate" --flood-params "$selectors" \
            --flood-seconds 10 --flood-settle 3 | grep '^flood-' | sed 's/^flood-//' | tr '\n' ' '
        echo
    done
done
