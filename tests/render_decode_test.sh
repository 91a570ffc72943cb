#!/bin/bash
# Morse audio files heard by a decoder that is not ours: paxmere --render
# writes a text at several speeds (in a few kinds of file), and
# multimon-ng's CW demodulator, given the dot length, must read the text
# back. Skipped (77) where multimon-ng or sox is missing.
set -euo pipefail
paxmere="$1"
command -v multimon-ng >/dev/null && command -v sox >/dev/null || {
  echo "multimon-ng and sox are needed"
  exit 77
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'CQ CQ DE W1AW W1AW K\r\nTHE QUICK BROWN FOX JUMPS\r\nOVER THE LAZY DOG 0123456789\r\n' > TEXT.TXT
expected="CQ CQ DE W1AW W1AW K THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789"

status=0
# Speeds in characters a minute (12, 20 and 25 words a minute): a dot of
# 6000 / speed ms.
for case in 60:wav 100:wav 125:wav 100:flac 100:ogg; do
  speed="${case%%:*}"
  kind="${case##*:}"
  "$paxmere" --render=TEXT.TXT --out="text.$kind" --speed="$speed" \
    --pitch=700
  dot=$((6000 / speed))
  heard="$(multimon-ng -q -c -a MORSE_CW -t "$kind" -d "$dot" -g "$dot" \
    "text.$kind" 2>/dev/null | tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//')"
  if [ "$heard" != "$expected" ]; then
    echo "at $speed a minute ($kind): heard '$heard'"
    status=1
  fi
done
[ $status -eq 0 ] && echo "every render was heard as written"
exit $status
