#!/bin/sh
# Compares opening a large JPEG as a logo with djpeg decoding it at 1/8 scale.
#
#   bench/convert_vs_djpeg.sh [JPEG]
#
# Without JPEG a 6000 x 4000 (24-megapixel) test photo is made first. The convert_bench
# program is taken from $CONVERT_BENCH, else from build/bench/ of this checkout. Prints the
# figures of convert_bench, djpeg_ms (median wall time of `djpeg -scale 1/8` on the same
# file) and open_to_logo_ratio = open_to_logo_ms / djpeg_ms.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
bench=${CONVERT_BENCH:-$here/../build/bench/convert_bench}
runs=9

if [ ! -x "$bench" ]; then
    echo "convert_bench not found at $bench (set CONVERT_BENCH)" >&2
    exit 2
fi
command -v djpeg >/dev/null || { echo "djpeg is not installed" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
file=${1:-}
if [ -z "$file" ]; then
    file=$scratch/photo-24mp.jpg
    "$bench" --make-jpeg "$file"
fi

# Median wall time in milliseconds of $runs runs of djpeg at 1/8 scale.
djpeg_ms() {
    i=0
    while [ $i -lt $runs ]; do
        start=$(date +%s%N)
        djpeg -scale 1/8 "$file" >/dev/null
        end=$(date +%s%N)
        echo $(( (end - start) / 1000 ))
        i=$((i + 1))
    done | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

djpeg_us=$(djpeg_ms)
figures=$("$bench" "$file")
echo "$figures"
open_ms=$(echo "$figures" | awk '$1 == "open_to_logo_ms" { print $2 }')
awk -v us="$djpeg_us" -v open="$open_ms" 'BEGIN {
    printf "djpeg_ms %.2f\n", us / 1000
    printf "open_to_logo_ratio %.2f\n", open / (us / 1000)
}'
