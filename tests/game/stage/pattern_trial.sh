#!/bin/sh
# One pattern trial played by the autoplay player, headless, with a fixed seed: the pattern
# passes when the frog reaches the goal within MAX_ATTEMPTS attempts. Prints one line:
#   POOL/NAME: cleared on attempt A with T throws (F frames)
# usage: pattern_trial.sh BINARY POOL/NAME [MAX_ATTEMPTS] [FRAMES]
set -u
binary=$1
pattern=$2
max_attempts=${3:-20}
frames=${4:-120000}

data=$(mktemp -d "${TMPDIR:-/tmp}/lilyvault-trial-XXXXXX") || exit 1
trap 'rm -rf "$data"' EXIT
out="$data/out.txt"
err="$data/err.txt"

"$binary" --headless --autoplay --pattern "$pattern" --seed 7 --state-log --frames "$frames" \
    --data-dir "$data" >"$out" 2>"$err"
status=$?

# Every attempt starts in the ready state; the first clear ends the trial.
summary=$(awk -v max="$max_attempts" '
    $2 == "state" && $3 == "READY" && !cleared { attempts++ }
    $2 == "state" && $3 == "STAGECLEAR" && !cleared { cleared = 1; at = $1 }
    $2 == "throws" { throws = $3 }
    END {
        if (throws == "") throws = "?"
        if (cleared) printf "%s %d %s %d\n", (attempts <= max ? "ok" : "late"), attempts, throws, at
        else printf "none %d %s 0\n", attempts, throws
    }' "$out")
set -- $summary
verdict=$1 attempts=$2 throws=$3 at=$4

if [ "$status" -ne 0 ]; then
    echo "$pattern: the run failed with exit status $status"
    tail -n 5 "$err"
    exit 1
fi
case $verdict in
    ok)
        echo "$pattern: cleared on attempt $attempts with $throws throws (frame $at)"
        exit 0 ;;
    late)
        echo "$pattern: cleared only on attempt $attempts (more than $max_attempts) with $throws throws"
        exit 1 ;;
    *)
        echo "$pattern: not cleared in $attempts attempts and $frames frames ($throws throws)"
        grep -i "error" "$err" | head -n 5
        exit 1 ;;
esac
