# Shell helpers shared by the end-to-end scripts that drive a real
# terminal: failures are counted, not fatal, so that one run reports every
# check that went wrong; waits poll until a deadline rather than sleeping a
# fixed time, so a loaded machine only makes them slower.
#
# A check that fails where the machine came late (a wait that ran out
# while the watched processes waited for a CPU, or a timed gesture that
# came late) is no failure but late: a script whose checks only came late
# ends with finish_checks as skipped (exit 77), saying why.

failures=0
lates=0
late_reasons=""
# Why the latest wait came late, and why the latest timed gesture did (a
# script that times what it sends sets it); empty when they did not.
came_late=""
gesture_late=""

fail() {
  local why="${came_late}${came_late:+${gesture_late:+, }}${gesture_late}"
  if [ -n "$why" ]; then
    echo "LATE: $* ($why)"
    lates=$((lates + 1))
    late_reasons+="${late_reasons:+; }$why"
    came_late=""
    gesture_late=""
    return
  fi
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The processes whose waits for a CPU tell whether the machine came late:
# their pids, set by the script (their children count too).
watched=""

# Process $1 and all its descendants.
descendants() {
  local pid child
  for pid in "$@"; do
    echo "$pid"
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
      descendants "$child"
    done
  done
}

# How long the threads of the watched processes have waited for a CPU
# while they could have run, in ms (the second figure of each thread's
# schedstat): nothing but a busy machine makes it grow.
cpu_wait_ms() {
  local pid task run wait rest total=0
  for pid in $(descendants $watched); do
    for task in /proc/"$pid"/task/*; do
      read -r run wait rest 2>/dev/null <"$task/schedstat" || continue
      total=$((total + wait))
    done
  done
  echo $((total / 1000000))
}

# Says why the machine came late, if the watched processes waited $2 ms
# or more for a CPU since cpu_wait_ms said $1; nothing otherwise.
waited_since() {
  local waited=$(($(cpu_wait_ms) - $1))
  [ "$waited" -lt "$2" ] || echo "the terminal and the trainer waited \
$waited ms for a CPU"
}

# Waits up to $1 seconds until the command after it succeeds. The deadline
# is the clock's, so a command that is slow to answer does not stretch it.
# A wait that runs out while the watched processes waited a tenth of it or
# more for a CPU came late.
wait_until() {
  local seconds="$1" end start
  shift
  end=$((SECONDS + seconds))
  start=$(cpu_wait_ms)
  came_late=""
  while ! "$@"; do
    if [ "$SECONDS" -ge "$end" ]; then
      came_late=$(waited_since "$start" $((seconds * 100)))
      return 1
    fi
    sleep 0.1
  done
}

# The end of a script: exit 1 with the count of failures, or 77 where
# checks only came late, or 0 saying $1.
finish_checks() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
  fi
  if [ "$lates" -ne 0 ]; then
    echo "SKIP: the machine came late for $lates checks: $late_reasons"
    exit 77
  fi
  echo "$1"
}
