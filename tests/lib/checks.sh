# Shell helpers shared by the end-to-end scripts that drive a real
# terminal: failures are counted, not fatal, so that one run reports every
# check that went wrong; waits poll until a deadline rather than sleeping a
# fixed time, so a loaded machine only makes them slower.

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Waits up to $1 seconds until the command after it succeeds. The deadline
# is the clock's, so a command that is slow to answer does not stretch it.
wait_until() {
  local seconds="$1" end
  shift
  end=$((SECONDS + seconds))
  while ! "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
