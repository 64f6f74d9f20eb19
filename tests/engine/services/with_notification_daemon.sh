#!/usr/bin/env bash
# Runs a command with a real desktop notification daemon: a virtual screen (Xvfb), a session bus
# of its own (dbus-run-session) and Debian's dunst on it, all gone afterwards.
#   with_notification_daemon.sh COMMAND...
set -euo pipefail
for tool in Xvfb dbus-run-session dunst dunstctl; do
  command -v "$tool" >/dev/null || { echo "with_notification_daemon: $tool is not installed (scripts/bootstrap)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/lilyvault-notify.XXXXXX")
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export LILY_NOTIFICATION_DAEMON=1
dbus-run-session -- bash -c '
  dunst >/dev/null 2>&1 &
  daemon=$!
  for _ in $(seq 50); do dunstctl is-paused >/dev/null 2>&1 && break; sleep 0.1; done
  "$@"; status=$?
  kill $daemon 2>/dev/null
  exit $status' runner "$@"
