#!/usr/bin/env bash
# A throwaway PostgreSQL 15 server for the tests.
#
# Sourced by scripts/test.sh:   source scripts/test-postgres.sh; start_test_postgres
# or run by hand:               scripts/test-postgres.sh run <command...>
#
# start_test_postgres makes a new cluster in a temporary folder owned by an unprivileged user
# (the server refuses to run as root), listening on 127.0.0.1 only on a free port, with its unix
# socket in that folder. It exports PIVRA_PG_CONNINFO, a libpq connection string for the tests,
# and installs an EXIT trap that stops the server and deletes the folder, also on failure.
#
# The superuser's password is random per run and lives only in a password file in the temporary
# folder (mode 600); the connection string names that file, so no secret is in the environment.

pg_bin=${PIVRA_PG_BIN:-/usr/lib/postgresql/15/bin}
pg_user=pivra-pg       # the unprivileged system account that owns the cluster when we are root
pg_role=pivra          # the database superuser the tests connect as
pg_dir=""              # the temporary folder of the running cluster; empty when none runs
pg_port=""             # the port of the cluster _pg_start_cluster started last

# Runs a command as the cluster's owner: the unprivileged account under root, else ourselves.
_pg_as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u "$pg_user" -- "$@"
    else
        "$@"
    fi
}

_pg_ensure_owner_account() {
    [[ $(id -u) -eq 0 ]] || return 0
    id -u "$pg_user" >/dev/null 2>&1 && return 0
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$pg_user"
}

# Prints a TCP port on 127.0.0.1 that nothing listens on at the moment.
_pg_free_port() {
    local port
    for _ in $(seq 1 200); do
        port=$((20000 + RANDOM % 30000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    echo "test-postgres: no free port found" >&2
    return 1
}

stop_test_postgres() {
    [[ -n "$pg_dir" ]] || return 0
    _pg_stop_cluster "$pg_dir"
    pg_dir=""
    unset PIVRA_PG_CONNINFO
}

# Makes a new cluster in the empty folder $1 (mode 700, the owner's) whose superuser $pg_role has
# the password $2, and starts it on a free port of 127.0.0.1 with its unix socket in that folder;
# sets pg_port. Extra server settings may follow ("-c name=value" ...).
_pg_start_cluster() {
    local dir=$1 password=$2
    shift 2
    (umask 077 && printf '%s\n' "$password" >"$dir/initpw")
    [[ $(id -u) -eq 0 ]] && chown "$pg_user" "$dir/initpw"
    _pg_as_owner "$pg_bin/initdb" -D "$dir/data" -U "$pg_role" --pwfile="$dir/initpw" \
        --auth=scram-sha-256 --encoding=UTF8 --locale=C >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; return 1; }
    rm -f "$dir/initpw"

    local port started=""
    for _ in 1 2 3 4 5; do
        port=$(_pg_free_port) || return 1
        # A throwaway cluster: durability settings off for speed.
        if _pg_as_owner "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
            -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir \
                -c fsync=off -c synchronous_commit=off -c full_page_writes=off \
                -c max_connections=200 $*" start >/dev/null; then
            started=yes
            break
        fi
    done
    [[ -n "$started" ]] || { echo "test-postgres: server did not start" >&2; tail -20 "$dir/server.log" >&2; return 1; }
    pg_port=$port
}

# Stops the cluster in folder $1, if it runs, and deletes the folder.
_pg_stop_cluster() {
    local dir=$1
    if [[ -f "$dir/data/postmaster.pid" ]]; then
        _pg_as_owner "$pg_bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

# A new random password.
_pg_new_password() {
    head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9'
}

# A new empty temporary folder (mode 700) that the cluster's owner may use.
_pg_new_folder() {
    local dir
    dir=$(mktemp -d -t "$1.XXXXXXXX")
    chmod 700 "$dir"
    [[ $(id -u) -eq 0 ]] && chown "$pg_user" "$dir"
    echo "$dir"
}

start_test_postgres() {
    [[ -x "$pg_bin/initdb" ]] || { echo "test-postgres: no PostgreSQL 15 in $pg_bin" >&2; return 1; }
    _pg_ensure_owner_account
    pg_dir=$(_pg_new_folder pivra-pg)
    trap stop_test_postgres EXIT
    trap 'exit 130' INT TERM

    local password
    password=$(_pg_new_password)
    _pg_start_cluster "$pg_dir" "$password" || return 1

    (umask 077 && printf '127.0.0.1:%s:*:%s:%s\n' "$pg_port" "$pg_role" "$password" >"$pg_dir/pgpass")
    export PIVRA_PG_CONNINFO="host=127.0.0.1 port=$pg_port user=$pg_role dbname=postgres passfile=$pg_dir/pgpass"
    echo "== PostgreSQL test server on 127.0.0.1:$pg_port"
}

# Run by hand: start a server, run the command with PIVRA_PG_CONNINFO set, stop the server.
if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -euo pipefail
    [[ "${1:-}" == "run" && $# -ge 2 ]] || { echo "usage: $0 run <command...>" >&2; exit 2; }
    shift
    start_test_postgres
    "$@"
fi
