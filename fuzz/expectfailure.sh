#!/bin/sh
# expectfailure.sh REPLAY REASON INPUT... : the replay must exit 1 and name the first input
# with the reason ("property failed", "crashes", "hangs").
replay=$1 reason=$2
shift 2
out=$("$replay" "$@" 2>&1)
rc=$?
echo "$out"
[ "$rc" -eq 1 ] || { echo "expected status 1, got $rc"; exit 1; }
echo "$out" | grep -qF "korvel_replay: $1: $reason" || { echo "expected: korvel_replay: $1: $reason"; exit 1; }
