"""Writes the PDF fixtures of the device tests into a folder: page boxes, a turned page,
landscape labels, a small black box, a filled form field, several-page documents."""
import sys
from pathlib import Path


def pdf(path, pages, catalog_extra=b"", extra_objects=()):
    """pages: (page dictionary entries, content stream) pairs; extra objects follow them."""
    objects = [None, None]
    kids = []
    for entries, content in pages:
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        objects.append(b"<< /Type /Page /Parent 2 0 R /Contents %d 0 R " % len(objects) +
                       entries + b" >>")
        kids.append(len(objects))
    base = len(objects)
    objects.extend(extra_objects)
    objects[0] = b"<< /Type /Catalog /Pages 2 0 R " + catalog_extra.replace(b"@", str(base).encode()) + b" >>"
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % k for k in kids), len(kids))
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    Path(path).write_bytes(out)


# Black text-like bars and a blue square outside the crop box.
MARKS = b"0 0 0 rg 150 150 100 50 re f 120 600 300 20 re f 0 0 1 rg 0 0 50 50 re f"
LETTER = b"/MediaBox [0 0 612 792]"


def main(folder):
    d = Path(folder)
    pdf(d / "cropped.pdf", [(LETTER + b" /CropBox [100 100 512 692]", MARKS)])
    pdf(d / "trimmed.pdf", [(LETTER + b" /CropBox [100 100 512 692] /TrimBox [120 120 500 600]", MARKS)])
    pdf(d / "turned.pdf", [(LETTER + b" /Rotate 90", MARKS)])
    pdf(d / "a4.pdf", [(b"/MediaBox [0 0 595 842]", MARKS)])
    pdf(d / "letter.pdf", [(LETTER, MARKS)])
    pdf(d / "letter3.pdf", [(LETTER, MARKS + b" 0 0 0 rg 300 %d 40 40 re f" % (100 + 200 * n)) for n in range(3)])
    # A 6 x 4 in label, landscape.
    pdf(d / "label6x4.pdf", [(b"/MediaBox [0 0 432 288]", b"0 0 0 rg 36 36 360 216 re S 60 60 100 80 re f")])
    # A small black box, 30 x 20 points, on a white Letter page.
    pdf(d / "box.pdf", [(LETTER, b"0 0 0 rg 200 300 30 20 re f")])
    pdf(d / "blank.pdf", [(LETTER, b"")])
    pdf(d / "empty-box.pdf", [(b"/MediaBox [0 0 0 0]", MARKS)])
    pdf(d / "inverted-box.pdf", [(b"/MediaBox [612 0 0 792]", MARKS)])
    # A text field whose value shows through its appearance.
    appearance = b"/Tx BMC q 0 0 0 rg 0 0 80 30 re f Q EMC"
    field = b"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Hello) /Rect [100 50 180 80] /F 4 /P 4 0 R /AP << /N @1 0 R >> >>"
    pdf(d / "form.pdf", [(b"/MediaBox [0 0 200 100] /Annots [@ 0 R]".replace(b"@", b"5"), b"0 0 0 rg 10 10 20 20 re f")],
        catalog_extra=b"/AcroForm << /Fields [5 0 R] >>",
        extra_objects=[field.replace(b"@1", b"6"),
                       b"<< /Type /XObject /Subtype /Form /BBox [0 0 80 30] /Length %d >>\nstream\n" % len(appearance) + appearance + b"\nendstream"])


if __name__ == "__main__":
    main(sys.argv[1])
