#!/bin/bash
# Runs paxmere in a real kitty terminal on an X server of its own (Xvfb)
# and keys it with real X key events (xte): Left and Right Ctrl, '[' and
# ']' as the levers of an iambic paddle, pressed and released at the
# keyer's pace. It goes through the title box and the menus into keying
# practice, keys letters with held levers and squeezes, reads the screen
# through kitty's remote control, and leaves through the menus. A check
# that fails because the machine came late is skipped (see
# lib/checks.sh).
# Usage: kitty_test.sh PATH-TO-PAXMERE. Exit 77 means skipped.

set -u
paxmere="$(realpath -- "$1" 2>/dev/null || echo "$1")"

skip() {
  echo "SKIP: $*"
  exit 77
}
for tool in Xvfb kitty xte; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x "$paxmere" ] || skip "no paxmere at $paxmere"

work=$(mktemp -d)
export LC_ALL=C.UTF-8
xvfb_pid=""
kitty_pid=""
cleanup() {
  local pid
  for pid in $kitty_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

. "$(dirname "$0")/lib/checks.sh"

# The X server, on the first free display: it writes the display's number
# once it takes clients.
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp \
  >"$work/Xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
# Whether the program of pid $1 has started, as the command after it
# tells; skips, saying so with the tail of the log $2, once it has ended.
started() {
  local pid="$1" log="$2"
  shift 2
  "$@" && return 0
  kill -0 "$pid" 2>/dev/null && return 1
  skip "$(basename "$log" .log) did not start: $(tail -3 "$log")"
}
wait_until 15 started "$xvfb_pid" "$work/Xvfb.log" [ -s "$work/display" ] ||
  skip "Xvfb gives no display: $(tail -3 "$work/Xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

# kitty with Mesa's software renderer, no configuration but its remote
# control, 100 x 30 cells, running the trainer in the working directory;
# on this X server even where a Wayland desktop is at hand, where xte's
# keys could not reach it.
# The keyer runs at its slowest (40 characters a minute: a dot and a space
# 147 ms each, a dash 440 ms), which leaves every key event a margin of
# some 100 ms either side.
printf 'paxmere\r\nkitty test\r\n\r\n40\r\n' >"$work/test.CFG"
socket="unix:$work/kitty.socket"
unset WAYLAND_DISPLAY
LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o allow_remote_control=yes \
  -o linux_display_server=x11 --listen-on "$socket" -o initial_window_width=100c \
  -o initial_window_height=30c -o remember_window_size=no \
  -o shell_integration=disabled -o enable_audio_bell=no \
  --directory "$work" bash -c '"$0" --audio=none --verbose test 2>err
    echo $? >status' "$paxmere" >"$work/kitty.log" 2>&1 &
kitty_pid=$!
kitty_answers() { kitty @ --to "$socket" ls >/dev/null 2>&1; }
wait_until 30 started "$kitty_pid" "$work/kitty.log" kitty_answers ||
  skip "kitty does not answer: $(tail -3 "$work/kitty.log")"
# The X server, the terminal and, under it, the trainer.
watched="$xvfb_pid $kitty_pid"

# The screen as text; with --ansi, with its attributes as escape sequences.
screen() { kitty @ --to "$socket" get-text "$@" 2>/dev/null; }
shows() { screen | grep -qF -- "$1"; }
shows_not() { ! shows "$1"; }
wait_for() { wait_until "${2:-15}" shows "$1"; }
# True when the menu item $1 is the highlighted one (black on white).
highlighted() { screen --ansi | grep -qF -- $'\e[30;47m '"$1"; }
# The text keyed in keying practice so far: its first row, columns 5 to
# 46 of the screen, which stands 10 columns and 2 rows into the terminal.
keyed_row() {
  local row
  row=$(screen | sed -n 6p)
  row="${row:14:42}"
  echo "${row%"${row##*[! ]}"}"
}
keyed_is() { [ "$(keyed_row)" = "$1" ]; }

# Works the paddle: "+L" presses and "-L" releases a key, a number waits
# that many milliseconds. L and R are Left and Right Ctrl (the dot and the
# dash lever), [ and ] the other pair. All of it goes to one xte, so that
# the times between the events hold. Events that went out 100 ms late or
# more (xte took that much longer than its waits), or an X server,
# terminal and trainer that waited half as long for a CPU meanwhile, make
# the gesture late.
paddle() {
  local token tokens commands=() planned=0 began waited overrun
  declare -A keysym=([L]=Control_L [R]=Control_R ['[']=bracketleft
    [']']=bracketright)
  read -ra tokens <<<"$1"
  for token in "${tokens[@]}"; do
    case "$token" in
      +*) commands+=("keydown ${keysym[${token#+}]}") ;;
      -*) commands+=("keyup ${keysym[${token#-}]}") ;;
      *)
        commands+=("usleep $((token * 1000))")
        planned=$((planned + token))
        ;;
    esac
  done
  waited=$(cpu_wait_ms)
  began=$(date +%s%3N)
  xte "${commands[@]}"
  overrun=$(($(date +%s%3N) - began - planned))
  gesture_late=$(waited_since "$waited" 50)
  if [ "$overrun" -ge 100 ]; then
    gesture_late="${gesture_late:+$gesture_late, }the key events went \
out $overrun ms late"
  fi
}

