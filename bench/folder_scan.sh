#!/usr/bin/env bash
# Folder collection against find(1) on a tree of about 100,000 files in 10,000 folders,
# and appending 100,000 rows to the file list widget.
#
#   bench/folder_scan.sh [path/to/folder_scan_bench]
#
# Default executable: build/bin/folder_scan_bench beside this repository's sources, or
# $FOLDER_SCAN_BENCH. Each timing is the best of three runs on a warm cache.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-${FOLDER_SCAN_BENCH:-$here/../build/bin/folder_scan_bench}}
if [[ ! -x $bench ]]; then
    echo "folder_scan_bench not found at $bench (build the folder_scan_bench target)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree

# 10 x 10 x 100 leaf folders (plus 110 above them), 10 files in each leaf: mostly PDFs,
# some in upper case, a text file, a hidden file and an editor's lock file.
echo "building the tree in $tree ..."
mkdir -p "$tree"
(
    cd "$tree"
    mkdir -p d{0..9}/e{0..9}/f{00..99}
    for d in d{0..9}; do
        for e in "$d"/e{0..9}; do
            printf '%s\n' "$e"/f{00..99}/{page{1..6}.pdf,Scan7.PDF,notes.txt,.hidden,~lock.pdf}
        done
    done | xargs touch
)

now_ns() { date +%s%N; }

# Prints the best wall time of three runs of the command, in milliseconds.
best_of_three() {
    local best= start end ms
    for _ in 1 2 3; do
        start=$(now_ns)
        "$@" >/dev/null
        end=$(now_ns)
        ms=$(( (end - start) / 1000000 ))
        if [[ -z $best || $ms -lt $best ]]; then best=$ms; fi
    done
    echo "$best"
}

find_files() { find "$tree" -type f | wc -l; }
scan_files() { QT_QPA_PLATFORM=offscreen "$bench" scan "$tree"; }

# Warm the cache, and show what each side counts (the file list leaves out the hidden and
# the "~" files: 20,000 of them here).
echo "find: $(find_files) files in $(find "$tree" -type d | wc -l) folders"
echo "scan: $(scan_files)"

find_ms=$(best_of_three find_files)
scan_ms=$(best_of_three scan_files)
echo "find -type f | wc -l : ${find_ms} ms"
echo "folder_scan_bench    : ${scan_ms} ms (whole process, Qt start-up included)"
awk -v s="$scan_ms" -v f="$find_ms" 'BEGIN {
    if (f < 1) f = 1
    r = s / f
    printf "ratio                : %.2f (target: at most 3)\n", r
}'

echo "appending rows to the file list widget:"
QT_QPA_PLATFORM=offscreen "$bench" rows
