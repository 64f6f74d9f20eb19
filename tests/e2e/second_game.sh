#!/usr/bin/env bash
# A second game started on the data folder of a running one:
#
#   second_game.sh BINARY DATA_FOLDER
#
# starts the first game (headless, frames without end) on DATA_FOLDER, waits until it holds the
# folder, runs the second on the same folder with its output passed through, then ends the first
# with SIGTERM. Exits with the second game's exit code, or 3 when the first did not run on
# undisturbed to a clean exit.
set -uo pipefail
bin="$1" data="$2"

"$bin" --headless --frames 2000000000 --data-dir "$data" >/dev/null 2>"$data.first-stderr" &
first=$!
for _ in $(seq 100); do
    [[ -s "$data/lilyvault.lock" ]] && break
    sleep 0.1
done

"$bin" --headless --frames 10 --data-dir "$data"
second=$?

kill -TERM "$first"
wait "$first"
first_rc=$?
if [[ $first_rc -ne 0 ]]; then
    echo "second_game.sh: the first game ended with $first_rc:" >&2
    cat "$data.first-stderr" >&2
    exit 3
fi
exit "$second"