diagnose() {
  echo "--- screen"
  screen
  echo "--- paxmere's standard error"
  cat "$work/err" 2>/dev/null
}

run_checks() {
  wait_for "Key anything" || {
    fail "no title box: $(screen | head -20)"
    return
  }

  # A tap of the dot lever is E: it leaves the title box, then moves the
  # highlight down to the second item, and K (dash, dot, dash: squeezed,
  # the dash lever first) chooses it, and then "Begin".
  paddle "+L 60 -L"
  wait_for "Main menu" || fail "E did not leave the title box"
  wait_until 15 highlighted "1 Skill Drill" || fail "no highlight on item 1"
  paddle "+L 60 -L"
  wait_until 15 highlighted "2 Keying practice" ||
    fail "E did not move the highlight down"
  paddle "+R 150 +L 550 -L -R"
  wait_for "1 Begin" || {
    fail "K did not open keying practice"
    return
  }
  paddle "+R 150 +L 550 -L -R"
  wait_until 15 shows_not "1 Begin" || {
    fail "K did not begin keying practice"
    return
  }
  sleep 1  # the word gap after K

  # Letters, each after a word gap (so each gets a leading blank): a lever
  # held sounds its element again and again, its release stops it after
  # the element that sounds (the count shows it), and both levers held
  # alternate from the one pressed first until both are let go. '[' and
  # ']' held past a second stay closed only on the terminal's repeats.
  # A letter the machine came late for is keyed once more.
  local letter timeline what attempt expected=""
  while IFS='|' read -r letter timeline what; do
    letter="${letter// /}"
    for attempt in 1 2; do
      paddle "$timeline"
      wait_until 10 keyed_is "$expected $letter" && break
      if [ "$attempt" = 1 ] && [ -n "$came_late$gesture_late" ]; then
        echo "late: ${what# }, keyed '$(keyed_row)'" \
          "($came_late$gesture_late): once more"
        expected=$(keyed_row)
        sleep 0.8
        continue
      fi
      fail "${what# }: keyed '$(keyed_row)', expected '$expected $letter'"
      break
    done
    expected=$(keyed_row)
    sleep 0.8  # the word gap
  done <<'EOF'
H | +L 960 -L            | the dot lever held for four dots
M | +R 800 -R            | the dash lever held for two dashes
R | +L 60 +R 500 -L -R   | a squeeze, the dot lever first
K | +R 150 +L 550 -L -R  | a squeeze, the dash lever first
5 | +[ 1280 -[           | '[' held for five dots, past a second
O | +] 1300 -]           | ']' held for three dashes, past a second
A | +[ 60 +] 140 -[ -]   | '[' and ']' squeezed
EOF
  sleep 1
  keyed_is "$expected" || fail "keyed on after the last letter: '$(keyed_row)'"

  # SK (three dots, then squeezed dash, dot, dash) ends keying practice;
  # I leaves its menu, and 7 (two dashes, three dots) leaves the trainer,
  # which saves its settings.
  paddle "+L 680 +R 900 -L -R"
  wait_for "1 Begin" || fail "SK did not end keying practice"
  keyed_is "$expected" || fail "SK was written: '$(keyed_row)'"
  paddle "+L 380 -L"
  wait_until 15 shows_not "1 Begin" || fail "I did not leave the menu"
  wait_for "Main menu" || fail "no main menu after keying practice"
  paddle "+R 700 +L 100 -R 1040 -L"
  wait_until 15 [ -s "$work/status" ] || {
    fail "7 did not end the trainer"
    return
  }
  [ "$(cat "$work/status")" = 0 ] ||
    fail "the trainer ended with $(cat "$work/status")"
  [ "$(sed -n 4p "$work/test.CFG" | tr -d '\r')" = 40 ] ||
    fail "the speed was not saved: $(sed -n 4p "$work/test.CFG")"
}

run_checks
[ "$failures" -eq 0 ] || diagnose
finish_checks "paxmere in kitty: all checks passed"
