#!/bin/sh
# kw6 started as a user starts it.
#   kw6_run_test.sh sigterm KW6 HOME     (run inside xvfb-run) a fresh start with its window up
#                                         ends cleanly, with status 0, on SIGTERM
#   kw6_run_test.sh no-display KW6 HOME  with no display to open a window on, kw6 says so on
#                                         stderr and ends at once with a status other than 0
set -u
mode=$1 kw6=$2 home=$3
rm -rf "$home" && mkdir -p "$home" || exit 1
# The run's own working directory: the libraries a fresh start makes are written there.
cd "$home" || exit 1

# Waits up to $1 tenths of a second for process $2 to end; true when it has.
ends_within() {
    i=0
    while kill -0 "$2" 2>/dev/null; do
        [ "$i" -ge "$1" ] && return 1
        sleep 0.1
        i=$((i + 1))
    done
    return 0
}

case "$mode" in
sigterm)
    KW6_HOME=$home KW6_SCREEN= "$kw6" >"$home/out" 2>"$home/err" &
    pid=$!
    # The window system is up once it has written win.ini; the Welcome dialog follows.
    i=0
    while [ ! -s "$home/win.ini" ] && [ "$i" -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
    sleep 3
    kill -TERM "$pid"
    if ! ends_within 200 "$pid"; then
        kill -KILL "$pid"
        echo "kw6 did not end within 20 s of SIGTERM"
        exit 1
    fi
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "kw6 ended with status $status on SIGTERM"
        tail -5 "$home/err"
        exit 1
    fi
    echo "kw6 ended cleanly on SIGTERM"
    ;;
no-display)
    env -u DISPLAY -u WAYLAND_DISPLAY KW6_SCREEN= KW6_HOME="$home" "$kw6" >"$home/out" 2>"$home/err" &
    pid=$!
    if ! ends_within 50 "$pid"; then
        kill -KILL "$pid"
        echo "kw6 without a display ran on instead of ending"
        exit 1
    fi
    wait "$pid"
    status=$?
    if [ "$status" -eq 0 ] || ! grep -q "kw6: no display" "$home/err"; then
        echo "kw6 without a display ended with status $status and said: $(cat "$home/err")"
        exit 1
    fi
    echo "kw6 without a display ended with status $status: $(cat "$home/err")"
    ;;
*)
    echo "kw6_run_test.sh: unknown mode $mode"
    exit 2
    ;;
esac
