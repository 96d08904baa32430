"""How wide a text is in the font that the desktop's font configuration picks, read from
the font file's own advance widths: a measure taken apart from any toolkit's drawing."""

import struct
import subprocess


def font_file(pattern):
    """The file of the font fontconfig picks for `pattern`, such as "sans-serif:bold"."""
    return subprocess.run(["fc-match", "--format=%{file}", pattern], capture_output=True,
                          text=True, check=True, timeout=30).stdout


def text_width(text, pattern, pixel_size):
    """The width of `text`, in pixels and unrounded, set in the font picked for `pattern`
    at `pixel_size` pixels to the em: the sum of its characters' advance widths."""
    font = _font_tables(font_file(pattern))
    return sum(font.advance(font.glyph(ord(character))) for character in text) \
        * pixel_size / font.units_per_em


class _font_tables:
    """The tables of a TrueType or OpenType file that give characters' advance widths."""

    def __init__(self, path):
        with open(path, "rb") as file:
            self.data = file.read()
        table_count, = struct.unpack_from(">H", self.data, 4)
        self.tables = {}
        for index in range(table_count):
            tag, _checksum, offset, _length = struct.unpack_from(">4sIII", self.data,
                                                                  12 + 16 * index)
            self.tables[tag.decode("latin-1")] = offset
        for needed in ("head", "hhea", "hmtx", "cmap"):
            if needed not in self.tables:
                raise ValueError(f"{path} is no TrueType or OpenType font with a {needed} table")
        self.units_per_em, = struct.unpack_from(">H", self.data, self.tables["head"] + 18)
        self.metric_count, = struct.unpack_from(">H", self.data, self.tables["hhea"] + 34)
        self.glyph = self._character_map(path)

    def advance(self, glyph):
        # Glyphs past the last full metric share its advance.
        entry = min(glyph, self.metric_count - 1)
        return struct.unpack_from(">H", self.data, self.tables["hmtx"] + 4 * entry)[0]

    def _character_map(self, path):
        """The function from a Unicode code point to its glyph, from the font's Unicode
        character map (format 12 for all of Unicode, or format 4 for its first plane)."""
        cmap = self.tables["cmap"]
        subtable_count, = struct.unpack_from(">H", self.data, cmap + 2)
        subtables = {}
        for index in range(subtable_count):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, cmap + 4 + 8 * index)
            subtables[(platform, encoding)] = cmap + offset
        if (3, 10) in subtables:
            return self._format_12(subtables[(3, 10)])
        if (3, 1) in subtables:
            return self._format_4(subtables[(3, 1)])
        raise ValueError(f"{path} has no Unicode character map")

    def _format_12(self, start):
        group_count, = struct.unpack_from(">I", self.data, start + 12)
        groups = [struct.unpack_from(">III", self.data, start + 16 + 12 * index)
                  for index in range(group_count)]

        def glyph(code):
            for first, last, first_glyph in groups:
                if first <= code <= last:
                    return first_glyph + code - first
            return 0
        return glyph

    def _format_4(self, start):
        segment_count = struct.unpack_from(">H", self.data, start + 6)[0] // 2
        ends = struct.unpack_from(f">{segment_count}H", self.data, start + 14)
        starts = struct.unpack_from(f">{segment_count}H", self.data, start + 16 + 2 * segment_count)
        deltas = struct.unpack_from(f">{segment_count}h", self.data, start + 16 + 4 * segment_count)
        range_offsets_at = start + 16 + 6 * segment_count
        range_offsets = struct.unpack_from(f">{segment_count}H", self.data, range_offsets_at)

        def glyph(code):
            for index in range(segment_count):
                if starts[index] <= code <= ends[index]:
                    if range_offsets[index] == 0:
                        return (code + deltas[index]) & 0xFFFF
                    # The offset counts from its own place in the range offsets.
                    at = (range_offsets_at + 2 * index + range_offsets[index]
                          + 2 * (code - starts[index]))
                    found, = struct.unpack_from(">H", self.data, at)
                    return (found + deltas[index]) & 0xFFFF if found else 0
            return 0
        return glyph
