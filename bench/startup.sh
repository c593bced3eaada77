#!/usr/bin/env bash
# Start-up and memory of the executable, as a person would feel them:
#   - start to first frame written: a headless run that starts the scene, draws its first
#     frame with the software renderer at 1280x720, writes it as PNG and ends (wall time of
#     the whole process, median of several runs), with the rasterized-art cache cold (an
#     empty folder: everything is rasterized) and warm (filled by the run before);
#   - peak memory: the whole demo played headless with three screenshots (maximum resident
#     set size from /usr/bin/time -v).
# The frame time with drawing is measured by `pawlour_bench --benchmark_filter=BathFrame`.
#
#   bench/startup.sh [BUILD_DIR] [SCENE] [DEMO_SECONDS]     (defaults: build 1bathing 78)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scene=${2:-1bathing}
seconds=${3:-78}
runs=7
exe="$build/pawlour"
[ -x "$exe" ] || { echo "no $exe: build first (cmake --build $build)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One run to the first frame written, in ms; the rasterized art is kept in cache folder $1.
first_frame() {
  local start end
  start=$(date +%s%N)
  XDG_CACHE_HOME="$1" "$exe" --headless --scene "$scene" --settings "$tmp/s.db" --seconds 0 \
    --screenshot "$tmp/first.png" --at 0 >/dev/null
  end=$(date +%s%N)
  [ -s "$tmp/first.png" ] || { echo "no frame was written" >&2; exit 1; }
  rm -f "$tmp/first.png"
  echo $(( (end - start) / 1000000 ))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

# Cold: an empty cache folder every time, as on a first start. Warm: the folder the
# previous run filled, as on every start after it.
cold=() warm=()
for _ in $(seq "$runs"); do
  rm -rf "$tmp/cold"
  cold+=($(first_frame "$tmp/cold"))
done
first_frame "$tmp/warm" >/dev/null
for _ in $(seq "$runs"); do
  warm+=($(first_frame "$tmp/warm"))
done
echo "start to first frame written, cache cold: median $(median "${cold[@]}") ms (runs: ${cold[*]} ms; goal <= 250 ms)"
echo "start to first frame written, cache warm: median $(median "${warm[@]}") ms (runs: ${warm[*]} ms; goal <= 60 ms)"

XDG_CACHE_HOME="$tmp/warm" /usr/bin/time -v "$exe" --headless --scene "$scene" --settings "$tmp/s.db" --autoplay --seconds "$seconds" \
  --screenshot "$tmp/a.png" --at 1 --screenshot "$tmp/b.png" --at "$((seconds / 2))" \
  --screenshot "$tmp/c.png" --at "$seconds" >/dev/null 2>"$tmp/time.txt"
peak=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$tmp/time.txt")
wall=$(awk '/Elapsed \(wall clock\)/ {print $NF}' "$tmp/time.txt")
echo "peak memory of the ${seconds} s demo with 3 screenshots: $((peak / 1024)) MB (goal <= 150 MB; run took $wall)"
