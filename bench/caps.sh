#!/usr/bin/env bash
# How fast, and in how little memory, the executable refuses inputs far beyond its caps:
#   - a 200 MB scene file of 10 million objects;
#   - the same with a syntax error at its very end;
#   - a scene whose position is 100,000 nested lists;
#   - a replay of 10 million lines;
#   - a scene file just under the size cap that holds 800,000 objects.
# Each must be one line on standard error and exit code 2; the goals are under a second of
# wall time and under 100 MB of peak memory (maximum resident set size, /usr/bin/time -v).
#
#   bench/caps.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build}/pawlour"
[ -x "$exe" ] || { echo "no $exe: build first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data/scenes"
echo '{"scenes": ["Huge"]}' >"$tmp/data/build.json"

python3 - "$tmp" <<'PY'
import sys
tmp = sys.argv[1]
obj = b'{"name": "Object1"},'                     # 20 bytes
with open(tmp + "/huge.json", "wb") as f:
    f.write(b'{"objects": [')
    block = obj * 10000
    for _ in range(1000):                            # 10 million x 20 bytes = 200 MB
        f.write(block)
    f.write(b'{"name": "Last"}]}')
with open(tmp + "/at-cap.json", "wb") as f:          # just under the 16 MB cap: parsed until too many
    f.write(b'{"objects": [' + obj * 800000 + b'{"name": "Last"}]}')
with open(tmp + "/huge-bad-end.json", "wb") as f, open(tmp + "/huge.json", "rb") as good:
    f.write(good.read()[:-2] + b',]}')
with open(tmp + "/nested.json", "w") as f:
    f.write('{"objects": [{"name": "A", "position": ' + "[" * 100000 + "]" * 100000 + "}]}")
with open(tmp + "/long.replay", "wb") as f:
    block = b"0.000 move 1 1\n" * 10000
    for _ in range(1000):
        f.write(block)
PY

run() {  # NAME SCENE_FILE [ARGS...]
  local name=$1 scene=$2; shift 2
  cp "$scene" "$tmp/data/scenes/Huge.json"
  local code=0
  /usr/bin/time -v "$exe" --headless --seconds 1 --data "$tmp/data" --settings "$tmp/s.db" "$@" \
    >/dev/null 2>"$tmp/err" || code=$?
  local lines peak wall
  lines=$(grep -vc -e '^\s' -e '^Command' "$tmp/err" || true)
  peak=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$tmp/err")
  wall=$(awk '/Elapsed \(wall clock\)/ {print $NF}' "$tmp/err")
  printf '%-28s exit %d, %d line(s), wall %s, peak %d MB   %s\n' "$name" "$code" "$lines" "$wall" \
    "$((peak / 1024))" "$(head -1 "$tmp/err" | cut -c1-90)"
}

echo '{"objects": [{"name": "A"}]}' >"$tmp/small.json"
printf '%s (%s bytes)\n' "scene file" "$(stat -c %s "$tmp/huge.json")"
run "200 MB scene file" "$tmp/huge.json"
run "200 MB, bad end" "$tmp/huge-bad-end.json"
run "100,000 nested lists" "$tmp/nested.json"
run "10-million-line replay" "$tmp/small.json" --replay "$tmp/long.replay"
run "(a small scene, for scale)" "$tmp/small.json"
run "16 MB of 800,000 objects" "$tmp/at-cap.json"
