#!/usr/bin/env bash
# Every benchmark of bench/ and the start-up yardstick in one command, for developers: builds
# what is missing, runs them one after another, prints one line per figure with its target and
# exits non-zero when a figure misses its target (or a benchmark fails).
# Timings depend on the machine and on what else runs on it, so they are no part of the test
# run; run this on a machine as quiet as you can make it, and note its load with the figures.
#
#   bash scripts/bench.sh [ROUNDS]
#
# ROUNDS: rounds of the start-up yardstick (default 7). The yardstick is the team's shared
# tool, ../shared/tools/perf/startup-ratio.sh beside the repository (or beside a folder above
# it); without it the start-up figures are skipped, said so in one line, and do not count as
# missed.
# Each benchmark prints its figures last, one a line: "NAME ratio R (target <= T)"; one that
# only reports sizes and times (bench_archive) has none and is listed as such.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
ROUNDS=${1:-7}
# The yardstick: ../shared/tools/perf/startup-ratio.sh, or the same path from a folder further
# up (a worktree kept in a folder of its own below the team's folder).
YARDSTICK=
for dir in "$ROOT/.." "$ROOT/../.." "$ROOT/../../.."; do
    if [ -f "$dir/shared/tools/perf/startup-ratio.sh" ]; then
        YARDSTICK=$(cd "$dir/shared/tools/perf" && pwd)/startup-ratio.sh
        break
    fi
done
LOG=$ROOT/build/bench.log

benchmarks=()
for f in bench/*/bench_*.cpp; do
    benchmarks+=("$(basename "${f%.cpp}")")
done

# Builds what is missing: the benchmarks and the program the yardstick starts. A benchmark
# the build leaves out (PONTREC_EXCLUDE) is reported as not built.
if [ ! -f build/build.ninja ]; then
    bash scripts/build.sh || exit 2
else
    targets=$(cmake --build build --target help 2>/dev/null | sed -n 's/^\([A-Za-z_]*\): phony$/\1/p')
    wanted=()
    for t in Pontrec "${benchmarks[@]}"; do
        grep -qx "$t" <<< "$targets" && wanted+=("$t")
    done
    cmake --build build --parallel 2 --target "${wanted[@]}" >/dev/null || {
        echo "bench.sh: the build failed (cmake --build build)" >&2
        exit 2
    }
fi

: > "$LOG"
figure='^(.+) ratio (-?[0-9.]+|-?inf|-?nan) \(target <= ([0-9.]+)\)$'
missed=0
# report NAME RATIO TARGET: one line, and a miss counted when the ratio is above its target
# (or not a number).
report() {
    local verdict
    if awk -v r="$2" -v t="$3" 'BEGIN { exit !(r == r + 0 && r + 0 <= t + 0) }'; then
        verdict=ok
    else
        verdict=MISSED
        missed=$((missed + 1))
    fi
    printf '%-44s ratio %6s (target <= %s)  %s\n' "$1" "$2" "$3" "$verdict"
}

for name in "${benchmarks[@]}"; do
    exe=$(find build/bench -type f -name "$name" -perm -u+x | head -n 1)
    if [ -z "$exe" ]; then
        printf '%-44s not built\n' "$name"
        missed=$((missed + 1))
        continue
    fi
    start=$SECONDS
    out=$("$exe" 2>&1)
    rc=$?
    printf '== %s (exit %d, %d s)\n%s\n' "$name" "$rc" "$((SECONDS - start))" "$out" >> "$LOG"
    found=0
    while IFS= read -r line; do
        if [[ $line =~ $figure ]]; then
            report "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}"
            found=1
        fi
    done <<< "$out"
    if [ "$rc" -ne 0 ]; then
        printf '%-44s failed (exit %d, see build/bench.log)\n' "$name" "$rc"
        missed=$((missed + 1))
    elif [ "$found" -eq 0 ]; then
        # A benchmark that only measures (sizes, times) and sets no target.
        printf '%-44s no figure with a target (its output: build/bench.log)\n' "$name"
    fi
done

if [ -n "$YARDSTICK" ]; then
    out=$(bash "$YARDSTICK" build "$ROUNDS" 2>&1)
    printf '== startup-ratio.sh build %s\n%s\n' "$ROUNDS" "$out" >> "$LOG"
    line=$(grep '^startup cpu ' <<< "$out" | tail -n 1)
    re='^startup cpu ([0-9.]+) \(([0-9.]+)-([0-9.]+)\) rss ([0-9.]+) \(([0-9.]+)-([0-9.]+)\)'
    if [[ $line =~ $re ]]; then
        report "startup cpu (${BASH_REMATCH[2]}-${BASH_REMATCH[3]})" "${BASH_REMATCH[1]}" 1.3
        report "startup rss (${BASH_REMATCH[5]}-${BASH_REMATCH[6]})" "${BASH_REMATCH[4]}" 1.2
        grep -E '^(Pontrec|yardstick) ' <<< "$out" | sed 's/^/    /'
    else
        printf '%-44s failed (see build/bench.log)\n' "startup-ratio.sh"
        missed=$((missed + 1))
    fi
else
    echo "startup: skipped, no yardstick at ../shared/tools/perf/startup-ratio.sh"
fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); details in build/bench.log"
if [ "$missed" -gt 0 ]; then
    echo "$missed figure(s) missed their targets"
    exit 1
fi
echo "every figure within its target"
