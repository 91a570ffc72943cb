#!/bin/bash
# A JACK server for the tests that play or record through one:
#   jack_server.sh start|stop DIR NAME [PERIOD]
# start runs jackd's dummy backend (no sound card needed: 48 kHz, periods
# of PERIOD frames, 64 unless told) under the server name NAME, keeps its pid and log in DIR,
# and returns once clients can connect. stop ends that server. Each build
# directory has its own NAME, so test runs side by side, and other
# projects' servers, never meet. Clients reach it with
# JACK_DEFAULT_SERVER=NAME. Where jackd is not installed, start leaves no
# server and the tests that need one skip, saying so.
set -u
action="${1:-}"
dir="${2:-}"
name="${3:-}"
period="${4:-64}"
if [ -z "$action" ] || [ -z "$dir" ] || [ -z "$name" ]; then
  echo "usage: $0 start|stop DIR NAME [PERIOD]" >&2
  exit 2
fi
pidfile="$dir/jackd.pid"
log="$dir/jackd.log"

stop_server() {
  [ -f "$pidfile" ] || return 0
  local pid
  pid="$(cat "$pidfile")"
  rm -f "$pidfile"
  # Only a jackd of ours: a stale pid may since belong to anything.
  if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = jackd ]; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || return 0
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
  fi
  return 0
}

case "$action" in
  start)
    mkdir -p "$dir"
    stop_server  # one left over from a run that was cut short
    if ! command -v jackd >/dev/null; then
      echo "jackd is not installed (Debian jackd2): no JACK server" >&2
      exit 0
    fi
    # Two servers coming up at once (the tests' two, or another build's)
    # break each other's first client: one starts at a time.
    exec 9>"${TMPDIR:-/tmp}/paxmere-jackd-start.lock"
    flock 9
    JACK_NO_AUDIO_RESERVATION=1 setsid jackd -n "$name" -d dummy \
      -r 48000 -p "$period" >"$log" 2>&1 </dev/null 9>&- &
    echo $! >"$pidfile"
    if ! jack_wait -s "$name" -w -t 10 >/dev/null 2>&1; then
      echo "the JACK server $name did not start:" >&2
      cat "$log" >&2
      stop_server
      exit 1
    fi
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "usage: $0 start|stop DIR NAME [PERIOD]" >&2
    exit 2
    ;;
esac
