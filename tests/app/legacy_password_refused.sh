#!/usr/bin/env bash
# A server set up with a key of its own refuses the password that earlier
# versions had built in, also to Firebird's own tools in another process,
# while its key opens the same database.
#   legacy_password_refused.sh <the package's postinst>
# A server still on the legacy password (its key file says so) is skipped.
set -euo pipefail
postinst="$1"
key_file="$KALVERO_SERVER_KEY_FILE"
if grep -q '^# legacy' "$key_file"; then
  echo "SKIPPED: the test server still runs with the legacy password ($key_file)"
  exit 77
fi
legacy="$(sed -n 's/^LEGACY_SERVER_KEY=//p' "$postinst")"
key="$(head -n 1 "$key_file")"
[ -n "$legacy" ] && [ "$legacy" != "$key" ]
dir="$(mktemp -d /tmp/kv-XXXXXX)"
chmod 0777 "$dir"
db="${KALVERO_TEST_SERVER:-127.0.0.1}:$dir/LEGADO.FDB"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/kalvero-firebird-$(id -u)}"
cleanup() {
  echo "drop database;" | isql-fb -q -user SYSDBA -password "$key" "$db" > /dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT
echo "create database '$db' user 'SYSDBA' password '$key';" | isql-fb -q > /dev/null

# Each answer is read whole before it is looked at: grep -q in a pipe ends at
# its first match, and under pipefail the writer's broken pipe would count.
refused="$(echo "select 1 from rdb\$database;" | isql-fb -q -user SYSDBA -password "$legacy" "$db" 2>&1 || true)"
grep -q "user name and password are not defined" <<< "$refused" ||
  { echo "the legacy password was not refused: $refused"; exit 1; }
opened="$(echo "select 1 from rdb\$database;" | isql-fb -q -user SYSDBA -password "$key" "$db" 2>&1 || true)"
grep -Eq '^ *1 *$' <<< "$opened" ||
  { echo "the server's own key did not open the database: $opened"; exit 1; }
echo "isql-fb -user SYSDBA -password <legacy> $db: refused; with the server's key: opened"
