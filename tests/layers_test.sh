#!/bin/bash
# Checks the layering of the sources: every #include of a project header
# must come from the same folder or go down the order of layers.txt,
# never up and never across to a sibling. Each fault is printed as
# FILE:LINE with the include and the two layers; the exit status is 1 if
# there is any.
#   tests/layers_test.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Folder and rank of every layer, from layers.txt. Folders of one rank
# are siblings: they may not include each other. A folder stands for
# everything below it unless a deeper one is listed.
layers=$(awk '!/^#/ && NF {print $1, $2}' layers.txt)

folders=$(awk 'NF {print $1}' <<<"$layers")
# shellcheck disable=SC2086
git_files=$(git ls-files -- $folders 2>/dev/null || true)
if [ -z "$git_files" ]; then
  # Not a git checkout: every source below the folders.
  # shellcheck disable=SC2086
  git_files=$(find $folders -type f 2>/dev/null || true)
fi
sources=$(grep -E '\.(cc|h)$' <<<"$git_files" || true)
if [ -z "$sources" ]; then
  echo "layers: no sources found in $(pwd)" >&2
  exit 1
fi

# shellcheck disable=SC2086
awk -v layers="$layers" '
  BEGIN {
    n = split(layers, rows, "\n")
    for (i = 1; i <= n; ++i) {
      if (split(rows[i], f, " ") == 2) rank[f[1]] = f[2]
    }
  }
  # The listed folder a path lies in: the deepest that is a prefix of it.
  function unit(path,    best, name) {
    best = ""
    for (name in rank) {
      if (index(path, name "/") == 1 && length(name) > length(best)) best = name
    }
    return best
  }
  FNR == 1 { own = unit(FILENAME) }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    header = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", header)
    sub(/".*/, "", header)
    if (index(header, "/") == 0) next  # beside the file itself
    other = unit(header)
    if (other == "") {
      printf "%s:%d: includes \"%s\", which is in no layer\n",
             FILENAME, FNR, header
      faults++
    } else if (other != own && rank[other] >= rank[own]) {
      printf "%s:%d: includes \"%s\": %s may not include %s (%s)\n",
             FILENAME, FNR, header, own, other,
             (rank[other] > rank[own] ? "a layer above it" : "a sibling")
      faults++
    }
  }
  END {
    if (faults > 0) {
      printf "%d include(s) against the order of layers\n", faults
      exit 1
    }
  }
' $sources
