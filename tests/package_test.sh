#!/bin/bash
# The Debian package of scripts/package, checked as a user would meet it:
# tests/package_test.sh DEB
# - its files and their modes, its dependencies from dpkg-shlibdeps, and
#   lintian's verdict (no error);
# - the manual pages rendered by man -l without a warning, the desktop
#   entry by desktop-file-validate, the udev rule by udevadm verify where
#   it exists, else for its match keys;
# - the programs unpacked into a scratch root: paxmere --help and
#   keycheck --help; the first run, which moves to $XDG_DATA_HOME/paxmere
#   and copies the samples there once, never over a user's file;
#   paxmere --web serving the site on 127.0.0.1;
# - the start-up line on a serial port whose group the user lacks (a
#   device node made here, opened as the user nobody; skipped, saying so,
#   where this does not run as root).
set -uo pipefail
deb="$(realpath "$1")"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

scratch="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"

# --- Contents. ---
listing="$scratch/listing"
dpkg-deb -c "$deb" >"$listing"
want() {  # MODE PATH
  if grep -qE "^$1 root/root +[0-9]+ [-0-9]+ [:0-9]+ \./$2$" "$listing"; then
    pass "$2 ($1)"
  else
    fail "$2 with mode $1 owned by root is not in the package"
  fi
}
for program in paxmere keycheck paxmere-sim; do
  want -rwxr-xr-x "usr/bin/$program"
  want -rw-r--r-- "usr/share/man/man1/$program.1.gz"
