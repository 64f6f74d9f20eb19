#!/usr/bin/env bash
# The in-app web view end to end, on a virtual screen (Xvfb): the game opened from a push
# message's notification with an address of a page served on this machine opens the page in
# the web view helper over its window, 50 pixels in from its edges; the page reports back that
# it loaded; a picture of the screen is kept. The same message with a javascript: address opens
# nothing and the refusal is logged.
#   web_view.sh GAME XSHOT SHOTS_DIR
set -euo pipefail
game=$1 xshot=$2 shots=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/lilyvault-webview.XXXXXX")
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "web_view: $*" >&2; for f in "$work"/*.err "$work"/server.log; do [[ -f $f ]] && { echo "--- $f" >&2; tail -20 "$f" >&2; }; done; exit 1; }

Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

# The page: a colour the picture can be checked for, and a call back once it has loaded.
mkdir -p "$work/site"
cat >"$work/site/news.html" <<'HTML'
<!doctype html><html><body style="margin:0;background:#22aa77;font:40px sans-serif;color:#fff">
<p style="padding:40px">Lilyvault news: the moon is full tonight.</p>
<script>window.addEventListener('load', function () { fetch('/loaded?from=news'); });</script>
</body></html>
HTML
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -q "Serving HTTP" "$work/server.log" && break; sleep 0.1; done
port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
[[ -n $port ]] || fail "the page server did not start"

message() {  # FILE URL
  printf '{"notificationOpened": true, "data": {"url": "%s", "campaign": "full-moon"}}\n' "$2" >"$1"
}

# 1. A page on this machine: opened over the game, and it reports back.
message "$work/page.json" "http://127.0.0.1:$port/news.html"
"$game" --frames 900 --screen 540x960 --push-message "$work/page.json" --data-dir "$work/data1" \
  >"$work/game1.out" 2>"$work/game1.err" &
gamepid=$!
pids+=($gamepid)
loaded=0
for _ in $(seq 200); do
  if grep -q "GET /loaded?from=news" "$work/server.log"; then loaded=1; break; fi
  sleep 0.1
done
(( loaded )) || fail "the page never reported that it loaded"
sleep 1  # the first paint after the load
# The game window is centred: (800-540)/2 = 130, (1100-960)/2 = 70. Inside the margin the
# game shows; past it, the page.
points=$("$xshot" "$shots/web_view_over_the_game.png" 150 90 400 550 640 990 130 70)
wait "$gamepid" || fail "the game ended with $?"
grep -q "web view: opened http://127.0.0.1:$port/news.html" "$work/game1.err" || fail "no view opened"
echo "$points"
page=$(awk '$1==400 && $2==550 {print $3, $4, $5}' <<<"$points")
margin=$(awk '$1==150 && $2==90 {print $3, $4, $5}' <<<"$points")
corner=$(awk '$1==640 && $2==990 {print $3, $4, $5}' <<<"$points")
[[ $page == "34 170 119" ]] || fail "the page is not at the view's middle (colour $page)"
[[ $margin != "34 170 119" ]] || fail "the view covers the game's 50-pixel margin at the top left"
[[ $corner != "34 170 119" ]] || fail "the view covers the game's margin at the bottom right"

# 2. A script address: nothing opens, the refusal is one line.
message "$work/script.json" "javascript:alert(document.cookie)"
"$game" --frames 200 --screen 540x960 --push-message "$work/script.json" --data-dir "$work/data2" \
  >"$work/game2.out" 2>"$work/game2.err" || fail "the game ended with $?"
grep -q "OpenURL: the address 'javascript:alert(document.cookie)' is not opened: refused: not http or https" \
  "$work/game2.err" || fail "no refusal logged"
if grep -q "web view: opened" "$work/game2.err"; then fail "a view was opened"; fi
echo "web_view: both runs as expected"
