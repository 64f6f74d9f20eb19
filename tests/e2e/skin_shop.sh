#!/usr/bin/env bash
# The skin shop end to end: from a save of 1000 coins and one skin, the script of
# scripts/skin_shop.txt buys a random skin (100 coins), then a chosen one through the
# confirmation (300: twice the price at two skins owned), wears it and throws the frog. The
# state log shows the coins go 1000, 900, 600 and the worn skin change; the save holds three
# skins afterwards and the settings store the worn one. Pictures of the moments a player sees go
# to SHOTS when it names a folder: the carousel with an owned and a locked card centred, the
# lock breaking open, the confirmation over the blurred screen, the frog wearing the new skin.
#
#   skin_shop.sh BINARY SAVETOOL IMAGECHECK SCRIPT [SHOTS]
set -uo pipefail

binary="$1" savetool="$2" imagecheck="$3" script="$4" shots="${5:-}"
dir="$(mktemp -d "${TMPDIR:-/tmp}/lilyvault-shop.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# One run of the script up to FRAMES, from a fresh data folder; the last frame as NAME.png.
run() {
    local frames="$1" name="$2"
    rm -rf "$dir/data" && mkdir -p "$dir/data"
    "$savetool" write "$dir/data/playerData.save" --stage 1 --coins 1000 --skin 0:0:FrogSkin_0 \
        || { fail "savetool could not write the starting save"; return 1; }
    "$binary" --headless --seed 3 --state-log --frames "$frames" --script "$script" \
        --data-dir "$dir/data" --screenshot "$dir/$name.png" > "$dir/$name.log" 2> "$dir/$name.err"
    local rc=$?
    [[ $rc -eq 0 ]] || fail "$name: exit code $rc: $(head -1 "$dir/$name.err")"
    "$imagecheck" "$dir/$name.png" 1080x1920 > /dev/null || fail "$name: no picture"
    [[ -n "$shots" ]] && mkdir -p "$shots" && cp "$dir/$name.png" "$shots/shop_$name.png"
    return 0
}

# The whole run: the log, the save and the settings afterwards.
run 1060 wearing_new_skin_in_play
log="$dir/wearing_new_skin_in_play.log"
coins="$(grep -E '^[0-9]+ coins ' "$log" | awk '{print $3}' | tr '\n' ' ')"
[[ "$coins" == "1000 900 600 " ]] || fail "the coins went '$coins', expected '1000 900 600 '"
grep -Eqx '[0-9]+ skins 3' "$log" || fail "the owned count never reached 3"
worn="$(grep -E '^[0-9]+ skin ' "$log" | tail -1 | awk '{print $3}')"
[[ -n "$worn" && "$worn" != 0 ]] || fail "no new skin worn (last 'skin' line: '$worn')"
grep -Eqx '[0-9]+ state PLAYING' "$log" || fail "the frog was never thrown"
dump="$("$savetool" dump "$dir/data/playerData.save")" || fail "no readable save: $dump"
count="$(grep -o '"skinIdx"' <<< "$dump" | wc -l)"
[[ "$count" -eq 3 ]] || fail "the save holds $count skins, expected 3: $dump"
grep -q '"currCoin":600' <<< "$dump" || fail "the save does not hold 600 coins: $dump"
grep -qx "UserSelectSkin=i:$worn" "$dir/data/settings.txt" ||
    fail "the settings do not hold the worn skin $worn: $(cat "$dir/data/settings.txt")"
grep -q "\"skinIdx\":$worn" <<< "$dump" || fail "the worn skin $worn is not owned: $dump"

# The moments on the way, each a run up to its frame.
run 320 carousel_owned_centred
run 620 carousel_locked_centred
run 450 lock_breaking_open
run 660 confirmation_over_blur

[[ $failed -eq 0 ]] && echo "ok: coins $coins; skin $worn worn; $count skins saved"
exit $failed
