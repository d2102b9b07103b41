#!/usr/bin/env bash
# The performance report: our benchmarks and their peers on the same generated inputs in one
# run, each figure with its target.
#
#   bench/performance_report.sh [BUILD_DIR]
#
# BUILD_DIR (default build/ of this checkout; build it in Release for figures) holds the
# benchmarks of bench/ and the staged programs. Rows:
#   conversion  opening a 24-megapixel JPEG as a logo in the editor (in process)
#   memory      peak resident memory of the conversion, ours against ImageMagick's
#   photos      `vantiro convert` as a whole process beside djpeg and the converters a user
#               would pick (GraphicsMagick with -size, PIL with draft(), vipsthumbnail,
#               ImageMagick with and without -define jpeg:size) on a baseline, progressive,
#               restart-marker, small and WebP photo; a batch on one core and on all. The
#               baseline and restart-marker verdicts run ours and djpeg by turns
#               (PAIRED_RUNS pairs, default 31) and judge the median of the pairs' ratios
#   slider      one "Full Image" step on the open picture
#   recipient   the recipient dialog with the full operator list against a one-country file
#   send        100 `vantiro send` processes to the sandbox gateway against 100 curl processes
#               posting the same message, one of each in turn (and the send jobs in one
#               process, for reference)
#   outbox      1000 sends kept in the outbox against the same sends without it; a bulk send
#               to BULK_RECIPIENTS (default 10000) numbers unlimited and at 50 a second (about
#               3.5 minutes), its measured rate and its resident memory over the run
#   start-up    process start to first frame under Xvfb against a minimal Qt Widgets program
#   command     bench/vantiro_convert.sh on the same photo: `vantiro convert` as a whole
#               process against the peers, and converting 100 photos in one run
# A peer or tool that is missing is named and its rows are skipped (as root, the packages of
# `scripts/deps.sh report` are installed first). Exits 1 when a target is missed or a row
# could not be measured.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
stage=$build/stage
peer_runs=${PEER_RUNS:-9}
paired_runs=${PAIRED_RUNS:-31}
magick_runs=${MAGICK_RUNS:-3}
bulk_recipients=${BULK_RECIPIENTS:-10000}

scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
gateway_pid=
cleanup() {
    [ -n "$gateway_pid" ] && kill "$gateway_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

status=0
missing=()
need() { command -v "$1" >/dev/null || missing+=("$1"); }
for tool in djpeg convert Xvfb curl; do need "$tool"; done
[ -x /usr/bin/time ] || missing+=(/usr/bin/time)
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        "$root/scripts/deps.sh" report
        missing=()
        for tool in djpeg convert Xvfb curl; do need "$tool"; done
        [ -x /usr/bin/time ] || missing+=(/usr/bin/time)
    else
        echo "  (as root: $root/scripts/deps.sh report)"
    fi
fi
has() { command -v "$1" >/dev/null && [ -x "$(command -v "$1")" ]; }

# row NAME VALUE UNIT: one figure.
row() { printf '  %-44s %10s %s\n' "$1" "$2" "$3"; }
# verdict NAME RATIO OP LIMIT: a ratio against its target (OP is <= or >= or <).
verdict() {
    local result
    result=$(awk -v r="$2" -v op="$3" -v l="$4" 'BEGIN {
        ok = (op == "<=") ? r <= l : (op == ">=") ? r >= l : r < l
        print ok ? "met" : "MISSED"
    }')
    printf '  %-44s %10s   target %s %s   %s\n' "$1" "$2" "$3" "$4" "$result"
    [ "$result" = met ] || status=1
}
skip() { printf '  %-44s skipped: %s\n' "$1" "$2"; status=1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# figure NAME TEXT: the value of a "name value" line of a benchmark's output.
figure() { awk -v n="$1" '$1 == n { print $2; exit }' <<<"$2"; }

. "$here/timing.sh"
# median_ms RUNS COMMAND...: median wall time of the command in milliseconds.
median_ms() { median_us "$@" | awk '{ printf "%.2f", $1 / 1000 }'; }
# peak_mib COMMAND...: the command's peak resident memory as a whole process, in MiB.
peak_mib() {
    /usr/bin/time -f '%M' -o "$scratch/rss" "$@" >/dev/null 2>&1
    awk '{ printf "%.1f", $1 / 1024 }' "$scratch/rss"
}

echo "Vantiro performance report, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "build: $build"

convert_bench=$build/bench/convert_bench
photo=$scratch/photo-24mp.jpg
vantiro=$stage/bin/vantiro

echo
echo "conversion of a 24-megapixel JPEG to a logo"
if [ ! -x "$convert_bench" ]; then
    skip "all conversion rows" "not built: $convert_bench"
else
    "$convert_bench" --make-jpeg "$photo"
    ours=$("$convert_bench" "$photo")
    # In process: the peers, whole processes, are set beside `vantiro convert` below.
    row "open to logo, in the editor (in process, median)" "$(figure open_to_logo_ms "$ours")" ms
    echo
    echo "peak memory of the conversion"
    verdict "conversion above an empty process (MiB)" "$(figure peak_rss_mib "$ours")" "<" 64
    if [ -x /usr/bin/time ] && has convert; then
        if [ -x "$vantiro" ]; then
            ours_peak=$(peak_mib "$vantiro" convert "$photo" -o "$scratch/cli.vtl")
            row "vantiro convert, whole process" "$ours_peak" MiB
        else
            ours_peak=$(peak_mib "$convert_bench" "$photo")
            row "convert_bench, whole process" "$ours_peak" MiB
        fi
        magick_peak=$(peak_mib convert "$photo" -resize '72x14!' -threshold 50% "$scratch/magick.pbm")
        row "ImageMagick convert, whole process" "$magick_peak" MiB
        verdict "ours / ImageMagick" "$(ratio "$ours_peak" "$magick_peak")" "<=" 1
    else
        skip "whole-process peaks" "GNU time or ImageMagick is not installed"
    fi

    echo
    echo "slider step"
    verdict "one Full Image step (us)" "$(figure slider_step_us "$ours")" "<" 100
fi

echo
echo "photos to a logo, whole processes side by side (median of $peer_runs; ImageMagick as usually scripted: $magick_runs)"
# The same 24-megapixel photo baseline, progressive (jpegtran -progressive) and with a restart
# marker every MCU row (jpegtran -restart 1), a 160 x 107 copy, and a WebP of it. Each peer
# makes a 72 x 14 picture of the file as a user would ask it to; djpeg only decodes at an
# eighth, the floor of any JPEG row. "best peer" is the fastest converter beside djpeg.
magick=$(command -v magick || command -v convert || true)
pil=
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import PIL' 2>/dev/null && pil=/usr/bin/python3
pil_script='import sys
from PIL import Image
im = Image.open(sys.argv[1])
im.draft("RGB", (462, 362))
im.resize((72, 14)).convert("1").save(sys.argv[2])'
peer_out=$scratch/peer
pin=()
# peers FILE: "name ms" a line for each converter installed, fastest first, each run under
# the command in pin (a taskset or nothing).
peers() {
    {
        has gm && echo "GraphicsMagick_-size $(median_ms "$peer_runs" "${pin[@]}" gm convert -size 462x362 "$1" -resize '72x14!' -threshold 50% "$peer_out.pbm")"
        [ -n "$pil" ] && echo "PIL_draft() $(median_ms "$peer_runs" "${pin[@]}" "$pil" -c "$pil_script" "$1" "$peer_out.pbm")"
        has vipsthumbnail && echo "vipsthumbnail $(median_ms "$peer_runs" "${pin[@]}" vipsthumbnail "$1" -s '72x14!' -o "$peer_out.png")"
        if [ -n "$magick" ]; then
            case "$1" in *.jpg) echo "ImageMagick_-define_jpeg:size $(median_ms "$peer_runs" "${pin[@]}" "$magick" -define jpeg:size=462x362 "$1" -resize '72x14!' -threshold 50% "$peer_out.pbm")" ;; esac
            echo "ImageMagick_as_usually_scripted $(median_ms "$magick_runs" "${pin[@]}" "$magick" "$1" -resize '72x14!' -threshold 50% "$peer_out.pbm")"
        fi
    } | sort -k2 -n
}
# photo_rows NAME FILE [CORES]: ours, djpeg and every peer on FILE, on the cores given
# (taskset -c) or all; sets ours_ms, djpeg_ms (empty for a WebP) and best_ms (empty when no
# peer is installed).
photo_rows() {
    local name=$1 file=$2
    pin=()
    [ -n "${3:-}" ] && pin=(taskset -c "$3")
    echo "  $name"
    ours_ms=$(median_ms "$peer_runs" "${pin[@]}" "$vantiro" convert "$file" -o "$scratch/ours.vtl")
    row "  vantiro convert" "$ours_ms" ms
    djpeg_ms=
    case "$file" in *.jpg)
        djpeg_ms=$(median_ms "$peer_runs" "${pin[@]}" djpeg -scale 1/8 -outfile "$peer_out.ppm" "$file")
        row "  djpeg -scale 1/8 (decode only)" "$djpeg_ms" ms ;;
    esac
    best_ms=
    local peer ms
    while read -r peer ms; do
        [ -z "$best_ms" ] && best_ms=$ms && best_name=$peer
        row "  ${peer//_/ }" "$ms" ms
    done < <(peers "$file")
    if [ -n "$best_ms" ]; then
        verdict "  ours / best peer (${best_name//_/ })" "$(ratio "$ours_ms" "$best_ms")" "<" 1
    fi
}
# paired FILE [CORES]: `vantiro convert` and djpeg on FILE by turns, PAIRED_RUNS times (default
# 31), on the cores given or all, so that each pair meets the same load; prints the median,
# lowest and highest ratio of the pairs.
paired() {
    local file=$1 cores=() i ours djpeg
    [ -n "${2:-}" ] && cores=(taskset -c "$2")
    for ((i = 0; i < paired_runs; i++)); do
        ours=$(once_us "${cores[@]}" "$vantiro" convert "$file" -o "$scratch/ours.vtl")
        djpeg=$(once_us "${cores[@]}" djpeg -scale 1/8 -outfile "$peer_out.ppm" "$file")
        awk -v a="$ours" -v b="$djpeg" 'BEGIN { printf "%.3f\n", a / b }'
    done | sort -n | awk '{ r[NR] = $1 } END { printf "%.2f %.2f %.2f\n", r[int((NR + 1) / 2)], r[1], r[NR] }'
}
# paired_rows LIMIT FILE [CORES]: the pairs' ratios and the verdict on their median.
paired_rows() {
    local median low high
    read -r median low high < <(paired "$2" "${3:-}")
    row "  ours / djpeg by turns: lowest, highest" "$low $high" "($paired_runs pairs)"
    verdict "  ours / djpeg by turns: median" "$median" "<=" "$1"
}
if [ ! -x "$vantiro" ] || [ ! -x "$convert_bench" ] || ! has djpeg || ! has jpegtran; then
    skip "photo rows" "vantiro, convert_bench, djpeg or jpegtran missing"
