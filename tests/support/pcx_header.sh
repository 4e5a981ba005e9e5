# shellcheck shell=bash
# The header of a PCX file, for the shell suites: read by od (a start of Python for each
# file cost more than the conversion it checks).

# "WIDTH HEIGHT DPI-ACROSS DPI-DOWN VERSION BITS PLANES" of a PCX file's header.
header() {
    local b
    read -r -a b < <(od -An -v -tu1 -N66 "$1" | tr -s ' \n' '  ')
    echo "$((b[8] + 256 * b[9] - b[4] - 256 * b[5] + 1)) $((b[10] + 256 * b[11] - b[6] - 256 * b[7] + 1))" \
        "$((b[12] + 256 * b[13])) $((b[14] + 256 * b[15])) ${b[1]} ${b[3]} ${b[65]}"
}
