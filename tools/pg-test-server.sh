#!/usr/bin/env bash
# The throw-away PostgreSQL server of the database tests.
#
#   pg-test-server.sh start STATE   makes a cluster in a new private folder, started as an
#                                   unprivileged user, reachable only through a socket in that
#                                   folder, time zone UTC; writes STATE/server (the socket
#                                   folder, port and user, one per line)
#   pg-test-server.sh stop STATE    stops that server and removes its folder
#
# When the server cannot be made, STATE/reason says why and the tests that need it report
# themselves skipped with that reason; under CI (CI set) that is a failure instead.
set -uo pipefail

action=${1:?start or stop}
state=${2:?state folder}
port=54329

fail() {
    mkdir -p "$state"
    echo "$*" > "$state/reason"
    echo "pg-test-server: $*" >&2
    if [ -n "${CI:-}" ]; then exit 1; fi
    exit 0
}

# Runs a command as the server's user: ourselves, or an unprivileged account when we are root
# (the server refuses to run as root).
as_server_user() {
    if [ "$(id -u)" -ne 0 ]; then
        "$@"
    else
        runuser -u "$server_user" -- "$@"
    fi
}

server_user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    if id postgres >/dev/null 2>&1; then server_user=postgres; else server_user=nobody; fi
fi

case "$action" in
start)
    rm -rf "$state"
    mkdir -p "$state"
    bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
        fail "no PostgreSQL server installed (initdb not found under /usr/lib/postgresql)"
    fi
    folder=$(mktemp -d /tmp/kw6-pg.XXXXXX) || fail "no temporary folder for the server"
    echo "$folder" > "$state/folder"
    chmod 700 "$folder"
    if [ "$(id -u)" -eq 0 ]; then chown "$server_user" "$folder"; fi
    if ! as_server_user "$bindir/initdb" -D "$folder/data" --auth=trust --username="$server_user" \
        --encoding=UTF8 --locale=C >"$folder/initdb.log" 2>&1; then
        fail "initdb failed: $(tail -n 3 "$folder/initdb.log" | tr '\n' ' ')"
    fi
    if ! as_server_user "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
        -o "-k $folder -p $port -c listen_addresses= -c TimeZone=UTC -c fsync=off" start \
        >"$folder/pg_ctl.log" 2>&1; then
        fail "the server did not start: $(tail -n 3 "$folder/server.log" 2>/dev/null | tr '\n' ' ')"
    fi
    printf '%s\n%s\n%s\n' "$folder" "$port" "$server_user" > "$state/server"
    echo "pg-test-server: started in $folder (socket port $port, user $server_user)"
    ;;
stop)
    folder=$(cat "$state/folder" 2>/dev/null || true)
    if [ -n "$folder" ] && [ -d "$folder/data" ]; then
        bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
        as_server_user "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    if [ -n "$folder" ] && [[ "$folder" == /tmp/kw6-pg.* ]]; then rm -rf "$folder"; fi
    rm -rf "$state"
    ;;
*)
    echo "usage: $0 start|stop STATE" >&2
    exit 2
    ;;
esac
