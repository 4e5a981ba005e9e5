# shellcheck shell=bash disable=SC2034  # the variables are used by the sourcing scripts
# Shared by the converter tests: scratch folder, failure reporting, helpers.
# Sourced with the nconvert binary as $1.
set -u
NCONVERT=${1:?usage: $0 PATH/TO/nconvert}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The tests' own strict PCX reader and pixel references, built beside the converter.
TOOLS=$(cd "$(dirname "$NCONVERT")" && pwd)
PCX_CHECK=$TOOLS/pcx_check
GREY_REFERENCE=$TOOLS/grey_reference
# The system's Python (Debian's, with Pillow): one found first on the PATH may start far
# more slowly (a version manager's wrapper takes seconds on a busy machine).
PY=python3
[ -x /usr/bin/python3 ] && PY=/usr/bin/python3
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
FAILURES=0
# shellcheck source=../support/fixture_store.sh
source "$HERE/../support/fixture_store.sh"
export MALLOC_PERTURB_=165 # fresh heap memory is not zero: catches reliance on that

failed() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES failure(s)" >&2
        exit 1
    fi
    echo "all passed"
}

# Lists leftovers of a run that should have written nothing at $1: the file
# itself or a temporary beside it.
leftovers() {
    ls -d "$1" "$(dirname "$1")"/.nc-?????? 2>/dev/null
}
