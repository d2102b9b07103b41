#!/bin/sh
# The command line's conversion as a whole process, against other tools on the same files.
#
#   bench/vantiro_convert.sh [JPEG]
#
# 1. `vantiro convert JPEG -o logo.vtl` against `djpeg -scale 1/8` and ImageMagick's
#    `convert -resize 72x14! -threshold 50%` on the same 24-megapixel JPEG (made by
#    convert_bench --make-jpeg when none is given): the median wall time of each, and the
#    ratios with their targets (at most 1.5 x djpeg, at least 10 x faster than ImageMagick).
# 2. 100 photos converted by one `vantiro convert ... -o DIR/` against 100 runs of the
#    single-file form, both on cores 0-3 (`taskset -c 0-3`); target at least 3 x faster.
#
# The programs come from $VANTIRO and $CONVERT_BENCH, else from build/ of this checkout.
# Prints one figure a line; says which tool is missing and stops when one is.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
vantiro=${VANTIRO:-$here/../build/stage/bin/vantiro}
bench=${CONVERT_BENCH:-$here/../build/bench/convert_bench}
runs=${RUNS:-9}
photos=100

missing=""
[ -x "$vantiro" ] || missing="$missing vantiro($vantiro; set VANTIRO)"
[ -x "$bench" ] || missing="$missing convert_bench($bench; set CONVERT_BENCH)"
command -v djpeg >/dev/null || missing="$missing djpeg(libjpeg-turbo-progs)"
command -v convert >/dev/null || missing="$missing convert(imagemagick)"
command -v taskset >/dev/null || missing="$missing taskset(util-linux)"
if [ -n "$missing" ]; then
    echo "missing:$missing" >&2
    exit 2
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
file=${1:-}
if [ -z "$file" ]; then
    file=$scratch/photo-24mp.jpg
    "$bench" --make-jpeg "$file"
fi

. "$here/timing.sh"

vantiro_us=$(median_us "$runs" "$vantiro" convert "$file" -o "$scratch/logo.vtl")
djpeg_us=$(median_us "$runs" djpeg -scale 1/8 -outfile "$scratch/small.ppm" "$file")
magick_us=$(median_us "$runs" convert "$file" -resize '72x14!' -threshold 50% "$scratch/magick.png")

mkdir "$scratch/photos"
convert "$file" -resize 1600x1067 -quality 90 "$scratch/photos/p0.jpg"
i=1
while [ $i -lt $photos ]; do
    cp "$scratch/photos/p0.jpg" "$scratch/photos/p$i.jpg"
    i=$((i + 1))
done
singles() {
    for photo in "$scratch"/photos/*.jpg; do
        taskset -c 0-3 "$vantiro" convert "$photo" -o "$scratch/single/$(basename "$photo" .jpg).vtl" || return 1
    done
}
mkdir "$scratch/single"
singles_us=$(once_us singles)
batch_us=$(once_us taskset -c 0-3 "$vantiro" convert "$scratch"/photos/*.jpg -o "$scratch/batch/")

awk -v v="$vantiro_us" -v d="$djpeg_us" -v m="$magick_us" -v s="$singles_us" -v b="$batch_us" -v n=$photos 'BEGIN {
    printf "vantiro_convert_24mp_ms %.1f\n", v / 1000
    printf "djpeg_scale_1_8_ms %.1f\n", d / 1000
    printf "imagemagick_resize_threshold_ms %.1f\n", m / 1000
    printf "vantiro_to_djpeg_ratio %.2f (target at most 1.50)\n", v / d
    printf "imagemagick_to_vantiro_ratio %.1f (target at least 10)\n", m / v
    printf "single_file_runs_%d_ms %.0f\n", n, s / 1000
    printf "one_batch_run_%d_ms %.0f\n", n, b / 1000
    printf "single_to_batch_ratio %.2f (target at least 3 on 4 cores)\n", s / b
}'
