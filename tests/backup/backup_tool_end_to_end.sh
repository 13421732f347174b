#!/usr/bin/env bash
# kalvero-backup from its command line on a demo install: a run with the drill
# that succeeds and logs, an archive with bytes changed inside that --check
# refuses, a unit that fails making the exit status non-zero, a wrong unit.
#   backup_tool_end_to_end.sh <kalvero-setup> <kalvero-backup> [server address]
set -euo pipefail
setup="$1"; backup="$2"; server="${3:-}"
dir="$(mktemp -d /tmp/kv-XXXXXX)"
chmod 0777 "$dir"
trap 'rm -rf "$dir"' EXIT
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/kalvero-firebird-$(id -u)}"
args=(--folder "$dir/k" --operator ADM1 --password 12345 --name "Administrador" --demo)
[ -n "$server" ] && args+=(--server "$server")
"$setup" "${args[@]}" > /dev/null
log="$dir/k/Backup/kalvero-backup.log"

"$backup" --folder "$dir/k" --drill --keep 5 > "$dir/run.txt" || { cat "$dir/run.txt"; echo "the run failed"; exit 1; }
archive="$(ls "$dir/k/Backup/UN01/"UN01-Gerado_no_Dia_*.rar)"
[ "$(wc -l < "$log")" -eq 1 ] || { cat "$log"; echo "one log line expected"; exit 1; }
IFS=$'\t' read -r when unit name bytes seconds drill result < "$log"
[ "$unit" = 01 ] && [ "$name" = "$(basename "$archive")" ] && [ "$drill" = VERIFICADO ] ||
  { cat "$log"; echo "unexpected log line"; exit 1; }
[ "$bytes" -eq "$(stat -c %s "$archive")" ]
echo "$result" | grep -q "^restaurado e validado, [0-9]* protocolos (banco em uso: [0-9]* protocolos)$"

"$backup" --folder "$dir/k" --unit 01 --check "$archive" | grep -q "VERIFICADO: restaurado e validado"
# Bytes changed inside the archive.
size=$(stat -c %s "$archive")
printf '\xde\xad\xbe\xef\xde\xad\xbe\xef\xde\xad\xbe\xef\xde\xad\xbe\xef' |
  dd of="$archive" bs=1 seek=$((size / 2)) conv=notrunc status=none
if "$backup" --folder "$dir/k" --unit 01 --check "$archive" > "$dir/check.txt"; then
  cat "$dir/check.txt"; echo "a broken archive passed"; exit 1
fi
grep -q "FALHOU: o arquivo não pôde ser restaurado" "$dir/check.txt"

# A unit whose database is gone: the run fails, and says so in the log.
mv "$dir/k/UN01/DBPROTOCOLO.FDB" "$dir/k/UN01/GUARDADO.FDB"
if "$backup" --folder "$dir/k" --drill > "$dir/fail.txt" 2>&1; then
  echo "a failing unit gave exit status 0"; exit 1
fi
tail -n 1 "$log" | grep -q $'\tFALHOU\to backup falhou: '
set +e
"$backup" --folder "$dir/k" --unit 99 > /dev/null 2>&1; status=$?
set -e
[ "$status" -eq 2 ] || { echo "a wrong unit gave $status"; exit 1; }
echo "kalvero-backup: run, log, check and failures as expected"
