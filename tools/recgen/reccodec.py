"""Reads and writes record bytes in Python from the record tables (*.rec).

The tools and the test peer speak the server's records from the same
declarations that the server's code is generated from, but through this
reader and writer of their own: a record is a dict of its fields by name.

    book = RecordBook.from_tree(repository_root)
    data = book.encode('tagCPlayerMove', {'DestX': 12, 'DestY': 9})
    values, used = book.decode('tagCPlayerMove', data)

Lengths and counts are written from what they describe; a field left out of
the dict is 0, an empty text or an empty list. The reader refuses bytes that
end inside a record (RecordError).
"""
import glob
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recgen  # noqa: E402

FORMATS = {'u8': '<B', 'u16': '<H', 'u32': '<I', 'i8': '<b', 'i16': '<h', 'i32': '<i', 'f64': '<d'}


class RecordError(Exception):
    pass


class RecordBook:
    def __init__(self, records):
        self.by_name = recgen.resolve(records)
        self.records = records

    @classmethod
    def from_tree(cls, root):
        """Every table of the repository at root but the build trees'."""
        records = []
        for path in sorted(glob.glob(os.path.join(root, '**', '*.rec'), recursive=True)):
            rel = os.path.relpath(path, root)
            if rel.split(os.sep)[0].startswith('build'):
                continue
            records += recgen.parse_table(path, rel)
        return cls(records)

    def record(self, name):
        r = self.by_name.get(name)
        if r is None:
            raise RecordError('no record %s' % name)
        return r

    @staticmethod
    def head(r):
        """The head bytes of a record, such as (5, 1) for a client move."""
        return tuple(f.value for f in r.fields if f.kind == 'head')

    @staticmethod
    def folder(r):
        return os.path.dirname(r.table)

    # ------------------------------------------------------------ writing

    def encode(self, name, values=None):
        return self._encode(self.record(name), values or {})

    def _encode(self, r, values):
        out = bytearray()
        for f in r.fields:
            if f.kind == 'head':
                out += struct.pack('<B', f.value)
            elif f.kind == 'num':
                if f.counts is not None:
                    out += struct.pack(FORMATS[f.num], self._size_of(f.counts, values))
                elif f.flag('zero'):
                    out += struct.pack(FORMATS[f.num], 0)
                else:
                    out += struct.pack(FORMATS[f.num], values.get(f.name, 0))
            elif f.kind in ('text', 'bytes'):
                raw = _as_bytes(values.get(f.name, b''))
                if len(raw) > f.size_value:
                    raise RecordError('%s.%s holds %d bytes, not %d' % (r.name, f.name, f.size_value, len(raw)))
                out += raw + bytes(f.size_value - len(raw))
            elif f.kind == 'fixnums':
                nums = list(values.get(f.name, []))
                nums += [0] * (f.size_value - len(nums))
                for n in nums[:f.size_value]:
                    out += struct.pack(FORMATS[f.num], n)
            elif f.kind in ('lentext', 'lenbytes'):
                out += _as_bytes(values.get(f.name, b''))
            elif f.kind == 'nums':
                for n in values.get(f.name, []):
                    out += struct.pack(FORMATS[f.num], n)
            elif f.kind == 'recs':
                nested = self.by_name[f.nested]
                for entry in values.get(f.name, []):
                    out += self._encode(nested, entry)
        return bytes(out)

    @staticmethod
    def _size_of(f, values):
        v = values.get(f.name, b'' if f.kind in ('lentext', 'lenbytes') else [])
        return len(_as_bytes(v)) if f.kind in ('lentext', 'lenbytes') else len(v)

    # ------------------------------------------------------------ reading

    def decode(self, name, data, pos=0):
        """The record's fields read from data at pos, and the bytes used."""
        values, end = self._decode(self.record(name), data, pos)
        return values, end - pos

    def _decode(self, r, data, pos):
        values = {}
        counts = {}
        for f in r.fields:
            if f.kind == 'head':
                pos = _need(r, f, data, pos, 1)
                continue
            if f.kind == 'num':
                size = struct.calcsize(FORMATS[f.num])
                start = pos
                pos = _need(r, f, data, pos, size)
                (v,) = struct.unpack_from(FORMATS[f.num], data, start)
                if f.counts is not None:
                    counts[f.name] = v
                elif not f.flag('zero'):
                    values[f.name] = v
            elif f.kind in ('text', 'bytes'):
                start = pos
                pos = _need(r, f, data, pos, f.size_value)
                raw = bytes(data[start:pos])
                values[f.name] = raw.split(b'\0', 1)[0] if f.kind == 'text' else raw
            elif f.kind == 'fixnums':
                size = struct.calcsize(FORMATS[f.num])
                nums = []
                for _ in range(f.size_value):
                    start = pos
                    pos = _need(r, f, data, pos, size)
                    nums.append(struct.unpack_from(FORMATS[f.num], data, start)[0])
                values[f.name] = nums
            elif f.kind in ('lentext', 'lenbytes'):
                n = counts[f.counter.name]
                start = pos
                pos = _need(r, f, data, pos, n)
                values[f.name] = bytes(data[start:pos])
            elif f.kind == 'nums':
                size = struct.calcsize(FORMATS[f.num])
                nums = []
                for _ in range(counts[f.counter.name]):
                    start = pos
                    pos = _need(r, f, data, pos, size)
                    nums.append(struct.unpack_from(FORMATS[f.num], data, start)[0])
                values[f.name] = nums
            elif f.kind == 'recs':
                nested = self.by_name[f.nested]
                entries = []
                for _ in range(counts[f.counter.name]):
                    entry, pos = self._decode(nested, data, pos)
                    entries.append(entry)
                values[f.name] = entries
        return values, pos


def _need(r, f, data, pos, size):
    if pos + size > len(data):
        raise RecordError('%s ends inside %s (byte %d of %d)' % (r.name, f.name, pos, len(data)))
    return pos + size


def _as_bytes(v):
    if isinstance(v, str):
        return v.encode('gbk')
    return bytes(v)
