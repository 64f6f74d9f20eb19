#!/usr/bin/env bash
# Runs the game binary once and checks how it ended:
#
#   check.sh [--rc N] [--stdout-line REGEX]... [--stdout-order REGEX]... [--stdout-all REGEX]
#            [--stdout-empty]
#            [--stderr-lines N] [--stderr-line REGEX]... [--stderr-allow REGEX]
#            [--setting KEY=VALUE]... [--image FILE=WxH]... [--file NAME=TEXT]...
#            [--link NAME=TARGET]...
#            [--signal SIG:SECONDS] [--save-stage-at-least N] -- BINARY ARGS...
#
#   --rc N               the exit code (default 0)
#   --stdout-line REGEX  some line of standard output matches (grep -E, whole line)
#   --stdout-all REGEX   every line of standard output matches
#   --stdout-order REGEX some line of standard output matches, after the line that matched
#                        the --stdout-order before it (the flow of a run, step by step)
#   --stdout-empty       nothing on standard output
#   --stderr-lines N     standard error has exactly N lines, not counting allowed ones
#   --stderr-line REGEX  some line of standard error matches
#   --stderr-allow REGEX lines of standard error that --stderr-lines does not count (notes
#                        about content this build lacks)
#   --setting KEY=VALUE  after the run, the settings file of the data folder holds the line
#   --image FILE=WxH     after the run, FILE is a PNG of W x H pixels showing more than one
#                        colour (checked by $LILY_IMAGE_CHECK)
#   --file NAME=TEXT     before the run, write TEXT (printf escapes) to NAME in the work folder
#                        (NAME may hold folders: they are made)
#   --link NAME=TARGET   before the run, make NAME in the work folder a symbolic link to TARGET
#   --signal SIG:SECONDS send signal SIG to the binary after SECONDS (as Ctrl+C or a shutdown do)
#   --save-stage-at-least N
#                        after the run, the save file of the data folder holds stage N or
#                        higher (read with $LILY_SAVETOOL)
#
# Images checked are also copied to $LILY_E2E_SHOTS when it names a folder, to look at.
#
# "@DIR@" in the arguments stands for a fresh work folder, removed afterwards.
set -uo pipefail

rc=0
stdout_lines=() stdout_order=() stderr_lines=() settings=() files=() links=() images=()
stdout_all="" stdout_empty=0 stderr_count="" stderr_allow="" signal="" save_stage=""
while [[ $# -gt 0 && "$1" != "--" ]]; do
    case "$1" in
        --rc) rc="$2"; shift 2 ;;
        --stdout-line) stdout_lines+=("$2"); shift 2 ;;
        --stdout-all) stdout_all="$2"; shift 2 ;;
        --stdout-order) stdout_order+=("$2"); shift 2 ;;
        --stdout-empty) stdout_empty=1; shift ;;
        --stderr-lines) stderr_count="$2"; shift 2 ;;
        --stderr-line) stderr_lines+=("$2"); shift 2 ;;
        --stderr-allow) stderr_allow="$2"; shift 2 ;;
        --setting) settings+=("$2"); shift 2 ;;
        --image) images+=("$2"); shift 2 ;;
        --file) files+=("$2"); shift 2 ;;
        --link) links+=("$2"); shift 2 ;;
        --signal) signal="$2"; shift 2 ;;
        --save-stage-at-least) save_stage="$2"; shift 2 ;;
        *) echo "check.sh: unknown check '$1'" >&2; exit 2 ;;
    esac
