#!/bin/bash
# Runs paxmere in a real terminal (a detached tmux session, which reports
# no key releases, so typed letters are keyed), keys letters with
# send-keys, reads the screen with capture-pane, and checks that Ctrl-C
# ends the program and leaves the terminal as it was. A check that fails
# because the machine came late is skipped (see lib/checks.sh).
# Usage: tmux_test.sh PATH-TO-PAXMERE. Exit 77 means skipped.

set -u
paxmere="$(realpath -- "$1" 2>/dev/null || echo "$1")"

if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
if [ ! -x "$paxmere" ]; then
  echo "SKIP: no paxmere at $paxmere"
  exit 77
fi

work=$(mktemp -d)
server="paxmere-test-$$"
export LANG=C.UTF-8
t() { tmux -L "$server" -f /dev/null "$@"; }
cleanup() {
  t kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/lib/checks.sh"

screen() { t capture-pane -t test -p; }

shows() { screen | grep -qF -- "$1"; }

# Waits up to $2 seconds until the screen shows the text $1.
wait_for() { wait_until "${2:-10}" shows "$1"; }

hides() { ! shows "$1"; }

# Sends the keys $1 (send-keys' names, "-l TEXT" for text), then waits up
# to $4 seconds until the screen shows ($2 "shows") or no longer shows ($2
# "hides") the text $3; says $5 and the screen if it does not.
key() {
  local keys
  read -ra keys <<<"$1"
  t send-keys -t test "${keys[@]}"
  wait_until "$4" "$2" "$3" || {
    fail "$5: $(screen)"
    return 1
  }
}

# Leaves the title box with E for the main menu.
to_main_menu() {
  key e shows "Main menu" 10 "E did not leave the title box" && sleep 1
}

# True when the pane's tmux variable $1 has the value $2.
pane_is() { [ "$(t display -p -t test "#{$1}")" = "$2" ]; }

# A shell in an 80 x 25 terminal (and room to spare), to run the trainer
# from and to look at afterwards.
t -u new-session -d -s test -x 100 -y 30 -c "$work" "bash --norc --noprofile"
t set-option -t test status off >/dev/null
# The terminal, and under it the shell and each trainer it runs.
watched=$(t display -p -t test '#{pid}')
wait_for "#" 5 || wait_for '$' 5

# Starts the trainer from the shell, remembering the terminal's modes; $1
# is added to its command line (a redirection), $2 goes before it
# (variables of its environment), $3 among its options.
start() {
  rm -f "$work/after"
  t send-keys -t test "clear; stty -g > before; ${2:-} $paxmere --audio=none \
${3:-} test ${1:-}; echo \"ended \$?\"; stty -g > after" Enter
  wait_for "Key anything" 10 || {
    fail "no title box: $(screen | head -12)"
    return 1
  }
}

# After the program: the shell's screen back, its modes, cursor, echo.
check_given_back() {
  local code="${1:-0}"
  wait_for "ended $code" 5 || fail "no exit code $code: $(screen | tail -5)"
  wait_until 2 pane_is alternate_on 0 || fail "still on the alternate screen"
  wait_until 2 pane_is cursor_flag 1 || fail "the cursor is left hidden"
  wait_until 2 [ -s "$work/after" ] &&
    cmp -s "$work/before" "$work/after" ||
    fail "terminal modes changed: $(cat "$work/before") -> $(cat "$work/after")"
  t send-keys -t test "echo us''able" Enter
  wait_for "usable" 5 || fail "the shell does not answer"
}

# 1. Ctrl-C at the title box ends the program at once.
if start; then
  screen | grep -qF "╔" || fail "frames are not drawn in box characters"
  key C-c shows "ended" 3 "Ctrl-C at the title box did not end the program"
  check_given_back
fi

# 2. Typed letters drive the menus: E dismisses the title box, E moves down
#    to the second item (keying practice), K chooses it.
t send-keys -t test "clear" Enter
if start; then
  if key e shows "Main menu" 10 "E did not leave the title box"; then
    screen | grep -qF "░" || fail "the backdrop's shade is not drawn"
    t send-keys -t test e
    sleep 1
    key k shows "Key SK to exit" 10 "E, K did not open keying practice"
  fi
  key C-c shows "ended" 3 "Ctrl-C in keying practice did not end it"
  check_given_back
fi

# 2b. The keys typed letters take: Enter (K) leaves the title box, Down (E)
#     and Enter open keying practice's menu, Enter begins, <sk> typed in
#     brackets ends it, Ctrl-D the second time, and Escape (I) leaves the
#     menu for the main menu.
t send-keys -t test "clear" Enter
if start; then
  key Enter shows "Main menu" 10 "Enter did not leave the title box"
  sleep 1
  t send-keys -t test Down
  sleep 1
  key Enter shows "1 Begin" 10 "Down, Enter did not open keying practice"
  key Enter hides "1 Begin" 10 "Enter did not begin keying practice"
  key "-l <sk>" shows "1 Begin" 10 "<sk> did not end keying practice"
  key Enter hides "1 Begin" 10 "Enter did not begin keying practice again"
  key C-d shows "1 Begin" 10 "Ctrl-D did not end keying practice"
  key Escape hides "1 Begin" 10 "Escape did not leave the menu"
  wait_for "Main menu" 10 || fail "no main menu after Escape: $(screen)"
  key C-c shows "ended" 3 "Ctrl-C did not end it"
  check_given_back
fi

# 3. Ctrl-C in the main menu, after a keyed letter. The screen stands in
#    the middle of the 100 x 30 terminal: 10 columns and 2 rows around it
#    (cut counts bytes: the shade takes three).
t send-keys -t test "clear" Enter
if start; then
  to_main_menu
  [ "$(screen | sed -n 3p | cut -c 45-56)" = "Paxmere 1.4b" ] &&
    [ -z "$(screen | sed -n 2p | tr -d ' ')" ] &&
    [ "$(screen | sed -n 4p | cut -c 1-13)" = "          ░" ] &&
    [ "$(screen | sed -n 27p | cut -c 1-21)" = "                 Down" ] ||
    fail "the screen is not centred: $(screen | head -5; screen | tail -4)"
  key C-c shows "ended" 3 "Ctrl-C in the main menu did not end it"
  check_given_back
fi

# 4. Idle in the main menu, the trainer still follows the window's size
#    and acts on SIGTERM.
t send-keys -t test "clear" Enter
if start; then
  to_main_menu
  t resize-window -t test -x 60 -y 20
  wait_for "Please enlarge" 3 || fail "no request to enlarge: $(screen)"
  t resize-window -t test -x 100 -y 30
  wait_for "Main menu" 3 || fail "the menu did not come back: $(screen)"
  sleep 1
  pid=$(pgrep -P "$(t display -p -t test '#{pane_pid}')")
  [ -n "$pid" ] && kill -TERM "$pid"
  wait_for "ended 143" 3 || fail "SIGTERM in the main menu did not end it"
  check_given_back 143
fi

# 5. Leaving through the main menu when the settings cannot be saved (a
#    directory named test.CFG): one line on standard error (copied to err),
#    printed once the terminal is back, where it stays to be read, and
#    exit code 1.
t send-keys -t test "clear" Enter
mkdir "$work/test.CFG"
if start "2> >(tee err >&2)"; then
  to_main_menu
  t send-keys -t test 7
  check_given_back 1
  line="paxmere: Settings not saved in test.CFG: Is a directory"
  wait_for "$line" 3 || fail "the line is not on the screen: $(screen)"
  grep -qxF "$line" "$work/err" ||
    fail "the line is not on standard error: $(cat "$work/err")"
fi
rmdir "$work/test.CFG"

# 6. NO_COLOR shows the screen without colours but keeps the colour
#    choice saved in the settings (line 31): colours chosen (item 5) and
#    saved in a first run stay chosen after a run with NO_COLOR.
t send-keys -t test "clear" Enter
if start; then
  to_main_menu
  t send-keys -t test 5
  sleep 1
  t send-keys -t test 7
  check_given_back
fi
saved=$(sed -n 31p "$work/test.CFG" | tr -d '\r')
[ "$saved" = "1" ] || fail "item 5 did not choose colours: '$saved'"
t send-keys -t test "clear" Enter
if start "" "NO_COLOR=1"; then
  to_main_menu
  t send-keys -t test 7
  check_given_back
fi
[ -n "$saved" ] && [ "$(sed -n 31p "$work/test.CFG" | tr -d '\r')" = "$saved" ] ||
  fail "NO_COLOR changed the saved colour choice: '$saved' became \
'$(sed -n 31p "$work/test.CFG" | tr -d '\r')'"

# 7. kitty over SSH: TERM=xterm-kitty without its terminfo entry here runs
#    as xterm-256color, and --verbose says so at the end. Where kitty is
#    installed, a member of the family that no machine knows stands in.
term=xterm-kitty
infocmp "$term" >/dev/null 2>&1 && term=xterm-paxmere-unknown
t send-keys -t test "clear" Enter
if start "2> >(tee err >&2)" "TERM=$term" "--verbose"; then
  t send-keys -t test C-c
  check_given_back
  grep -qF "paxmere: terminal: no terminfo entry for TERM=$term, \
driven as xterm-256color" "$work/err" ||
    fail "--verbose does not name the entry used: $(cat "$work/err")"
fi

finish_checks "paxmere in tmux: all checks passed"
