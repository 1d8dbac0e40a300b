#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer (or of a sibling of its own rank).
# Headers are included by bare name, so a header's layer is the folder that holds it.
# Usage: check_layers.sh [root]   (default: the source tree)
set -uo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

# Folder and rank, lowest first; a file may include from its own folder or from a lower rank.
layers=(
  "platform 0" "helper 0"
  "histogram 1"
  "services 2"
  "graphs/core 3"
  "graphs/windows 4" "addons 4"
  "app 5"
)

declare -A rank_of_dir header_dir
for entry in "${layers[@]}"; do
  dir=${entry% *}
  rank_of_dir[$dir]=${entry#* }
  [ -d "$root/$dir" ] || continue
  while IFS= read -r h; do
    header_dir[$(basename "$h")]=$dir
  done < <(find "$root/$dir" -maxdepth 1 -name '*.h')
done

status=0
for entry in "${layers[@]}"; do
  dir=${entry% *}
  rank=${entry#* }
  [ -d "$root/$dir" ] || continue
  while IFS= read -r f; do
    while IFS= read -r inc; do
      owner=${header_dir[$inc]:-}
      [ -z "$owner" ] || [ "$owner" = "$dir" ] && continue
      if [ "${rank_of_dir[$owner]}" -ge "$rank" ]; then
        echo "${f#"$root"/} includes $inc of $owner/, which is not below $dir/"
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f" | xargs -r -n1 basename)
  done < <(find "$root/$dir" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \))
done
[ "$status" -eq 0 ] && echo "layers: no upward include"
exit "$status"
