#!/bin/bash
# Morse audio files heard by a decoder that is not ours: paxmere --render
# writes a text at several speeds (in a few kinds of file), and
# multimon-ng's CW decoder, given the dot length, must read the text
# back. Before that, the renders that must not be done: each ends with
# status 1 and the reason, and leaves the audio file that was there byte
# for byte, with nothing beside it. The decoding is skipped (77) where
# multimon-ng or sox is missing.
set -euo pipefail
paxmere="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'CQ CQ DE W1AW W1AW K\r\nTHE QUICK BROWN FOX JUMPS\r\nOVER THE LAZY DOG 0123456789\r\n' > TEXT.TXT
expected="CQ CQ DE W1AW W1AW K THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789"

status=0
fail() {
  echo "$1"
  status=1
}

# The directory's entries (their inodes, so a file replaced by its like
# shows) and what its files hold, less the standard error kept in err.
snapshot() {
  ls -lAi --time-style=+ . | grep -v -e ' err$' -e '^total'
  for f in *; do
    [ -f "$f" ] && [ "$f" != err ] && md5sum "$f"
  done
  true
}

# A render refused: status 1, the reason on standard error as given, and
# the files of the directory as they were.
expect_refused() {
  local reason="$1"
  shift
  local before after code=0
  before="$(snapshot)"
  "$paxmere" "$@" 2>err || code=$?
  after="$(snapshot)"
  [ "$code" -eq 1 ] || fail "$*: status $code, expected 1"
  grep -qxF "$reason" err || fail "$*: said '$(cat err)', expected '$reason'"
  [ "$before" = "$after" ] || fail "$*: the directory changed: $(ls -la)"
}

"$paxmere" --render=TEXT.TXT --out=good.wav
mkdir texts.d
printf 'PARIS\r\n' > same.wav
printf 'settings\r\n' > TRAIN.CFG
ln -s TRAIN.CFG settings.wav
cp good.wav kept.wav
chmod 444 kept.wav
expect_refused "paxmere: missing.txt: No such file or directory" \
  --render=missing.txt --out=good.wav
expect_refused "paxmere: texts.d: Is a directory" \
  --render=texts.d --out=good.wav
expect_refused "paxmere: same.wav: is the text being rendered" \
  --render=same.wav --out=same.wav
expect_refused "paxmere: SAME.WAV: is the text being rendered" \
  --render=same.wav --out=SAME.WAV
expect_refused "paxmere: TRAIN.CFG: is a configuration of the trainer (*.CFG)" \
  --render=TEXT.TXT --out=TRAIN.CFG
expect_refused \
  "paxmere: settings.wav: leads to TRAIN.CFG, a configuration of the trainer (*.CFG)" \
  --render=TEXT.TXT --out=settings.wav
# Even for root, who may write it: nobody is meant to.
expect_refused "paxmere: kept.wav: Permission denied" \
  --render=TEXT.TXT --out=kept.wav

# A full disk, for every kind: a file size limit fails the writes as one
# does, whether the encoder writes at once or holds its bytes to the end.
for kind in wav flac ogg mp3; do
  cp good.wav "old.$kind"
  code=0
  (ulimit -f 8; "$paxmere" --render=TEXT.TXT --out="old.$kind") 2>err || code=$?
  if grep -q "cannot write audio of that kind" err; then
    rm "old.$kind"
    continue  # not in this machine's library
  fi
  [ "$code" -eq 1 ] || fail "$kind on a full disk: status $code"
  grep -qxF "paxmere: old.$kind: File too large" err ||
    fail "$kind on a full disk: said '$(cat err)'"
  cmp -s good.wav "old.$kind" || fail "$kind on a full disk: the old file changed"
  rm "old.$kind"
done
leftovers="$(find . -name '*.paxtmp')"
[ -z "$leftovers" ] || fail "left behind: $leftovers"
[ $status -eq 0 ] && echo "every render that must not be done was refused"

command -v multimon-ng >/dev/null && command -v sox >/dev/null || {
  echo "multimon-ng and sox are needed to decode"
  [ $status -eq 0 ] && exit 77
  exit $status
}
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
