#!/usr/bin/env bash
# Annotations, the device presets, passwords, broken page boxes and wrong command lines,
# for every method, through the real program.
source "$(dirname "$0")/cli_common.sh"
source "$(dirname "$0")/device_common.sh"

# Annotations and filled-in form fields are shown by default, in every method, and left out
# with --no-annotations: the field's appearance is a black box from x 100 to 180 points.
for method in "${METHODS[@]}"; do
    convert_one "$method" "$PDFS/form.pdf" -r 72
    with=$(pcxtoppm "$(only_pcx)" 2>/dev/null | pamcut -left 140 -top 30 -width 1 -height 1 | ppmtoppm | tail -c 3 | od -An -tu1 | tr -s ' ')
    convert_one "$method" "$PDFS/form.pdf" -r 72 --no-annotations
    without=$(pcxtoppm "$(only_pcx)" 2>/dev/null | pamcut -left 140 -top 30 -width 1 -height 1 | ppmtoppm | tail -c 3 | od -An -tu1 | tr -s ' ')
    [ "$with" = " 0 0 0" ] || failed "$method: the form field is not shown ($with)"
    [ "$without" = " 255 255 255" ] || failed "$method --no-annotations: the form field is shown ($without)"
done

# A fax: one DCX of three 1728-dot one-bit pages at 204 x 196.
for method in "${METHODS[@]}"; do
    convert_one "$method" "$PDFS/letter3.pdf" --device fax-fine
    expect_status 0 "$method --device fax-fine"
    dcx=$(only_pcx)
    [[ $dcx == *.dcx ]] || { failed "$method fax-fine: no DCX file ($dcx)"; continue; }
    "$PY" - "$dcx" <<'PY' || failed "$method fax-fine: not three 1728-dot one-bit pages at 204x196"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert struct.unpack("<I", data[:4])[0] == 0x3ADE68B1
offsets = [o for o in struct.unpack("<1024I", data[4:4100]) if o]
assert len(offsets) == 3, offsets
for o in offsets:
    x0, y0, x1, y1, dx, dy = struct.unpack("<6H", data[o + 4:o + 16])
    assert (x1 - x0 + 1, dx, dy, data[o + 3], data[o + 65]) == (1728, 204, 196, 1, 1), (x1, dx, dy)
PY
done

# Passwords: an AES-256 document with a user password, for every method.
if command -v qpdf >/dev/null; then
    SECRET='s3cr3t pass"word'
    qpdf --encrypt "$SECRET" owner-secret 256 -- "$PDFS/letter3.pdf" "$PDFS/locked.pdf"
    printf '%s\n' "$SECRET" >"$WORK/right.txt"
    printf 'not it\n' >"$WORK/wrong.txt"
    # Every Ghostscript the run starts tells what it was started with.
    mkdir -p "$WORK/bin"
    cat >"$WORK/bin/gs" <<SH
#!/bin/sh
tr '\\0' '\\n' </proc/\$\$/cmdline >>"$WORK/seen.txt"
tr '\\0' '\\n' </proc/\$\$/environ >>"$WORK/seen.txt"
exec $(command -v gs) "\$@"
SH
    chmod +x "$WORK/bin/gs"
    : >"$WORK/seen.txt"
    for method in "${METHODS[@]}"; do
        PATH=$WORK/bin:$PATH convert_one "$method" "$PDFS/locked.pdf" --password-file "$WORK/right.txt" -j 2
        expect_status 0 "$method, the right password"
        [ "$(wc -l <"$STDOUT")" -eq 3 ] || failed "$method, the right password: $(cat "$STDOUT")"
        PATH=$WORK/bin:$PATH run --convert -q -m "$method" -o "$WORK/out" --password-file - "$PDFS/locked.pdf" <"$WORK/right.txt"
        expect_status 0 "$method, the password on standard input"
        # Two documents on two workers: each worker gets the password on its standard input.
        cp "$PDFS/locked.pdf" "$PDFS/locked-too.pdf"
        PATH=$WORK/bin:$PATH convert_one "$method" "$PDFS/locked.pdf" "$PDFS/locked-too.pdf" \
            --password-file "$WORK/right.txt" -j 2
        expect_status 0 "$method, the right password, two workers"
        [ "$(wc -l <"$STDOUT")" -eq 6 ] || failed "$method, two workers: $(cat "$STDOUT")"
        convert_one "$method" "$PDFS/locked.pdf" "$PDFS/letter.pdf" --password-file "$WORK/wrong.txt"
        expect_status 1 "$method, a wrong password"
        expect_grep "locked.pdf: wrong password" "$STDERR" "$method, a wrong password"
        [ "$(wc -l <"$STDOUT")" -eq 1 ] || failed "$method, a wrong password: the batch did not go on"
        convert_one "$method" "$PDFS/locked.pdf"
        expect_status 1 "$method, no password"
        expect_grep "locked.pdf: password required" "$STDERR" "$method, no password"
        expect_no_grep "$SECRET" "$STDERR" "$method: the password on the terminal"
    done
    grep -q "Page\|-r" "$WORK/seen.txt" || grep -q "sDEVICE" "$WORK/seen.txt" || failed "the Ghostscript wrapper saw nothing"
    expect_no_grep "$SECRET" "$WORK/seen.txt" "a child's arguments or environment hold the password"
    expect_no_grep "s3cr3t" "$WORK/seen.txt" "a child's arguments or environment hold the password"
    if grep -rlF "s3cr3t" "$TEMP" "$XDG_CONFIG_HOME" 2>/dev/null | grep -q .; then
        failed "the password was left in a file: $(grep -rlF s3cr3t "$TEMP" "$XDG_CONFIG_HOME")"
    fi
