#!/usr/bin/env bash
# ./run's app as a service manager or a script ends it: started through scripts/run-app
# without a display (so with its own sandbox and private Xvfb), a second start on the same
# home is refused before it starts a sandbox of its own (the kept port stays), SIGTERM ends
# the app cleanly and leaves no process of the run behind, and the next start on that home
# runs.
# Usage: tests/shell/run-ends.sh BUILD_DIR
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$1"

work=$(mktemp -d)
export LANYU_HOME="$work/home"
mkdir -p "$LANYU_HOME"
# every process of these runs inherits the mark (given to the runs only, not to this script's
# own commands), which is how the leftovers are found
mark="lanyu-run-ends-$$-$RANDOM"
unset DISPLAY WAYLAND_DISPLAY
export LANYU_AUDIO=silent

fail() {
    echo "run-ends: FAILED: $*"
    for f in "$work"/*.log; do
        echo "--- $f"
        tail -n 30 "$f"
    done
    cleanup
    exit 1
}

# the processes carrying the mark, one "pid name" a line
marked() {
    # grep -l reads the environments of every process in one go (kernel threads have none)
    grep -lsaF "LANYU_RUN_MARK=$mark" /proc/[0-9]*/environ 2>/dev/null | while read -r f; do
        local p="${f%/environ}"
        echo "${p#/proc/} $(cat "$p/comm" 2>/dev/null)"
    done
}

cleanup() {
    marked | while read -r pid _; do kill -KILL "$pid" 2>/dev/null; done
    rm -rf "$work"
}

# waits (up to LIMIT seconds, as a ceiling only) until COMMAND succeeds
wait_for() {
    local limit="$1"; shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# the app holds a lock on app.lock; read from the kernel's lock table, not by trying the lock
home_locked() {
    local inode
    inode=$(stat -c %i "$LANYU_HOME/app.lock" 2>/dev/null) || return 1
    grep -q ":$inode " /proc/locks
}
has_marked() { [[ $'\n'"$(marked)"$'\n' == *" $1"$'\n'* ]]; }
none_marked() { [ -z "$(marked)" ]; }

run_app() { LANYU_RUN_MARK="$mark" "$here/scripts/run-app" "$build" --profile 750x1334 --shots "$work/shots" "$@"; }

# 1. a first start that keeps running
# (a simple command, so that $! is run-app's own process, as ./run's is for its caller)
LANYU_RUN_MARK="$mark" "$here/scripts/run-app" "$build" --profile 750x1334 --shots "$work/shots" \
    --headless --keep-running --seconds 600 >"$work/first.log" 2>&1 &
first=$!
wait_for 300 home_locked || fail "the first app never held its home"
wait_for 60 has_marked Xvfb || fail "no private Xvfb: $(marked | tr '\n' ' ')"
wait_for 60 has_marked lanyu-sandbox || fail "no sandbox"
port=$(cat "$LANYU_HOME/.sandbox-port")
[ -n "$port" ] || fail "no kept port"

# 2. a second start on the home is refused at once and starts no sandbox
status=0
run_app --headless --seconds 5 >"$work/second.log" 2>&1 || status=$?
[ "$status" -eq 3 ] || fail "the second start ended with $status, not 3"
grep -q "$LANYU_HOME" "$work/second.log" || fail "the refusal does not name the home"
[ "$(cat "$LANYU_HOME/.sandbox-port")" = "$port" ] || fail "the kept port moved from $port"
[ "$(marked | grep -c ' lanyu-sandbox$' || true)" -eq 1 ] || fail "a second sandbox: $(marked | tr '\n' ' ')"

# 3. SIGTERM to the run's process: the app quits cleanly, and nothing of the run stays
kill -TERM "$first"
status=0
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "the first run ended with $status after SIGTERM"
wait_for 60 none_marked || fail "left behind after SIGTERM: $(marked | tr '\n' ' ')"

# 4. the next start on that home runs, on the kept port, and leaves nothing either
status=0
run_app --headless --keep-running --seconds 3 >"$work/third.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the start after SIGTERM ended with $status"
grep -q "127.0.0.1:$port" "$work/third.log" || fail "the start after SIGTERM did not keep port $port"
wait_for 60 none_marked || fail "left behind after the third run: $(marked | tr '\n' ' ')"

cleanup
echo "run-ends: 1 passed, 0 failed"
