#!/usr/bin/env bash
# Builds the fuzz preset (clang 14, libFuzzer, ASan+UBSan) and runs every *_fuzz program for the given
# time, each from a fresh corpus (build/fuzz/corpus/<name>/) seeded from content/ and fuzz/seeds/<name>/,
# with fuzz/<name>.dict when there is one. Crash inputs go to build/fuzz/artifacts/<name>/, logs to
# build/fuzz/logs/. Exits non-zero when any program found a crash, a hang or a sanitizer report.
# Usage: scripts/fuzz.sh [seconds-per-target] [target-name...]   (60 s and every target by default)
# FUZZ_PARALLEL=N runs N programs at once (1 by default). FUZZ_KEEP_GOING=1 runs each in libFuzzer's
# fork mode and fuzzes on after a finding, so that one run collects every finding it meets.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
parallel="${FUZZ_PARALLEL:-1}"
keep_going="${FUZZ_KEEP_GOING:-0}"

./scripts/setup.sh
cmake --preset fuzz
cmake --build --preset fuzz

build=build/fuzz
part=$'\n=====\n' # the localisation fuzzer's marker between its files

# Copies the content files that the target reads into its corpus.
seed() {
    local name="$1" corpus="$2"
    case "$name" in
    save_record | settings_record | typed_bytes) cp content/config/*.json "$corpus/" ;;
    catalogue_csv) cp content/config/*.csv "$corpus/" ;;
    localization)
        for table in content/localization/*.*.json; do
            local keys=fuzz/seeds/localization/keys
            { cat content/localization/locales.json; printf '%s' "$part"; cat "$table"; printf '%s' "$part"; cat "$keys"; } \
                >"$corpus/$(basename "$table")"
        done
        cp content/localization/*.json "$corpus/"
        ;;
    esac
    if [ -d "fuzz/seeds/$name" ]; then
        cp "fuzz/seeds/$name"/* "$corpus/"
    fi
}

run() {
    local program="$1" name
    name="$(basename "$program" _fuzz)"
    local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name" log="$build/logs/$name.log"
    rm -rf "$corpus" "$artifacts"
    mkdir -p "$corpus" "$artifacts" "$build/logs"
    seed "$name" "$corpus"
    local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$artifacts/")
    if [ -f "fuzz/$name.dict" ]; then
        args+=(-dict="fuzz/$name.dict")
    fi
    if [ "$keep_going" = 1 ]; then
        args+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    fi
    local status=0
    UBSAN_OPTIONS=print_stacktrace=1 "$program" "${args[@]}" "$corpus" >"$log" 2>&1 || status=$?
    # Executions: the final statistics, or in fork mode the last progress line ("#123: cov: ...").
    local runs findings
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    if [ -z "$runs" ]; then
        runs="$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -1)"
    fi
    findings="$(find "$artifacts" -type f ! -name 'slow-unit-*' | wc -l)"
    if [ "$findings" -gt 0 ] && [ "$status" -eq 0 ]; then
        status=1
    fi
    printf '%-16s %s executions, corpus %s files, %s\n' "$name" "${runs:-?}" "$(find "$corpus" -type f | wc -l)" \
        "$([ "$status" -eq 0 ] && echo "no finding" || echo "$findings finding(s), exit $status: see $log and $artifacts/")"
    return "$status"
}

programs=()
if [ "$#" -gt 0 ]; then
    for name in "$@"; do
        programs+=("$build/fuzz/${name}_fuzz")
    done
else
    for program in "$build"/fuzz/*_fuzz; do
        programs+=("$program")
    done
fi

failed=0
pids=()
for program in "${programs[@]}"; do
    if [ ! -x "$program" ]; then
        echo "fuzz: no program $program" >&2
        failed=1
        continue
    fi
    run "$program" &
    pids+=("$!")
    if [ "${#pids[@]}" -ge "$parallel" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
exit "$failed"
