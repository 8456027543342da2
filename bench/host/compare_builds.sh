#!/bin/sh
# Plays N random patterns in two builds of the plug-in through one qvhost (exact song positions,
# constant tempo) and compares their note-ons: same count, channel, note and velocity, each within
# one sample. Prints each differing case with both lists around its first difference and a cause,
# then the counts, and a self-check of each build (doubled notes, loop passes that differ).
#   bench/host/compare_builds.sh OLD.so NEW.so QVHOST [N] [SEED] [more options of compare_builds.py]
# e.g. bench/host/compare_builds.sh old.so build-release/.../QV-WOB_free\(x64\).so build-release/host/qvhost 400 1
# Options after SEED: --only CASE (repeatable), --full (both lists whole), --commands (the qvhost
# command line of each differing case), --print-command CASE (just that case's qvhost arguments).
set -e
if [ $# -lt 3 ]; then
    sed -n '2,9p' "$0"
    exit 2
fi
old=$1 new=$2 host=$3
count=${4:-300} seed=${5:-1}
[ $# -ge 5 ] && shift 5 || shift $#
exec python3 "$(dirname "$0")/compare_builds.py" --old "$old" --new "$new" --host "$host" \
    --count "$count" --seed "$seed" "$@"
