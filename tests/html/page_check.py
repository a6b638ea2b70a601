#!/usr/bin/python3
"""Reads a report or batch page back for the tests, with html5lib's strict
HTML5 parser (Debian python3-html5lib), and prints what the tests compare,
one fact per line:

  PARSED                         the page parsed without a single error
  PARSE-ERROR <message>          it did not (and nothing else is printed)
  OUTSIDE <where> <value>        a src, href, xlink:href or url() that names
                                 a scheme other than data: or starts with //
  DUPLICATE-ID <id>              an id given to more than one element
  ROW <id> <class> <cell>|<cell>|...   a row of the step table (table.steps)
                                 or of the batch table (table.batch), with
                                 the text of its cells
  LINK <href> <text>             a link of the page, in order
  TEXT <id> <text>               the text of every element with an id, its
                                 white space collapsed
  SECTION <id>                   a section of the page, in order

  page_check.py png FILE.png     instead prints SIZE <w> <h>, COLOURS <n>
                                 (distinct colours, up to 1000) and
                                 NONWHITE <share of cells not near white>
"""
import re
import struct
import sys
import zlib

SCHEME = re.compile(r"^\s*([A-Za-z][A-Za-z0-9+.\-]*):")
URL = re.compile(r"url\(\s*(['\"]?)(.*?)\1\s*\)")


def outside(value):
    value = value.strip()
    if value.startswith("//"):
        return True
    match = SCHEME.match(value)
    return bool(match) and match.group(1).lower() != "data"


def text_of(element):
    return " ".join("".join(element.itertext()).split())


def check_page(path):
    import html5lib
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        with open(path, "rb") as page:
            document = parser.parse(page)
    except html5lib.html5parser.ParseError as error:
        print("PARSE-ERROR", error, parser.errors[:3])
        return
    print("PARSED")
    seen = {}
    for element in document.iter():
        if not isinstance(element.tag, str):
            continue
        tag = element.tag.split("}")[-1]
        for name, value in element.attrib.items():
            plain = name.split("}")[-1] if isinstance(name, str) else name[1]
            if plain in ("src", "href"):
                if outside(value):
                    print("OUTSIDE", tag + "@" + plain, value)
            if plain == "style":
                for url in URL.findall(value):
                    if outside(url[1]):
                        print("OUTSIDE", tag + "@style", url[1])
            if plain == "id":
                seen[value] = seen.get(value, 0) + 1
                print("TEXT", value, text_of(element))
        if tag == "style":
            for url in URL.findall(element.text or ""):
                if outside(url[1]):
                    print("OUTSIDE", "style", url[1])
        if tag == "section":
            print("SECTION", element.attrib.get("id", ""))
        if tag == "a" and "href" in element.attrib:
            print("LINK", element.attrib["href"], text_of(element))
        if tag == "table" and element.attrib.get("class") in ("steps", "batch"):
            body = element.find("tbody")
            for row in (body if body is not None else []):
                cells = [text_of(cell) for cell in row if cell.tag in ("td", "th")]
                print("ROW", row.attrib.get("id", "-"), row.attrib.get("class", "-"),
                      "|".join(cells))
    for value, count in seen.items():
        if count > 1:
            print("DUPLICATE-ID", value)


def png_rows(path):
    with open(path, "rb") as picture:
        data = picture.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    if depth != 8 or interlace != 0:
        raise SystemExit("only 8-bit, non-interlaced PNG files are read here")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                best = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + best) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def check_png(path):
    width, height, channels, rows = png_rows(path)
    colours, nonwhite = set(), 0
    for line in rows:
        for x in range(width):
            pixel = tuple(line[x * channels:x * channels + min(channels, 3)])
            if len(colours) < 1000:
                colours.add(pixel)
            if min(pixel) < 235:
                nonwhite += 1
    print("SIZE", width, height)
    print("COLOURS", len(colours))
    print("NONWHITE", "%.4f" % (nonwhite / float(width * height)))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "png":
        check_png(sys.argv[2])
    elif len(sys.argv) == 2:
        check_page(sys.argv[1])
    else:
        raise SystemExit(__doc__)