done
[[ $# -gt 1 ]] || { echo "check.sh: give -- BINARY ARGS..." >&2; exit 2; }
shift

dir="$(mktemp -d "${TMPDIR:-/tmp}/lilyvault-e2e.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
for f in "${files[@]+"${files[@]}"}"; do
    mkdir -p "$(dirname "$dir/${f%%=*}")"
    printf "${f#*=}" > "$dir/${f%%=*}"
done
for l in "${links[@]+"${links[@]}"}"; do
    mkdir -p "$(dirname "$dir/${l%%=*}")"
    ln -s "${l#*=}" "$dir/${l%%=*}"
done
command=()
for a in "$@"; do command+=("${a//@DIR@/$dir}"); done

if [[ -n "$signal" ]]; then
    # Job control, so the background run does not start with SIGINT ignored.
    set -m
    "${command[@]}" > "$dir/.stdout" 2> "$dir/.stderr" &
    pid=$!
    set +m
    sleep "${signal#*:}"
    kill -s "${signal%%:*}" "$pid"
    wait "$pid"
    actual=$?
else
    "${command[@]}" > "$dir/.stdout" 2> "$dir/.stderr"
    actual=$?
fi

failed=0
fail() { echo "FAIL: $*"; failed=1; }

[[ "$actual" == "$rc" ]] || fail "exit code $actual, expected $rc"
for re in "${stdout_lines[@]+"${stdout_lines[@]}"}"; do
    grep -Eqx -- "$re" "$dir/.stdout" || fail "no line of standard output matches '$re'"
done
after=0
for re in "${stdout_order[@]+"${stdout_order[@]}"}"; do
    at="$(tail -n +$((after + 1)) "$dir/.stdout" | grep -Enx -m1 -- "$re" | cut -d: -f1)"
    if [[ -z "$at" ]]; then
        fail "no line of standard output after line $after matches '$re'"
        break
    fi
    after=$((after + at))
done
if [[ -n "$stdout_all" ]]; then
    bad="$(grep -Evx -- "$stdout_all" "$dir/.stdout" | head -1)"
    [[ -z "$bad" ]] || fail "standard output line '$bad' does not match '$stdout_all'"
fi
if [[ $stdout_empty -eq 1 && -s "$dir/.stdout" ]]; then
    fail "standard output is not empty"
fi
if [[ -n "$stderr_count" ]]; then
    if [[ -n "$stderr_allow" ]]; then
        n=$(grep -Evxc -- "$stderr_allow" "$dir/.stderr")
    else
        n=$(wc -l < "$dir/.stderr")
    fi
    [[ "$n" == "$stderr_count" ]] || fail "$n lines on standard error, expected $stderr_count"
fi
for re in "${stderr_lines[@]+"${stderr_lines[@]}"}"; do
    grep -Eqx -- "${re//@DIR@/$dir}" "$dir/.stderr" ||
        fail "no line of standard error matches '$re'"
done
for s in "${settings[@]+"${settings[@]}"}"; do
    grep -Fqx -- "$s" "$dir/data/settings.txt" 2>/dev/null || fail "settings file lacks '$s'"
done
for i in "${images[@]+"${images[@]}"}"; do
    file="${i%=*}"
    file="${file//@DIR@/$dir}"
    if [[ -z "${LILY_IMAGE_CHECK:-}" ]]; then
        fail "LILY_IMAGE_CHECK does not name the image checker"
    elif ! problem="$("$LILY_IMAGE_CHECK" "$file" "${i##*=}")"; then
        fail "${problem:-image check of $file failed}"
    elif [[ -n "${LILY_E2E_SHOTS:-}" ]]; then
        mkdir -p "$LILY_E2E_SHOTS" && cp "$file" "$LILY_E2E_SHOTS/"
    fi
done
if [[ -n "$save_stage" ]]; then
    if [[ -z "${LILY_SAVETOOL:-}" ]]; then
        fail "LILY_SAVETOOL does not name the save tool"
    elif ! dump="$("$LILY_SAVETOOL" dump "$dir/data/playerData.save" 2>&1)"; then
        fail "no readable save file: $dump"
    else
        stage="$(sed -n 's/.*"currStage":\([0-9]*\).*/\1/p' <<< "$dump")"
        [[ -n "$stage" && "$stage" -ge "$save_stage" ]] ||
            fail "the save file holds stage '${stage}', expected $save_stage or higher ($dump)"
    fi
fi

if [[ $failed -ne 0 ]]; then
    echo "command: ${command[*]}"
    echo "--- standard output"; cat "$dir/.stdout"
    echo "--- standard error"; cat "$dir/.stderr"
    exit 1
fi
echo "ok: ${command[*]}"
