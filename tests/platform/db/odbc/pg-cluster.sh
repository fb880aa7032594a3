#!/usr/bin/env bash
# A private PostgreSQL cluster for the pass-through driver's tests.
#   pg-cluster.sh start DIR PORT PASSWORD   fresh cluster in DIR, listening only on a socket in DIR
#   pg-cluster.sh stop DIR                  stops it and removes DIR
# The server refuses to run as root: under root it runs as "nobody", owning DIR.
set -euo pipefail

action=$1
dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "$action" in
  start)
    port=$3
    password=$4
    stop
    mkdir -p "$dir"
    chmod 700 "$dir"
    printf '%s\n' "$password" > "$dir/pwfile"
    if [ "$(id -u)" -eq 0 ]; then chown -R nobody "$dir"; fi
    as_owner "$bin/initdb" -D "$dir/data" -U r212 --pwfile="$dir/pwfile" --auth=scram-sha-256 \
      -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log"; exit 1; }
    rm -f "$dir/pwfile"
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port -c fsync=off" start >/dev/null \
      || { cat "$dir/server.log"; exit 1; }
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start DIR PORT PASSWORD | stop DIR" >&2
    exit 2
    ;;
esac
