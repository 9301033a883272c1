#!/usr/bin/env bash
# Fails when a folder of src/ includes a folder above it. The order is the one of the
# `src/` rows of the README's layout table, top layer first; platform/ and everything
# below it count as one folder.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t layers < <(sed -nE 's/^\| `src\/([a-z_]+)\/` \|.*/\1/p' README.md)
if ((${#layers[@]} < 2)); then
  echo "check-layers: no layer order found in the README's layout table" >&2
  exit 1
fi
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

failed=0
for folder in src/*/; do
  name=$(basename "$folder")
  if [ -z "${rank[$name]+set}" ]; then
    echo "check-layers: src/$name/ is not in the README's layout table" >&2
    failed=1
    continue
  fi
  while IFS=: read -r file line target; do
    [ -n "${rank[$target]+set}" ] || continue
    if ((rank[$target] < rank[$name])); then
      echo "check-layers: $file:$line includes $target/, a layer above $name/" >&2
      failed=1
    fi
  done < <(grep -rnoE '^#include "[a-z_]+/' "$folder" | sed -E 's/#include "([a-z_]+)\/$/\1/')
done
exit $failed
