#!/usr/bin/env bash
# Three throwaway PostgreSQL 15 shards and a coordinator that holds their orders as one table, all
# on loopback, for the sharded tests and benchmark.
#
#   scripts/sharded-postgres.sh [--orders N] run <command...>
#
# Each of the four clusters starts as scripts/test-postgres.sh starts its one (an unprivileged
# owner, 127.0.0.1 only, a random password of its own). The orders (N of them, default 200,000;
# 1000 customers over ten years, as the server benchmark generates them) are loaded twice:
#
#   orders_single   on the coordinator, one plain table: the same rows on one server;
#   orders          on the coordinator, partitioned by range of "CustNo" into three foreign tables
#                   (postgres_fdw), each the table orders of a shard, which holds its third of the
#                   customers.
#
# The coordinator's database runs with enable_partitionwise_aggregate on, and its foreign servers
# are async_capable, so that each shard groups its part at the same time. The shards' passwords
# reach the coordinator's own process through a password file (mode 600, the cluster owner's):
# the user mappings hold none.
#
# The command runs with PIVRA_PG_CONNINFO and PIVRA_SHARDED_CONNINFO set to the coordinator; the
# four clusters are stopped and deleted when it ends, also on failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/test-postgres.sh"

orders=200000
while [[ $# -gt 0 && "$1" != "run" ]]; do
    case "$1" in
    --orders) orders=$2; shift 2 ;;
    *) echo "usage: $0 [--orders N] run <command...>" >&2; exit 2 ;;
    esac
done
[[ "${1:-}" == "run" && $# -ge 2 ]] || { echo "usage: $0 [--orders N] run <command...>" >&2; exit 2; }
shift
[[ "$orders" =~ ^[0-9]+$ && "$orders" -ge 3 ]] || { echo "sharded-postgres: --orders $orders: a number of at least 3" >&2; exit 2; }

sample=""
for candidate in "$root/build-bench/bench/pivra-sample-orders" "$root/build/bench/pivra-sample-orders"; do
    [[ -x "$candidate" ]] && { sample=$candidate; break; }
done
[[ -n "$sample" ]] || { echo "sharded-postgres: build pivra-sample-orders first (cmake --build build --target pivra-sample-orders)" >&2; exit 1; }
psql="$pg_bin/psql"

folders=()
stop_all() {
    local dir
    for dir in "${folders[@]}"; do _pg_stop_cluster "$dir"; done
}
trap stop_all EXIT
trap 'exit 130' INT TERM
_pg_ensure_owner_account

client=$(mktemp -d -t pivra-shards.XXXXXXXX) # the client's password file, ours alone
folders+=("$client")
chmod 700 "$client"
ports=()
start_one() {
    local dir password
    dir=$(_pg_new_folder pivra-pg)
    folders+=("$dir")
    password=$(_pg_new_password)
    _pg_start_cluster "$dir" "$password" "$@"
    ports+=("$pg_port")
    (umask 077 && printf '127.0.0.1:%s:*:%s:%s\n' "$pg_port" "$pg_role" "$password" >>"$client/pgpass")
    last_dir=$dir
    last_password=$password
}
for shard in 1 2 3; do start_one; done
start_one -c enable_partitionwise_aggregate=on
coordinator_dir=$last_dir

conninfo() { echo "host=127.0.0.1 port=$1 user=$pg_role dbname=postgres passfile=$client/pgpass"; }
coordinator=$(conninfo "${ports[3]}")
sql() { "$psql" -X -q -v ON_ERROR_STOP=1 -d "$1" -c "$2"; }

# The coordinator's own process reads the shards' passwords from a file it owns.
fdwpass="$coordinator_dir/shards.pgpass"
grep -v ":${ports[3]}:" "$client/pgpass" >"$fdwpass"
chmod 600 "$fdwpass"
[[ $(id -u) -eq 0 ]] && chown "$pg_user" "$fdwpass"

echo "== loading $orders orders into each shard and the coordinator"
load() { PGOPTIONS="-c client_min_messages=warning" "$sample" --orders "$orders" --customers 1000 --years 10 --postgres "$1" --table "$2" >/dev/null; }
pids=()
for shard in 0 1 2; do load "$(conninfo "${ports[$shard]}")" orders_all & pids+=($!); done
load "$coordinator" orders_single & pids+=($!)
for pid in "${pids[@]}"; do wait "$pid"; done
sql "$coordinator" "ANALYZE orders_single"

# The customers split in thirds of the orders; each shard keeps its range.
read -r low high < <("$psql" -X -At -F ' ' -d "$coordinator" -c \
    "SELECT percentile_disc(1.0 / 3) WITHIN GROUP (ORDER BY \"CustNo\"),
            percentile_disc(2.0 / 3) WITHIN GROUP (ORDER BY \"CustNo\") FROM orders_single")
conditions=("\"CustNo\" < $low" "\"CustNo\" >= $low AND \"CustNo\" < $high" "\"CustNo\" >= $high")
bounds=("FOR VALUES FROM (MINVALUE) TO ($low)" "FOR VALUES FROM ($low) TO ($high)"
    "FOR VALUES FROM ($high) TO (MAXVALUE)")
for shard in 0 1 2; do
    sql "$(conninfo "${ports[$shard]}")" "CREATE TABLE orders (LIKE orders_all);
        INSERT INTO orders SELECT * FROM orders_all WHERE ${conditions[$shard]};
        DROP TABLE orders_all; ANALYZE orders" &
    pids+=($!)
done
for pid in "${pids[@]:4}"; do wait "$pid"; done

setup="CREATE EXTENSION postgres_fdw;
CREATE TABLE orders (LIKE orders_single) PARTITION BY RANGE (\"CustNo\");"
for shard in 0 1 2; do
    n=$((shard + 1))
    setup+="
CREATE SERVER shard$n FOREIGN DATA WRAPPER postgres_fdw OPTIONS (host '127.0.0.1',
    port '${ports[$shard]}', dbname 'postgres', passfile '$fdwpass', async_capable 'true',
    fetch_size '10000');
CREATE USER MAPPING FOR CURRENT_USER SERVER shard$n OPTIONS (user '$pg_role');
CREATE FOREIGN TABLE orders_$n PARTITION OF orders ${bounds[$shard]} SERVER shard$n
    OPTIONS (table_name 'orders');"
done
sql "$coordinator" "$setup"
sql "$coordinator" "ANALYZE orders"
echo "== coordinator on 127.0.0.1:${ports[3]}, shards on ${ports[*]:0:3}"

export PIVRA_PG_CONNINFO=$coordinator PIVRA_SHARDED_CONNINFO=$coordinator
"$@"
