#!/bin/bash
# paxmere-sim reads its script as the trainer reads its files: anything
# but a regular file of at most 1 MiB (a directory, a device, a FIFO, a
# file beyond the bound) is refused at once, with the reason and exit
# status 2, and the trainer never starts.
set -uo pipefail
sim="$(realpath -- "$1")"
. "$(dirname "$0")/lib/checks.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

mkfifo fifo.pxs
mkdir dir.pxs
# 1 MiB of comment lines: the longest script read, and one byte more.
head -c $((1 << 20)) /dev/zero | tr '\0' '#' | fold -w 64 >full.pxs
truncate -s $((1 << 20)) full.pxs
cp full.pxs over.pxs
printf '#' >>over.pxs

# script|status|standard error (empty: any)
cases=(
  "dir.pxs|2|paxmere-sim: dir.pxs: Is a directory"
  "/dev/zero|2|paxmere-sim: /dev/zero: Not a regular file"
  "fifo.pxs|2|paxmere-sim: fifo.pxs: Not a regular file"
  "over.pxs|2|paxmere-sim: over.pxs: File too large"
  "missing.pxs|2|paxmere-sim: missing.pxs: No such file or directory"
  "full.pxs|0|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r script want message <<<"$c"
  # A read that waited would be ended here, and fail.
  timeout 20 "$sim" "$script" TRAIN >out 2>err
  got=$?
  [ "$got" -eq "$want" ] || fail "$script: status $got, expected $want: $(cat err)"
  if [ -n "$message" ] && [ "$(cat err)" != "$message" ]; then
    fail "$script: said '$(cat err)', expected '$message'"
  fi
  [ "$want" -ne 0 ] && [ -s out ] && fail "$script: the trainer ran: $(cat out)"
done
if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "paxmere-sim refuses every script it cannot read"
