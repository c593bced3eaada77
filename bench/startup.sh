#!/usr/bin/env bash
# Start-up and memory of the executable, as a person would feel them:
#   - start to first frame written: a headless run that starts the scene, draws its first
#     frame with the software renderer at 1280x720, writes it as PNG and ends (wall time of
#     the whole process, median of several runs), with the rasterized-art cache cold (an
#     empty folder: everything is rasterized) and warm (filled by the run before). The scene
#     is the one a child sees at launch, the first of data/build.json, unless one is named;
#     the bath, the heaviest picture of all, is measured on a line of its own after it;
#   - what the libraries alone cost: `pawlour --version`, which loads them and runs nothing;
#   - peak memory: the bath's demo played headless with three screenshots (maximum resident
#     set size from /usr/bin/time -v).
# The frame time with drawing is measured by `pawlour_bench --benchmark_filter=BathFrame`.
#
#   bench/startup.sh [BUILD_DIR] [SCENE] [DEMO_SECONDS]   (defaults: build, the first scene, 78)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
first=$(tr -d '\n' <data/build.json | sed -n 's/.*"scenes" *: *\[ *"\([^"]*\)".*/\1/p')
scene=${2:-$first}
seconds=${3:-78}
demo=1bathing
runs=7
exe="$build/pawlour"
[ -n "$scene" ] || { echo "no first scene in data/build.json" >&2; exit 2; }
[ -x "$exe" ] || { echo "no $exe: build first (cmake --build $build)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One run of scene $2 to the first frame written, in ms; the rasterized art is kept in
# cache folder $1.
first_frame() {
  local start end
  start=$(date +%s%N)
  XDG_CACHE_HOME="$1" "$exe" --headless --scene "$2" --settings "$tmp/s.db" --seconds 0 \
    --screenshot "$tmp/first.png" --at 0 >/dev/null
  end=$(date +%s%N)
  [ -s "$tmp/first.png" ] || { echo "no frame was written" >&2; exit 1; }
  rm -f "$tmp/first.png"
  echo $(( (end - start) / 1000000 ))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

# Cold: an empty cache folder every time, as on a first start. Warm: the folder the
# previous run filled, as on every start after it. The settings database is made by a run
# before, as on every start but the very first.
report_start() {
  local name=$1 label=$2 cold=() warm=()
  rm -rf "$tmp/warm" "$tmp/s.db"
  first_frame "$tmp/warm" "$name" >/dev/null
  for _ in $(seq "$runs"); do
    rm -rf "$tmp/cold"
    cold+=($(first_frame "$tmp/cold" "$name"))
  done
  for _ in $(seq "$runs"); do
    warm+=($(first_frame "$tmp/warm" "$name"))
  done
  echo "start to first frame written$label, cache cold: median $(median "${cold[@]}") ms (runs: ${cold[*]} ms; goal <= 250 ms)"
  echo "start to first frame written$label, cache warm: median $(median "${warm[@]}") ms (runs: ${warm[*]} ms; goal <= 60 ms)"
}

# What every start pays before the game's own code runs: the dynamic loader mapping and
# binding the libraries the executable needs (and their own), measured alone.
loaded=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$exe" --version >/dev/null
  loaded+=($(( ($(date +%s%N) - start) / 1000000 )))
done
echo "libraries loaded, nothing run (pawlour --version; $(ldd "$exe" | grep -c '=>') libraries): median $(median "${loaded[@]}") ms (runs: ${loaded[*]} ms)"

report_start "$scene" ""
[ "$scene" = "$demo" ] || report_start "$demo" " of $demo"

XDG_CACHE_HOME="$tmp/warm" /usr/bin/time -v "$exe" --headless --scene "$demo" --settings "$tmp/s.db" --autoplay --seconds "$seconds" \
  --screenshot "$tmp/a.png" --at 1 --screenshot "$tmp/b.png" --at "$((seconds / 2))" \
  --screenshot "$tmp/c.png" --at "$seconds" >/dev/null 2>"$tmp/time.txt"
peak=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$tmp/time.txt")
wall=$(awk '/Elapsed \(wall clock\)/ {print $NF}' "$tmp/time.txt")
echo "peak memory of the ${seconds} s $demo demo with 3 screenshots: $((peak / 1024)) MB (goal <= 150 MB; run took $wall)"
