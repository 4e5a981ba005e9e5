# shellcheck shell=bash
# Options for running the tests of the sanitizer build (build-sanitize). Sourced by
# scripts/test.sh; source it yourself to run single tests there:
#     source tests/sanitizers/env.sh && cd build-sanitize && ctest -R NAME
# Every report is fatal and goes to a file of its own in $RASTRELLE_SANITIZER_LOGS, which
# every user can write to: programs the tests start (the converter, the command line) and
# the unprivileged runs report there too, even when their own output is swallowed.
# sanitizer_reports lists what is there and fails when anything is.

RASTRELLE_SANITIZER_DIR=$(mktemp -d /tmp/rastrelle-sanitizer.XXXXXX)
chmod 755 "$RASTRELLE_SANITIZER_DIR"
RASTRELLE_SANITIZER_LOGS=$RASTRELLE_SANITIZER_DIR/logs
mkdir -m 1777 "$RASTRELLE_SANITIZER_LOGS"
# Copied beside the logs: the source tree may lie where an unprivileged user cannot read.
install -m 644 "$(dirname "${BASH_SOURCE[0]}")/lsan.supp" "$RASTRELLE_SANITIZER_DIR/lsan.supp"
export RASTRELLE_SANITIZER_DIR RASTRELLE_SANITIZER_LOGS

report=log_path=$RASTRELLE_SANITIZER_LOGS/report:log_exe_name=1
# handle_abort: an abort leaves a report too. With GCC, UBSan's own runtime writes its
# message to standard error whatever the log path; it aborts (abort_on_error), and the
# report of that abort, naming the __ubsan_handle_ function and our line, lands here.
# symbolize=0: the reports name each frame by its library and offset, and
# sanitizer_reports names the functions and lines when it prints them. A process names
# nothing itself: the known leaks are matched by library name alone, and reading the
# debugging information to name a frame cost a third of a second in every process with
# such a leak (a run of the program that renders text, say).
export ASAN_OPTIONS=$report:detect_leaks=1:handle_abort=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:symbolize=0
export LSAN_OPTIONS=suppressions=$RASTRELLE_SANITIZER_DIR/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=$report:halt_on_error=1:abort_on_error=1:print_stacktrace=1:symbolize=0
unset report

# A report with its frames named: "#3 0x7f... (/path/library+0x1a2b)" gains the function,
# file and line addr2line finds there (inlined calls on lines of their own).
symbolized_report() { # file
    local line module offset
    while IFS= read -r line; do
        if [[ $line =~ ^(.*#[0-9]+\ 0x[0-9a-f]+)\ +\((.+)\+(0x[0-9a-f]+)\)$ ]]; then
            module=${BASH_REMATCH[2]}
            offset=${BASH_REMATCH[3]}
            printf '%s in %s (%s+%s)\n' "${BASH_REMATCH[1]}" \
                "$(addr2line -C -f -i -p -e "$module" "$offset" 2>/dev/null | paste -sd'|' |
                    sed 's/|/ ... /g')" "$module" "$offset"
        else
            printf '%s\n' "$line"
        fi
    done < <(head -c 20000 "$1")
}

# Prints every report written since env.sh was sourced; fails when there is any.
sanitizer_reports() {
    local found=0 file
    for file in "$RASTRELLE_SANITIZER_LOGS"/*; do
        [ -e "$file" ] || continue
        found=1
        echo "=== sanitizer report $(basename "$file")"
        symbolized_report "$file"
    done
    return "$found"
}