else
    failed "qpdf is missing (scripts/setup.sh installs it)"
fi

# A page box that is empty or inverted fails that document with a reason; the batch goes on.
for method in "${METHODS[@]}"; do
    convert_one "$method" "$PDFS/empty-box.pdf" "$PDFS/inverted-box.pdf" "$PDFS/letter.pdf"
    expect_status 1 "$method, broken boxes"
    expect_grep "empty-box.pdf: page 1: the media box [0 0 0 0] is empty" "$STDERR" "$method, an empty box"
    expect_grep "inverted-box.pdf: page 1: the media box [612 0 0 792] is inverted" "$STDERR" "$method, an inverted box"
    [ "$(wc -l <"$STDOUT")" -eq 1 ] || failed "$method, broken boxes: the batch did not go on"
done

# Wrong command lines: one line each, exit 2, nothing rendered.
printf '' >"$WORK/empty.txt"
BAD=(
    "--size 0|--size needs W, WxH or xH"
    "--size 70000|--size needs W, WxH or xH"
    "--size 100x|--size needs W, WxH or xH"
    "--rotate 45|--rotate needs 90, 180, 270 or auto, not '45'"
    "--trim=-1|--trim needs a margin in dots"
    "--box nonsense|--box needs crop, media, trim, bleed, art, not 'nonsense'"
    "--device nonsense|unknown device 'nonsense' (fax-fine, fax-normal, label-4x6-203"
    "--invert|--invert needs a one-bit kind"
    "--gray --invert|--invert needs a one-bit kind"
    "--packed|--packed goes with --colors 16 only"
    "--colors 256 --packed|--packed goes with --colors 16 only"
    "--password-file $WORK/missing.txt|the password file '$WORK/missing.txt' does not exist"
    "--password-file $WORK/empty.txt|the password file '$WORK/empty.txt' is empty"
    "--password-file $WORK|the password file '$WORK' is a folder"
)
for case in "${BAD[@]}"; do
    IFS='|' read -r options message <<<"$case"
    rm -rf "$WORK/out" && mkdir -p "$WORK/out"
    # shellcheck disable=SC2086
    run --convert -o "$WORK/out" $options "$PDFS/letter.pdf"
    expect_status 2 "$options"
    expect_grep "rastrelle: $message" "$STDERR" "$options"
    [ -z "$(ls -A "$WORK/out")" ] || failed "$options: something was written"
done
if [ "$(id -u)" -ne 0 ]; then
    printf 'x\n' >"$WORK/locked.txt" && chmod 000 "$WORK/locked.txt"
    run --convert --password-file "$WORK/locked.txt" "$PDFS/letter.pdf"
    expect_status 2 "an unreadable password file"
    expect_grep "cannot be read" "$STDERR" "an unreadable password file"
fi

# A size whose free side would pass what a PCX file holds fails that document.
run --convert -q -o "$WORK/out" --size x60000 "$PDFS/label6x4.pdf"
expect_status 1 "--size x60000"
expect_grep "label6x4.pdf: page 1 would be 90000 x 60000 dots at --size x60000, more than the 65535 a PCX file holds" "$STDERR" "--size x60000"

# --device list names every preset with what it sets; a preset's value can be changed.
run --device list
expect_status 0 "--device list"
for name in fax-fine fax-normal label-4x6-203 label-4x6-300 label-2x1-203 ega-16 vga-256; do
    expect_grep "$name" "$STDOUT" "--device list"
done
expect_grep "--size 1728 -r 204x196 --mono --dcx" "$STDOUT" "--device list: fax-fine"
convert_one acrobat "$PDFS/label6x4.pdf" --device label-4x6-203 -r 300
[ "$(header "$(only_pcx)" | cut -d' ' -f1-4)" = "812 1218 300 300" ] || failed "--device label-4x6-203 -r 300: $(header "$(only_pcx)")"
convert_one acrobat "$PDFS/label6x4.pdf" --device label-2x1-203
[ "$(header "$(only_pcx)" | cut -d' ' -f1-6)" = "406 203 203 203 5 1" ] || failed "--device label-2x1-203: $(header "$(only_pcx)")"

finish
