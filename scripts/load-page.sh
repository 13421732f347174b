#!/usr/bin/env bash
# The public status page under load, on 127.0.0.1 only: a demo office on the
# local Firebird server, kalvero-consulta in front of it, and wrk with 50
# connections for 30 s cycling through every protocol's page with its code.
# Every answer must be a page (no error, no refusal); the requests per second
# and the p50/p99 latency are printed. The run ends by itself.
#   scripts/load-page.sh
#   PAGE_CONNECTIONS=100 PAGE_SECONDS=60 scripts/load-page.sh
# The test suite runs the short form (10 connections for 3 s) with the
# programs it built (PAGE_FIXTURE, PAGE_SERVICE).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

CONNECTIONS="${PAGE_CONNECTIONS:-50}"
SECONDS_RUN="${PAGE_SECONDS:-30}"

if [ -z "${PAGE_FIXTURE:-}" ]; then
  ensure_packages "${KALVERO_PACKAGES[@]}"
  build_project RelWithDebInfo "$BUILD_DIR" "" kalvero-consulta status_page_fixture
  PAGE_FIXTURE="$BUILD_DIR/tests/web/status_page_fixture"
  PAGE_SERVICE="$BUILD_DIR/src/web/kalvero-consulta"
fi
command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)" >&2; exit 1; }

# A server that was already running (the test suite's) is left running.
started_server=0
if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then started_server=1; fi
"$KALVERO_ROOT/scripts/firebird-server.sh" start >/dev/null

work=$(mktemp -d)
service_pid=""
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  rm -rf "$work"
  if [ "$started_server" = 1 ]; then "$KALVERO_ROOT/scripts/firebird-server.sh" stop >/dev/null; fi
}
trap cleanup EXIT

"$PAGE_FIXTURE" "$work/office" 127.0.0.1 > "$work/targets.txt"
echo "$(wc -l < "$work/targets.txt") protocol pages to cycle through"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Every request comes from 127.0.0.1 here: the per-address limits are lifted.
"$PAGE_SERVICE" --folder "$work/office" --server 127.0.0.1 --listen 127.0.0.1 --port "$port" \
  --requests-per-minute 1000000000 --tries 1000000000 2> "$work/service.log" &
service_pid=$!
for _ in $(seq 100); do
  if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then break; fi
  sleep 0.1
done

cat > "$work/targets.lua" <<'LUA'
local targets = {}
for line in io.lines(os.getenv("PAGE_TARGETS")) do targets[#targets + 1] = line end
local next = math.random(#targets)
request = function()
  next = next % #targets + 1
  return wrk.format("GET", targets[next])
end
LUA
PAGE_TARGETS="$work/targets.txt" wrk -t2 -c"$CONNECTIONS" -d"${SECONDS_RUN}s" --timeout 10s --latency \
  -s "$work/targets.lua" "http://127.0.0.1:$port/" | tee "$work/wrk.txt"

rps=$(awk '/^Requests\/sec:/ {print $2}' "$work/wrk.txt")
p50=$(awk '$1 == "50%" {print $2}' "$work/wrk.txt")
p99=$(awk '$1 == "99%" {print $2}' "$work/wrk.txt")
bad=$(awk '/Non-2xx or 3xx responses:/ {print $NF}' "$work/wrk.txt")
errors=$(awk '/Socket errors:/ {print}' "$work/wrk.txt")
echo "status page: ${CONNECTIONS} connections for ${SECONDS_RUN} s: ${rps} requests/s, p50 ${p50}, p99 ${p99}"
if [ -n "$bad" ] && [ "$bad" != "0" ]; then echo "FAIL: $bad answers were not pages" >&2; exit 1; fi
if [ -n "$errors" ]; then echo "FAIL: $errors" >&2; exit 1; fi
kill -0 "$service_pid" || { echo "FAIL: the service died" >&2; cat "$work/service.log" >&2; exit 1; }
