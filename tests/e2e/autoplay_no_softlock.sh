#!/usr/bin/env bash
# The autoplay player over many seeds: every run clears its first STAGES stages within the frame
# budget and never sits in one play state long enough for the player's soft-lock watch to say
# "stuck" on the state log.
#
#   autoplay_no_softlock.sh BINARY FIRST_SEED LAST_SEED STAGES FRAMES [EXTRA ARGS...]
set -uo pipefail

binary="$1" first="$2" last="$3" stages="$4" frames="$5"
shift 5
dir="$(mktemp -d "${TMPDIR:-/tmp}/lilyvault-softlock.XXXXXX")"
trap 'rm -rf "$dir"' EXIT

failed=0
for seed in $(seq "$first" "$last"); do
    log="$dir/$seed.log"
    "$binary" --headless --autoplay --seed "$seed" --state-log --frames "$frames" \
        --data-dir "$dir/data-$seed" "$@" > "$log" 2> "$dir/$seed.err"
    rc=$?
    stuck="$(grep -E '^[0-9]+ stuck ' "$log" | head -1)"
    if [[ $rc -ne 0 ]]; then
        echo "FAIL: seed $seed: exit code $rc: $(head -1 "$dir/$seed.err")"
        failed=1
    elif [[ -n "$stuck" ]]; then
        echo "FAIL: seed $seed: $stuck (the last changes before it:)"
        grep -B8 -E '^[0-9]+ stuck ' "$log" | head -9 | sed 's/^/    /'
        failed=1
    elif ! grep -Eqx "[0-9]+ stage $((stages + 1))" "$log"; then
        echo "FAIL: seed $seed: stage $((stages + 1)) not reached in $frames frames" \
             "(last: $(grep -E '^[0-9]+ stage ' "$log" | tail -1))"
        failed=1
    else
        echo "ok: seed $seed: $(grep -E "^[0-9]+ stage $((stages + 1))$" "$log")"
    fi
done
exit $failed
