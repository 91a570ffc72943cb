#!/bin/bash
# paxmere --history-svg on the machine: the picture of a small history
# (the chart screen's fixture) as it must be, byte for byte, in the working
# directory; status 1 and the reason when the history cannot be read or
# the picture not written, or would go over one of the trainer's files
# (which stand as they were), 2 for a command line it does not take.
set -uo pipefail
paxmere="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
  echo "$1"
  failed=1
}

# Runs paxmere with the arguments after the expected status; the standard
# error it wrote is left in err.
expect_status() {
  local want="$1"
  shift
  "$paxmere" "$@" 2>err
  local got=$?
  [ "$got" -eq "$want" ] || fail "$*: status $got, expected $want: $(cat err)"
}

expect_status 1 --history-svg=chart.svg
grep -qx "paxmere: PAXMERE.HST: No such file or directory" err ||
  fail "no history: $(cat err)"
[ -e chart.svg ] && fail "a picture was written without a history"

cp "$source_dir/tests/history_chart.files/PAXMERE.HST" .
expect_status 0 --history-svg=chart.svg
cmp -s chart.svg "$source_dir/tests/history_svg.svg" ||
  fail "the picture differs: $(diff "$source_dir/tests/history_svg.svg" chart.svg | head -20)"

# A directory that is not there, and one where the picture would be.
expect_status 1 --history-svg=nowhere/chart.svg
grep -qx "paxmere: nowhere/chart.svg: No such file or directory" err ||
  fail "nowhere: $(cat err)"
mkdir taken.svg
expect_status 1 --history-svg=taken.svg
grep -q "^paxmere: taken.svg: " err || fail "taken: $(cat err)"

# The trainer's files, by name in any case or through a link: refused,
# each left byte for byte.
printf 'settings\r\n' > TRAIN.CFG
printf 'PARIS\r\n' > STORY.TXT
ln -s PAXMERE.HST history.svg
for name in PAXMERE.HST paxmere.hst history.svg TRAIN.CFG 1.LOG ONE.QSO \
  STORY.TXT; do
  case "$name" in
    [Pp]axmere.hst | PAXMERE.HST | history.svg)
      reason="is the history the chart is drawn from" ;;
    *.CFG) reason="is a configuration of the trainer (*.CFG)" ;;
    *.LOG) reason="is a drill log of the trainer (*.LOG)" ;;
    *.QSO) reason="is a QSO file of the trainer (*.QSO)" ;;
    *.TXT) reason="is a text of reading practice (*.TXT)" ;;
  esac
  expect_status 1 --history-svg="$name"
  grep -qxF "paxmere: $name: $reason" err || fail "$name: $(cat err)"
done
cmp -s PAXMERE.HST "$source_dir/tests/history_chart.files/PAXMERE.HST" ||
  fail "the history changed"
[ "$(cat TRAIN.CFG STORY.TXT)" = "$(printf 'settings\r\nPARIS\r\n')" ] ||
  fail "the trainer's files changed"
[ -e 1.LOG ] || [ -e ONE.QSO ] && fail "a picture was written as a log"
[ -z "$(find . -name '*.paxtmp')" ] || fail "left behind: $(find . -name '*.paxtmp')"

expect_status 2 --history-svg=
expect_status 2 --history-svg=chart.svg TRAIN
[ $failed -eq 0 ] && echo "the history picture is written as it must be"
exit $failed
