#!/usr/bin/env bash
# Runs a test once more as an unprivileged user, so that the cases root passes through
# (unreadable folders, read-only outputs, an unwritable TEMP) really run. Only root can
# switch users, and only root needs it: anyone else ran those cases the first time, and
# the test reports itself skipped (exit 77).
#
# Usage: run_unprivileged.sh [--copy-dir DIR]... -- PROGRAM [ARG]...
#
# The user (nobody) gets a fresh folder of its own holding HOME, TEMP, TMPDIR and the XDG
# folders. The build and source trees may lie where that user cannot reach (under
# /root), so PROGRAM and every argument naming an existing file are copied into that
# folder first; a file inside a --copy-dir DIR is used from a copy of the whole DIR.
set -euo pipefail

copy_dirs=()
while [[ $# -gt 0 && $1 != -- ]]; do
    case $1 in
    --copy-dir) copy_dirs+=("$(cd "$2" && pwd)"); shift 2 ;;
    *) echo "usage: $0 [--copy-dir DIR]... -- PROGRAM [ARG]..." >&2; exit 2 ;;
    esac
done
shift # --
[[ $# -gt 0 ]] || { echo "usage: $0 [--copy-dir DIR]... -- PROGRAM [ARG]..." >&2; exit 2; }

if [[ $(id -u) -ne 0 ]]; then
    echo "not run by root: the first run of this test already covered the permission cases"
    exit 77
fi
user=nobody
group=$(id -gn "$user")
command -v setpriv >/dev/null || { echo "setpriv (util-linux) is missing" >&2; exit 1; }

box=$(mktemp -d /tmp/rastrelle-unprivileged.XXXXXX)
trap 'rm -rf "$box"' EXIT
mkdir -p "$box"/{home,temp,tmp,config,cache,runtime,files}

n=0
for dir in "${copy_dirs[@]}"; do
    n=$((n + 1))
    mkdir "$box/files/$n"
    cp -a "$dir" "$box/files/$n/"
done

# Sets REPLY to the copy that stands for one argument, or to the argument itself.
stand_in() {
    local arg=$1 i=0 dir
    REPLY=$arg
    for dir in "${copy_dirs[@]}"; do
        i=$((i + 1))
        if [[ $arg == "$dir"/* && -e $arg ]]; then
            REPLY=$box/files/$i/$(basename "$dir")/${arg#"$dir"/}
            return
        fi
    done
    if [[ -f $arg ]]; then
        n=$((n + 1))
        mkdir "$box/files/$n"
        cp -p "$arg" "$box/files/$n/"
        REPLY=$box/files/$n/$(basename "$arg")
    fi
}

command=()
for arg in "$@"; do
    stand_in "$arg"
    command+=("$REPLY")
done

chown -R "$user:$group" "$box"
chmod 700 "$box/runtime"
echo "running as $user: ${command[*]}"
status=0
setpriv --reuid="$user" --regid="$group" --clear-groups --inh-caps=-all \
    env HOME="$box/home" TEMP="$box/temp" TMPDIR="$box/tmp" XDG_CONFIG_HOME="$box/config" \
    XDG_CACHE_HOME="$box/cache" XDG_RUNTIME_DIR="$box/runtime" \
    "${command[@]}" || status=$?
exit "$status"
