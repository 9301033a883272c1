#!/usr/bin/env bash
# Builds if needed and opens a document in Kestrune: scripts/run.sh README.md
# Setting up needs root; the viewer does not. Under sudo, or as root in someone's terminal,
# it runs as that person when they can reach the program and the document.
set -euo pipefail
here=$(pwd)
bash "$(dirname "$0")/build.sh" >&2
cd "$here"
app=$(realpath "$(dirname "$0")/../build/app/kestrune")

person=''
if [ "$(id -u)" = 0 ]; then
  person=${SUDO_USER:-}
  if [ -z "$person" ] && terminal=$(tty 2>/dev/null); then person=$(stat -c %U "$terminal"); fi
  [ "$person" = root ] && person=''
fi
if [ -n "$person" ] && id "$person" >/dev/null 2>&1; then
  reachable=(test -x "$app")
  for argument in "$@"; do reachable+=(-a -r "$argument"); done
  if runuser -u "$person" -- "${reachable[@]}" 2>/dev/null; then
    home=$(getent passwd "$person" | cut -d: -f6)
    # The program makes its own folder there but not the levels above it.
    runuser -u "$person" -- mkdir -p "$home/.local/share"
    runtime=/run/user/$(id -u "$person")
    [ -d "$runtime" ] || runtime=''
    # Root's per-user folders are not theirs; the display stays, with their key to it.
    exec runuser -u "$person" -- env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
      -u XDG_STATE_HOME HOME="$home" USER="$person" LOGNAME="$person" \
      XDG_RUNTIME_DIR="$runtime" XAUTHORITY="${XAUTHORITY:-$home/.Xauthority}" "$app" "$@"
  fi
fi
exec "$app" "$@"
