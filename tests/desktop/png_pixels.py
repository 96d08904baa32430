"""The pixels of a PNG file, read with the standard library alone, for comparing a picture a
window shows with the file it came from. Reads 8-bit RGBA without interlacing, as the
game's icons are saved."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = [abs(estimate - left), abs(estimate - up), abs(estimate - up_left)]
    return (left, up, up_left)[distances.index(min(distances))]


def _unfiltered(kind, line, previous):
    """A row of bytes with its filter undone, given the row above it (undone already)."""
    line = bytearray(line)
    for i, value in enumerate(line):
        left = line[i - 4] if i >= 4 else 0
        up = previous[i]
        up_left = previous[i - 4] if i >= 4 else 0
        if kind == 1:
            line[i] = (value + left) & 0xFF
        elif kind == 2:
            line[i] = (value + up) & 0xFF
        elif kind == 3:
            line[i] = (value + (left + up) // 2) & 0xFF
        elif kind == 4:
            line[i] = (value + _paeth(left, up, up_left)) & 0xFF
        elif kind != 0:
            raise ValueError(f"unknown PNG row filter {kind}")
    return line


def rgba_pixels(path):
    """(width, height, pixels) of the PNG file at `path`: the pixels row by row, each a tuple
    (red, green, blue, alpha) of values from 0 to 255, alpha not multiplied in."""
    with open(path, "rb") as png:
        data = png.read()
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path} is not a PNG file")
    header, compressed, position = None, b"", len(SIGNATURE)
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    width, height, depth, colour_type, _compression, _filter, interlace = header
    if (depth, colour_type, interlace) != (8, 6, 0):
        raise ValueError(f"{path}: only 8-bit RGBA without interlacing is read here")
    raw = zlib.decompress(compressed)
    stride = width * 4
    previous = bytearray(stride)
    pixels = []
    for row in range(height):
        start = row * (stride + 1)
        previous = _unfiltered(raw[start], raw[start + 1:start + 1 + stride], previous)
        pixels += [tuple(previous[i:i + 4]) for i in range(0, stride, 4)]
    return width, height, pixels