done
for sample in "$(dirname "$0")"/../data/*; do
  want -rw-r--r-- "usr/share/paxmere/$(basename "$sample")"
done
for page in index.html index.js index.wasm index.data; do
  want -rw-r--r-- "usr/share/paxmere/web/$page"
done
want -rw-r--r-- usr/lib/udev/rules.d/60-paxmere-serial.rules
want -rw-r--r-- usr/share/applications/paxmere.desktop
want -rw-r--r-- usr/share/icons/hicolor/scalable/apps/paxmere.svg
want -rwxr-xr-x usr/libexec/paxmere/paxmere-desktop
want -rw-r--r-- usr/share/doc/paxmere/copyright
want -rw-r--r-- usr/share/doc/paxmere/changelog.gz
if grep -vE '^d' "$listing" | grep -qvE ' root/root '; then
  fail "a file not owned by root"
fi

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libstdc++6 libncursesw6 libportaudio2 libsndfile1 \
    librtmidi6 python3; do
  case ", $depends" in
    *", $lib "* | *", $lib,"* | *", $lib") pass "depends on $lib" ;;
    *) fail "no dependency on $lib: $depends" ;;
  esac
done

lintian_out="$(lintian --allow-root "$deb" 2>&1)"
if echo "$lintian_out" | grep -q '^E: '; then
  echo "$lintian_out"
  fail "lintian reports errors"
else
  pass "lintian: no error${lintian_out:+ ($(echo "$lintian_out" | grep -c '^[WI]: ') notes)}"
fi

# --- Unpacked into a scratch root. ---
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

for page in paxmere keycheck paxmere-sim; do
  warnings="$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" \
    2>&1 >"$scratch/$page.txt")"
  if [ -n "$warnings" ]; then
    fail "man -l $page.1.gz warns: $warnings"
  elif ! grep -q "^NAME" "$scratch/$page.txt"; then
    fail "man -l $page.1.gz shows no NAME section"
  else
    pass "man -l $page.1.gz"
  fi
done

desktop="$root/usr/share/applications/paxmere.desktop"
if out="$(desktop-file-validate "$desktop" 2>&1)" && [ -z "$out" ]; then
  pass "desktop-file-validate"
else
  fail "desktop-file-validate: $out"
fi
for line in Terminal=true Icon=paxmere \
    "Exec=/usr/libexec/paxmere/paxmere-desktop TRAIN"; do
  grep -qxF "$line" "$desktop" && pass "desktop entry: $line" ||
    fail "desktop entry lacks $line"
done
grep -qF "printf '\\033[8;25;80t'" "$root/usr/libexec/paxmere/paxmere-desktop" &&
  pass "the desktop start asks for 80 x 25" ||
  fail "the desktop start does not ask for 80 x 25"

rule="$root/usr/lib/udev/rules.d/60-paxmere-serial.rules"
if udevadm verify --help >/dev/null 2>&1; then
  udevadm verify "$rule" && pass "udevadm verify" || fail "udevadm verify"
else
  echo "note: this udevadm has no verify; the rule's keys are checked"
fi
rules="$(grep -v '^#' "$rule" | grep -v '^$')"
if [ "$(echo "$rules" | wc -l)" = 1 ] &&
    echo "$rules" | grep -qF 'ACTION=="add"' &&
    echo "$rules" | grep -qF 'SUBSYSTEM=="usb-serial"' &&
    echo "$rules" | grep -qF 'DRIVER=="ftdi_sio"' &&
    echo "$rules" | grep -qF 'ATTR{latency_timer}="1"'; then
  pass "udev rule: FTDI adapters get a latency timer of 1 ms"
else
  fail "udev rule: $rules"
fi

paxmere="$root/usr/bin/paxmere"
keycheck="$root/usr/bin/keycheck"
for program in "$paxmere" "$keycheck"; do
  if "$program" --help >"$scratch/help" 2>&1 &&
      grep -q -- "--com1=PATH" "$scratch/help"; then
    pass "$(basename "$program") --help"
  else
    fail "$(basename "$program") --help: $(cat "$scratch/help")"
  fi
done
"$root/usr/bin/paxmere-sim" >/dev/null 2>&1
[ $? = 2 ] && pass "paxmere-sim without a script" ||
  fail "paxmere-sim without a script does not exit 2"

# The first run: no TRAIN.CFG in the current directory. Without a terminal
# the trainer ends at its screen, after the move.
export XDG_DATA_HOME="$scratch/xdg"
train="$XDG_DATA_HOME/paxmere"
mkdir -p "$scratch/cwd"
first_run() {
  (cd "$scratch/cwd" && "$paxmere" --audio=none TRAIN </dev/null \
    >"$scratch/out" 2>"$scratch/err")
}
first_run
if grep -qxF "paxmere: training in $train" "$scratch/err"; then
  pass "the first run moves to \$XDG_DATA_HOME/paxmere"
else
  fail "the first run says: $(cat "$scratch/err")"
fi
samples_there=1
for sample in "$(dirname "$0")"/../data/*; do
  cmp -s "$sample" "$train/$(basename "$sample")" || samples_there=0
done
[ $samples_there = 1 ] && [ ! -e "$train/web" ] &&
  pass "the samples are copied, the site is not" ||
  fail "the samples in $train: $(ls -A "$train")"
echo "my own text" >"$train/LIGHTHSE.TXT"
rm "$train/RAGCHEW.TXT"
first_run
if [ "$(cat "$train/LIGHTHSE.TXT")" = "my own text" ] &&
    [ ! -e "$train/RAGCHEW.TXT" ] && [ -e "$train/DEUTSCH.TXT" ]; then
  pass "a changed or deleted sample is never replaced"
else
  fail "a later run replaced the user's files: $(ls -A "$train")"
fi
touch "$scratch/cwd/TRAIN.CFG"
first_run
if ! grep -q "training in" "$scratch/err" && [ ! -e "$scratch/cwd/DEUTSCH.TXT" ]; then
  pass "with TRAIN.CFG here the trainer stays here"
else
  fail "with TRAIN.CFG here: $(cat "$scratch/err")"
fi
unset XDG_DATA_HOME

# paxmere --web on a free port of the loopback.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$paxmere" --web --port="$port" >"$scratch/web" 2>"$scratch/web-err" &
server=$!
served=0
for _ in $(seq 50); do
  if python3 - "$port" "$root/usr/share/paxmere/web/index.html" <<'PY' 2>/dev/null
import sys, urllib.request
page = urllib.request.urlopen("http://127.0.0.1:%s/" % sys.argv[1], timeout=2).read()
sys.exit(0 if page == open(sys.argv[2], "rb").read() else 1)
PY
  then
    served=1
    break
  fi
  sleep 0.1
done
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
server=""
if [ $served = 1 ] && grep -qxF \
    "Paxmere in the browser: http://127.0.0.1:$port/ (Ctrl-C stops the server)" \
    "$scratch/web"; then
  pass "paxmere --web serves the site and prints its address"
else
  fail "paxmere --web: $(cat "$scratch/web" "$scratch/web-err")"
fi
"$paxmere" --web --port=0 2>"$scratch/web-err"
[ $? = 2 ] && pass "paxmere --web refuses port 0" || fail "paxmere --web --port=0"

# The serial port of a group the user lacks: a device node of the serial
# driver's numbers (or a plain file where no node can be made), of the
# group dialout, opened as nobody.
if [ "$(id -u)" = 0 ] && getent group dialout >/dev/null; then
  node="$scratch/ttyUSB9"
  mknod "$node" c 4 64 2>/dev/null || touch "$node"
  chgrp dialout "$node"
  chmod 660 "$node"
  touch "$scratch/cwd/TRAIN.CFG"
  for program in paxmere keycheck; do
    args=(--com1="$node")
    [ $program = paxmere ] && args+=(--audio=none TRAIN)
    (cd "$scratch/cwd" && setpriv --reuid=nobody --regid=nogroup \
      --clear-groups "$root/usr/bin/$program" "${args[@]}" </dev/null \
      >"$scratch/out" 2>"$scratch/err")
    code=$?
    want_line="$program: $node: Permission denied (the group dialout owns it: sudo usermod -aG dialout \$USER, then log in again)"
    if [ $code = 1 ] && [ "$(cat "$scratch/err")" = "$want_line" ] &&
        [ ! -s "$scratch/out" ]; then
      pass "$program names the group that owns the port"
    else
      fail "$program on $node: exit $code, said: $(cat "$scratch/out" "$scratch/err")"
    fi
  done
else
  echo "note: the dialout hint is not checked: it needs root to make the device node"
fi

if [ $failures -gt 0 ]; then
  echo "The package's test: $failures failed"
  exit 1
fi
echo "The package's test: every check held"
