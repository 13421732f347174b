#!/usr/bin/env bash
# Starts or stops a Firebird server on 127.0.0.1:3050 for the server test suite
# and the benchmarks, with a random key of its own as SYSDBA's password, kept
# in $KALVERO_SERVER_KEY_FILE (see lib.sh) for the tests to give the program.
#   firebird-server.sh start   # prints nothing more once the server answers
#   firebird-server.sh stop    # stops the server this script started, by its pid
set -euo pipefail
source "$(dirname "$0")/lib.sh"

PIDFILE="${KALVERO_FB_PIDFILE:-/tmp/kalvero-fbguard.pid}"
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb

# The password the program's versions before the office's own key used; only
# for a server this script started with it and still runs.
LEGACY_SERVER_KEY=kv1020pr

port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

# write_key KEY [REMARK]: the key as the file's first line, a remark after it.
write_key() {
  (umask 077 && printf '%s\n%s' "$1" "${2:+$2$'\n'}" > "$KALVERO_SERVER_KEY_FILE.new")
  mv -f "$KALVERO_SERVER_KEY_FILE.new" "$KALVERO_SERVER_KEY_FILE"
}

start() {
  if [ -f "$PIDFILE" ] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null; then
    echo "Firebird server already running (pid $(cat "$PIDFILE"))"
    if [ ! -s "$KALVERO_SERVER_KEY_FILE" ]; then
      # A server started by this script before it made keys of its own has
      # the password of the program's earlier versions.
      echo "No key file for it: writing the legacy key to $KALVERO_SERVER_KEY_FILE"
      write_key "$LEGACY_SERVER_KEY" "# legacy: the password of the versions before the office's own key"
    fi
    return 0
  fi
  if port_open; then
    # Debian's package may have started its own service; ours replaces it for
    # the run, since the SYSDBA password is set with the server stopped.
    echo "Stopping the Firebird service that holds port 3050"
    as_root systemctl stop firebird3.0 2>/dev/null || as_root service firebird3.0 stop 2>/dev/null || true
    for _ in $(seq 1 50); do
      port_open || break
      sleep 0.2
    done
    if port_open; then
      echo "Port 3050 is taken by a server this script did not start; stop it first." >&2
      exit 1
    fi
  fi
  local key
  key="$(od -An -tx1 -N20 /dev/urandom | tr -d ' \n')"
  # The security database is changed with the server stopped.
  echo "create or alter user sysdba password '$key'; commit;" |
    as_root isql-fb -q -user sysdba "$SECURITY_DB" >/dev/null
  write_key "$key"
  as_root /usr/sbin/fbguard -daemon -forever -pidfile "$PIDFILE"
  for _ in $(seq 1 100); do
    if port_open; then
      echo "Firebird server listening on 127.0.0.1:3050 (pid $(cat "$PIDFILE"))"
      return 0
    fi
    sleep 0.2
  done
  echo "The Firebird server did not start listening on 127.0.0.1:3050." >&2
  exit 1
}

stop() {
  if [ -f "$PIDFILE" ]; then
    local pid guard
    pid="$(cat "$PIDFILE")"
    # The pid file names the server; its parent is the guard, which must go
    # first or it starts the server again. The guard ends the server itself.
    guard="$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')"
    if [ -n "$guard" ] && [ "$(ps -o comm= -p "$guard" 2>/dev/null)" = "fbguard" ]; then
      as_root kill "$guard" 2>/dev/null || true
    else
      as_root kill "$pid" 2>/dev/null || true
    fi
    for _ in $(seq 1 75); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
      as_root kill -9 "$pid" 2>/dev/null || true
    fi
    as_root rm -f "$PIDFILE" "$KALVERO_SERVER_KEY_FILE"
    echo "Firebird server stopped"
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
