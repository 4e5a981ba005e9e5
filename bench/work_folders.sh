# The benchmark's own folders, sourced by the benchmark scripts: WORK for its files, and
# TEMP and XDG_CONFIG_HOME inside it so that the runs measured leave nothing elsewhere.
# The runs' working folders (and so their page images) go to a folder of WORK_TEMP when it
# is set: WORK_TEMP=/dev/shm measures them on a memory file system. Both are removed on
# exit.
WORK=$(mktemp -d)
if [ -n "${WORK_TEMP:-}" ]; then
    TEMP=$(mktemp -d -p "$WORK_TEMP") || exit 2
else
    TEMP=$WORK/temp
fi
trap 'rm -rf "$WORK" "$TEMP"' EXIT
export TEMP XDG_CONFIG_HOME=$WORK/config
mkdir -p "$TEMP" "$XDG_CONFIG_HOME"