else
    [ -e "$photo" ] || "$convert_bench" --make-jpeg "$photo"
    progressive=$scratch/progressive-24mp.jpg
    restarts=$scratch/restarts-24mp.jpg
    small=$scratch/small-160x107.jpg
    jpegtran -progressive -outfile "$progressive" "$photo"
    jpegtran -restart 1 -outfile "$restarts" "$photo"
    djpeg -scale 1/8 "$photo" >"$scratch/eighth.ppm"

    photo_rows "baseline 24 MP" "$photo"
    # 1.17 before the direct decode.
    row "  ours / djpeg, medians of the runs above" "$(ratio "$ours_ms" "$djpeg_ms")" ""
    paired_rows 1.17 "$photo"
    baseline_peak=$(peak_mib "$vantiro" convert "$photo" -o "$scratch/ours.vtl")
    verdict "  peak MiB (20.1 before)" "$baseline_peak" "<=" 20.1

    photo_rows "progressive 24 MP" "$progressive"
    verdict "  ours / djpeg" "$(ratio "$ours_ms" "$djpeg_ms")" "<=" 0.45
    # libjpeg-turbo keeps every coefficient of a progressive file (128 bytes a block, 72 MiB
    # here) whatever the scale; the DC coefficients an eighth reads would take 1.1 MiB.
    verdict "  peak MiB (88.6 before)" "$(peak_mib "$vantiro" convert "$progressive" -o "$scratch/ours.vtl")" "<=" 88.6

    if has taskset; then
        photo_rows "restart markers 24 MP, on 4 cores (taskset -c 0-3)" "$restarts" 0-3
        row "  ours / djpeg, medians of the runs above" "$(ratio "$ours_ms" "$djpeg_ms")" ""
        paired_rows 0.6 "$restarts" 0-3
    else
        skip "restart-marker rows" "taskset is not installed (util-linux)"
    fi

    if [ -n "$magick" ]; then
        "$magick" "$photo" -resize '160x107!' -quality 90 "$small"
        photo_rows "small photo 160 x 107" "$small"
        # Ours and the empty program one run after the other, so that both see the same load.
        for ((i = 0; i < peer_runs; i++)); do
            once_us "$vantiro" convert "$small" -o "$scratch/ours.vtl" >>"$scratch/small-ours"
            once_us "$build/bench/empty_gui_program" >>"$scratch/small-empty"
        done
        ours_ms=$(median <"$scratch/small-ours" | awk '{ printf "%.2f", $1 / 1000 }')
        empty_ms=$(median <"$scratch/small-empty" | awk '{ printf "%.2f", $1 / 1000 }')
        row "  vantiro convert, beside the empty program" "$ours_ms" ms
        row "  an empty program linked against Qt Core and Gui" "$empty_ms" ms
        verdict "  ours / the empty program" "$(ratio "$ours_ms" "$empty_ms")" "<=" 1.0
        # The output's flush to disk waits for the file system's journal, which every program
        # writing to it shares; written to a memory file system, the rest of the process shows.
        if memory=$(mktemp -d -p /dev/shm 2>/dev/null); then
            row "  the same, written to /dev/shm (no disk flush)" \
                "$(median_ms "$peer_runs" "$vantiro" convert "$small" -o "$memory/ours.vtl")" ms
            rm -rf "$memory"
        fi

        mkdir "$scratch/batch-in"
        "$magick" "$photo" -resize 1600x1067 -quality 90 "$scratch/batch-in/p0.jpg"
        for ((i = 1; i < 100; i++)); do cp "$scratch/batch-in/p0.jpg" "$scratch/batch-in/p$i.jpg"; done
        # BATCH_RUNS (default 3) pairs, each run on one core right before the run on all.
        for ((i = 0; i < ${BATCH_RUNS:-3}; i++)); do
            once_us taskset -c 0 "$vantiro" convert "$scratch"/batch-in/*.jpg -o "$scratch/batch-one/" >>"$scratch/batch-one-us"
            once_us "$vantiro" convert "$scratch"/batch-in/*.jpg -o "$scratch/batch-all/" >>"$scratch/batch-all-us"
        done
        one_core_us=$(median <"$scratch/batch-one-us")
        all_cores_us=$(median <"$scratch/batch-all-us")
        row "  100 photos of 1600 x 1067 in one run, one core (median)" "$((one_core_us / 1000))" ms
        row "  the same on all $(nproc) cores (median)" "$((all_cores_us / 1000))" ms
        row "  one core / all cores, each pair" "$(paste -d' ' "$scratch/batch-one-us" "$scratch/batch-all-us" |
            awk '{ printf "%s%.1f", (NR > 1 ? " " : ""), $1 / $2 }')" ""
        # 11 x on 15 cores: the same share of the cores elsewhere. Other programs running on
        # the cores take their share from the run on all of them.
        verdict "  one core / all cores (load $(cut -d' ' -f1 /proc/loadavg))" "$(ratio "$one_core_us" "$all_cores_us")" ">=" \
            "$(awk -v n="$(nproc)" 'BEGIN { printf "%.1f", 11 * n / 15 }')"

        webp=$scratch/photo-24mp.webp
        if "$magick" "$photo" -quality 85 "$webp" 2>/dev/null; then
            photo_rows "WebP 24 MP" "$webp"
            # Half of the picture at full size, which the platform's reader decodes it to.
            verdict "  peak MiB (half the full-size picture)" "$(peak_mib "$vantiro" convert "$webp" -o "$scratch/ours.vtl")" \
                "<=" "$(awk 'BEGIN { printf "%.1f", 6000 * 4000 * 4 / 2 / 1048576 }')"
        else
            skip "WebP rows" "ImageMagick cannot write WebP"
        fi
    else
        skip "small photo, batch and WebP rows" "ImageMagick is not installed (imagemagick)"
    fi
fi

echo
echo "recipient dialog"
recipient_bench=$build/bench/recipient/recipient_bench
if [ -x "$recipient_bench" ]; then
    figures=$("$recipient_bench")
    row "open with the full operator list (median)" "$(figure open_full_ms "$figures")" ms
    row "open with a one-country file (median)" "$(figure open_one_country_ms "$figures")" ms
    row "first open with the full list" "$(figure first_open_full_ms "$figures")" ms
    verdict "full / one country" "$(figure ratio "$figures")" "<=" 1.5
else
    skip "recipient dialog" "not built: $recipient_bench"
fi

echo
echo "send jobs to the sandbox gateway"
send_bench=$build/bench/send/send_bench
if [ ! -x "$send_bench" ]; then
    skip "send jobs" "not built: $send_bench"
elif ! has curl; then
    skip "send jobs" "curl is not installed"
else
    # A private installation, registry, key files and outbox, so the user's own stay untouched.
    export XDG_CONFIG_HOME=$scratch/user XDG_CONFIG_DIRS=$scratch/machine XDG_DATA_HOME=$scratch/data
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
    install_dir=$scratch/installation
    cp -a "$stage" "$install_dir"
    rm -f "$install_dir/Config.xml"
    "$install_dir/bin/vantiro_setup" --install-dir "$install_dir" >/dev/null
    (umask 077 && echo "account bench bench-password 1234567 100000" >"$scratch/sandbox.txt")
    port=$((20000 + $$ % 20000))
    "$install_dir/bin/sandbox_gateway" --port "$port" --setup "$scratch/sandbox.txt" >/dev/null &
    gateway_pid=$!
    export SMS_COMAPI_BASE_URL=http://127.0.0.1:$port
    for ((i = 0; i < 50; i++)); do
        curl -s -o /dev/null "$SMS_COMAPI_BASE_URL/" && break
        sleep 0.1
    done
    echo bench-password | "$install_dir/bin/vantiro" account --offline --user bench --api-id 1234567 >/dev/null
    figures=$("$send_bench" "$install_dir" 100)
    # In process, for reference only: the send sequence alone, no process started per send.
    row "100 send jobs in one process, for reference" "$(figure jobs_ms "$figures")" ms
    # The same message as vantiro sends, its form read from a file (no password in arguments).
    (umask 077 && printf 'api_id=1234567&user=bench&password=bench-password&to=447700900001&from=Vantiro&text=Hello' \
        >"$scratch/form")
    # Like with like: each a whole process started, sending one message to the same gateway
    # and ending; one of each in turn, so that a busier moment of the machine falls on both.
    sends_ns=0
    curl_ns=0
    for ((i = 0; i < 100; i++)); do
        start=$(date +%s%N)
        "$install_dir/bin/vantiro" send --to 447700900001 --text Hello >/dev/null
        middle=$(date +%s%N)
        curl -s -o /dev/null --data-binary @"$scratch/form" "$SMS_COMAPI_BASE_URL/http/sendmsg"
        end=$(date +%s%N)
        sends_ns=$((sends_ns + middle - start))
        curl_ns=$((curl_ns + end - middle))
    done
    sends_ms=$(awk -v ns=$sends_ns 'BEGIN { printf "%.2f", ns / 1e6 }')
    curl_ms=$(awk -v ns=$curl_ns 'BEGIN { printf "%.2f", ns / 1e6 }')
    row "100 vantiro send processes (kept in outbox)" "$sends_ms" ms
    row "100 curl processes posting the same message" "$curl_ms" ms
    verdict "vantiro send / curl, whole processes" "$(ratio "$sends_ms" "$curl_ms")" "<=" 1.3

    echo
    echo "outbox (in process, to the same sandbox gateway)"
    outbox_bench=$build/bench/outbox/outbox_bench
    if [ ! -x "$outbox_bench" ]; then
        skip "outbox" "not built: $outbox_bench"
    else
        figures=$("$outbox_bench" overhead "$install_dir" 1000)
        # One process, the send sequence run 1000 times each way, one of each in turn.
        row "1000 sends without the outbox" "$(figure plain_ms "$figures")" ms
        row "1000 sends kept in the outbox" "$(figure outbox_ms "$figures")" ms
        row "  the outbox's time per message" "$(figure outbox_us_per_message "$figures")" us
        row "  sending thread's CPU, kept / not kept" "$(figure cpu_overhead "$figures")" ""
        row "  whole process's CPU, kept / not kept" "$(figure process_cpu_overhead "$figures")" ""
        verdict "kept / not kept, wall time" "$(figure overhead "$figures")" "<=" 1.10
        # The paced run of BULK_RECIPIENTS at 50 a second takes BULK_RECIPIENTS / 50 seconds.
        for rate in 0 50; do
            figures=$("$outbox_bench" bulk "$install_dir" "$bulk_recipients" "$rate")
            label="$bulk_recipients recipients, rate $([ "$rate" = 0 ] && echo unlimited || echo "$rate/s")"
            row "$label" "$(figure rate "$figures")" "a second"
            row "  resident memory at 10 %, 50 %, 100 %" \
                "$(figure rss_10_kb "$figures") $(figure rss_50_kb "$figures") $(figure rss_100_kb "$figures")" kB
            verdict "  memory at 100 % / at 10 %" "$(ratio "$(figure rss_100_kb "$figures")" "$(figure rss_10_kb "$figures")")" "<=" 1.05
            [ "$rate" = 0 ] || verdict "  measured / set rate" "$(ratio "$(figure rate "$figures")" "$rate")" ">=" 0.95
            [ "$rate" = 0 ] || verdict "  set / measured rate" "$(ratio "$rate" "$(figure rate "$figures")")" ">=" 0.95
        done
    fi
    kill "$gateway_pid" 2>/dev/null || true
    wait "$gateway_pid" 2>/dev/null || true
    gateway_pid=
fi

echo
echo "start-up as a user sees it (Xvfb, whole processes)"
if ! has Xvfb; then
    skip "start-up" "Xvfb is not installed (xvfb)"
elif [ ! -x "$build/bench/startup/first_frame_probe" ]; then
    skip "start-up" "first_frame_probe is not built (libxcb-damage0-dev)"
else
    figures=$(env -u DISPLAY "$here/startup_under_xvfb.sh" "$build")
    row "main program to first frame (median)" "$(figure process_first_frame_ms "$figures")" ms
    row "minimal Qt Widgets program (median)" "$(figure minimal_process_first_frame_ms "$figures")" ms
    verdict "main / minimal" "$(figure startup_ratio "$figures")" "<=" 1.25
    row "runs at most 1.25 x the minimal run beside them" "$(awk '$1 == "startup_runs_within_target" { print $2 " of " $4 }' <<<"$figures")" ""
    echo "  where it goes, main program (minimal program), ms:"
    grep '^in_process_phase_' <<<"$figures" | sed 's/^in_process_phase_/    phase /'
fi

echo
echo "command line (bench/vantiro_convert.sh, on the same photo)"
if [ ! -x "$vantiro" ] || [ ! -e "$photo" ]; then
    skip "command line" "not built: $vantiro"
elif ! VANTIRO=$vantiro CONVERT_BENCH=$convert_bench "$here/vantiro_convert.sh" "$photo" >"$scratch/cli" 2>&1; then
    sed 's/^/  /' "$scratch/cli"
    skip "command line" "its benchmark failed"
else
    # Its lines are "name value [(target at most|at least LIMIT ...)]".
    awk '{
        verdict = ""
        if (match($0, /target at (most|least) [0-9.]+/)) {
            split(substr($0, RSTART, RLENGTH), t, " ")
            ok = (t[3] == "most") ? $2 <= t[4] : $2 >= t[4]
            verdict = ok ? "   met" : "   MISSED"
            if (!ok) missed = 1
        }
        printf "  %s%s\n", $0, verdict
    } END { exit missed }' "$scratch/cli" || status=1
fi
exit $status
