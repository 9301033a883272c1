#!/usr/bin/env bash
# Installs Kestrune for one user: the app folder under the user's data folder, a desktop
# entry with its icon, and the Markdown type when the system lacks it, so "Open with" and
# xdg-open know it.
#   bash scripts/install.sh [--default] [--user NAME] [--app FOLDER]
#   bash scripts/install.sh --uninstall [--user NAME]
# --default  makes Kestrune the default for Markdown (never done unasked)
# --user     as root: install for that user rather than for root
# --app      install this built app folder instead of building build/app
set -euo pipefail

usage() { sed -n '5,10s/^# \{0,1\}//p' "$0" >&2; exit 2; }
action=install default=0 user='' app=''
while (($#)); do
  case "$1" in
    --default) default=1 ;;
    --uninstall) action=uninstall ;;
    --user) user=${2:?--user needs a name}; shift ;;
    --app) app=${2:?--app needs a folder}; shift ;;
    *) usage ;;
  esac
  shift
done
forwarded=()
((default)) && forwarded+=(--default)
[ "$action" = uninstall ] && forwarded+=(--uninstall)

if [ -z "$app" ] && [ "$action" = install ]; then
  bash "$(dirname "$0")/build.sh" >&2
  app="$(dirname "$0")/../build/app"
fi

if [ -n "$user" ]; then
  [ "$(id -u)" = 0 ] || { echo "--user needs root" >&2; exit 1; }
  home=$(getent passwd "$user" | cut -d: -f6) || { echo "no user $user" >&2; exit 1; }
  # The user may not reach this tree (often under /root): run from a copy they can read.
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  cp -a "$0" "$(dirname "$0")/desktop" "$stage/"
  if [ -n "$app" ]; then cp -a "$app" "$stage/app" && forwarded+=(--app "$stage/app"); fi
  chmod -R a+rX "$stage"
  runuser -u "$user" -- env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
    bash "$stage/install.sh" "${forwarded[@]}"
  exit
fi

data=${XDG_DATA_HOME:-$HOME/.local/share}
config=${XDG_CONFIG_HOME:-$HOME/.config}
target=$data/Kestrune/app
entry=$data/applications/kestrune.desktop
icon=$data/icons/hicolor/scalable/apps/kestrune.svg
mimeXml=$data/mime/packages/kestrune-markdown.xml
markdownTypes=(text/markdown text/x-markdown)

refresh() {
  if [ -d "$data/mime/packages" ] && command -v update-mime-database >/dev/null; then
    update-mime-database "$data/mime" >/dev/null 2>&1 || true
  fi
  if command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$data/applications" 2>/dev/null || true
  fi
  touch "$data/icons/hicolor" 2>/dev/null || true  # icon caches notice a newer folder
}

# Desktop entry escaping: an Exec argument is quoted and its quote, `, $ and \ escaped;
# then the value's own \ is doubled and % written %%.
execArgument() {
  local quoted
  quoted=$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g')
  printf '"%s"' "$quoted" | sed -e 's/\\/\\\\/g' -e 's/%/%%/g'
}

if [ "$action" = uninstall ]; then
  rm -rf "$target"
  rmdir "$data/Kestrune" 2>/dev/null || true
  rm -f "$entry" "$icon" "$mimeXml"
  # Our associations go; the others in the list stay as they were.
  if [ -f "$config/mimeapps.list" ]; then
    sed -i -e 's/kestrune\.desktop;\{0,1\}//g' -e '/^[a-z][^=]*=$/d' "$config/mimeapps.list"
  fi
  refresh
  echo "Removed Kestrune from $data (its settings in $data/Quorvane stay)"
  exit
fi

[ -x "$app/kestrune" ] && [ -d "$app/assets" ] || { echo "not an app folder: $app" >&2; exit 1; }
mkdir -p "$data/Kestrune" "$(dirname "$entry")" "$(dirname "$icon")"
# Beside the running copy, then swapped in, so an open window keeps its files. The data
# folder of a portable copy is not ours to take, and portable.txt would keep settings here.
rm -rf "$target.new" "$target.old"
cp -a "$app" "$target.new"
rm -rf "$target.new/portable.txt" "$target.new/data"
[ -e "$target" ] && mv "$target" "$target.old"
mv "$target.new" "$target"
rm -rf "$target.old"

source_dir=$(dirname "$0")/desktop
cp "$source_dir/kestrune.svg" "$icon"

cat > "$entry" <<ENTRY
[Desktop Entry]
Type=Application
Name=Kestrune
GenericName=Markdown Viewer
Comment=View Markdown and plain-text documents
TryExec=$(printf '%s' "$target/kestrune" | sed -e 's/\\/\\\\/g')
Exec=$(execArgument "$target/kestrune") %f
Icon=kestrune
Terminal=false
MimeType=text/markdown;text/x-markdown;text/plain;
Categories=Office;Viewer;
Keywords=markdown;md;text;viewer;
StartupNotify=true
ENTRY

# The Markdown type ships with shared-mime-info; only a system without it gets ours.
known=0
IFS=: read -ra dataDirs <<< "$data:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
for dir in "${dataDirs[@]}"; do
  [ "$dir/mime/packages/kestrune-markdown.xml" = "$mimeXml" ] && continue
  grep -qsx 'text/markdown' "$dir/mime/types" && known=1
done
if ((known)); then
  rm -f "$mimeXml"
else
  mkdir -p "$(dirname "$mimeXml")"
  cp "$source_dir/kestrune-markdown.xml" "$mimeXml"
fi
refresh

if ((default)); then
  command -v xdg-mime >/dev/null || { echo "--default needs xdg-mime (xdg-utils)" >&2; exit 1; }
  xdg-mime default kestrune.desktop "${markdownTypes[@]}"
fi
echo "Installed Kestrune in $target"
