#!/usr/bin/env bash
# A private database server for the tests of the server store.
#
#   testserver.sh start STATE   makes a fresh cluster in a temporary folder
#                               (its socket there, a free port, no TCP at all),
#                               a test login with a password and a database, and
#                               writes into the folder STATE what the tests read:
#                               server.ini (the [Store] section naming it) and
#                               pgpass (the login's password file)
#   testserver.sh stop STATE    stops that server and removes all it made
#   testserver.sh halt STATE    stops that server as an administrator would
#                               (its sessions ended), keeping all it made
#   testserver.sh resume STATE  starts a halted server again as it was
#   testserver.sh restart STATE halts it and starts it again
#
# A start that fails stops whatever it began, says why with the server's log,
# and exits non-zero, so that the tests needing the server fail rather than
# pass without it. Run as root, the server runs as the postgres login.
# (start_server runs as an if's condition, where -e does not hold: each step
# that can fail says so itself.)
set -euo pipefail

usage() { echo "usage: $0 start|stop STATE-FOLDER" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
state=$2

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

bindir() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
  if [ -z "$dir" ] || [ ! -x "$dir/initdb" ]; then
    echo "testserver: no database server installed (scripts/install-deps.sh installs postgresql)" >&2
    return 1
  fi
  echo "$dir"
}

# The CPU the server used (its own and every backend's, ended or running),
# added to the phases of the script that runs the tests (scripts/phases.sh)
# when there is one: the server runs apart from the command that is timed.
count_server_cpu() {
  local pid=$1
  [ -r "/proc/$pid/stat" ] || return 0
  # utime and stime, and for the server itself cutime and cstime too (its
  # ended backends): the fields after the name in parentheses, which may
  # hold spaces.
  local ticks child
  ticks=$(sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 + $14 + $15 }')
  for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
    ticks=$((ticks + $(sed 's/^.*) //' "/proc/$child/stat" 2>/dev/null | awk '{ t = $12 + $13 } END { print t + 0 }')))
  done
  local ms=$((ticks * 1000 / $(getconf CLK_TCK)))
  echo "testserver: the server used $(((ms + 500) / 1000)) s of CPU"
  if [ -n "${VLK_PHASE_LOG:-}" ] && [ -w "$VLK_PHASE_LOG" ]; then
    printf '%s\t%d\t%d\t%d\n' "test server (apart)" 0 "$ms" 0 >>"$VLK_PHASE_LOG"
  fi
}

stop_server() {
  [ -f "$state/folder" ] || return 0
  local folder
  folder=$(cat "$state/folder")
  if [ -d "$folder/data" ] && [ -f "$folder/data/postmaster.pid" ]; then
    count_server_cpu "$(head -n 1 "$folder/data/postmaster.pid")"
    local bin
    bin=$(bindir) && as_server "$bin/pg_ctl" -D "$folder/data" -m immediate -w -t 20 stop >/dev/null 2>&1 || true
  fi
  case "$folder" in
    /tmp/vlk-pg.* | /dev/shm/vlk-pg.*) rm -rf "$folder" ;;
  esac
  rm -f "$state/folder" "$state/server.ini" "$state/pgpass"
}

port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start_server() {
  mkdir -p "$state" || return 1
  stop_server
  local bin
  bin=$(bindir) || return 1
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "testserver: running as root, but there is no postgres login to run the server as" >&2
    return 1
  fi
  # In memory where there is room: each test's data set is a database of
  # its own, some two thousand files made and removed again, which costs a
  # disk's file system several times what the tests' statements cost.
  local base=/tmp shm_free_kib
  shm_free_kib=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
  if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "${shm_free_kib:-0}" -ge $((3 * 1024 * 1024)) ]; then base=/dev/shm; fi
  local folder
  folder=$(mktemp -d "$base/vlk-pg.XXXXXX") || return 1
  echo "$folder" > "$state/folder" || return 1
  chmod 700 "$folder" || return 1
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$folder" || return 1; fi

  local password
  password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n') || return 1
  [ -n "$password" ] || return 1
  (umask 077 && printf '%s\n' "$password" > "$folder/pwfile") || return 1
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$folder/pwfile" || return 1; fi
  if ! as_server "$bin/initdb" -D "$folder/data" -U vlk_test --pwfile="$folder/pwfile" -A scram-sha-256 \
      -E UTF8 --locale=C -N >"$folder/initdb.log" 2>&1; then
    echo "testserver: initdb failed:" >&2
    cat "$folder/initdb.log" >&2
    return 1
  fi
  rm -f "$folder/pwfile"

  local port tries=0
  while :; do
    port=$((20000 + RANDOM % 40000))
    port_in_use "$port" || break
    tries=$((tries + 1))
    [ $tries -lt 50 ] || { echo "testserver: no free port found" >&2; return 1; }
  done
  local options="-c listen_addresses='' -c unix_socket_directories='$folder' -c port=$port"
  options+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  options+=" -c shared_buffers=16MB -c max_connections=200"
  # A new data set makes some 750 tables and indexes in one transaction, and
  # the test programs make theirs side by side: room for all their locks.
  options+=" -c max_locks_per_transaction=512"
  printf '%s\n' "$options" > "$folder/options" || return 1
  if ! as_server "$bin/pg_ctl" -D "$folder/data" -o "$options" -l "$folder/server.log" -w -t 30 start >/dev/null; then
    echo "testserver: the server did not start:" >&2
    tail -n 30 "$folder/server.log" >&2 || true
    return 1
  fi

  (umask 077 && printf '*:%s:*:vlk_test:%s\n' "$port" "$password" > "$state/pgpass") || return 1
  if ! PGPASSFILE="$state/pgpass" "$bin/psql" -X -q -h "$folder" -p "$port" -U vlk_test -d postgres \
      -c "CREATE DATABASE velkora_test" >"$folder/psql.log" 2>&1; then
    echo "testserver: the test database could not be made:" >&2
    cat "$folder/psql.log" >&2
    return 1
  fi
  cat > "$state/server.ini" <<INI || return 1
[Store]
Store=Server
Host=$folder
Port=$port
Database=velkora_test
Schema=flock_test
User=vlk_test
INI
  echo "testserver: running on $folder port $port"
}

# A planned stop and start of the running server, its data kept.
halt_server() {
  local folder bin
  folder=$(cat "$state/folder") && bin=$(bindir) || return 1
  as_server "$bin/pg_ctl" -D "$folder/data" -m fast -w -t 30 stop >/dev/null
}

resume_server() {
  local folder bin
  folder=$(cat "$state/folder") && bin=$(bindir) || return 1
  as_server "$bin/pg_ctl" -D "$folder/data" -o "$(cat "$folder/options")" -l "$folder/server.log" -w -t 30 start \
    >/dev/null
}

case "$action" in
  start)
    if ! start_server; then
      echo "testserver: the server for the server-store tests could not be started; those tests cannot run" >&2
      stop_server
      exit 1
    fi
    ;;
  stop) stop_server ;;
  halt) halt_server ;;
  resume) resume_server ;;
  restart) halt_server && resume_server ;;
  *) usage ;;
esac
