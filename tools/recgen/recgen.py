#!/usr/bin/python3
"""Record generator: one declaration per byte-packed record, all its code from it.

Reads record tables (*.rec, the format is in README.md beside this file) and
writes, for every record, a header and a source into the build tree:
the struct, its bounds-checked reader, its writer, its length and its field
table. Only the standard library is used. Files are rewritten only when their
text changes, so an edit of one table rebuilds only what uses its records.

    recgen.py --src <repository root> --out <generated root> [--list] [--stamp F] TABLE...
    recgen.py --src <repository root> --views <file.i> TABLE...

--list prints the files that would be written (one per line) and writes none.
--views writes instead the script views of the tables' records: a SWIG
interface body for the script module that reads those records.
"""
import argparse
import os
import re
import sys

NUMS = {
    # type: (C++ type, width, byte cursor suffix, unsigned C++ type, max count it can say)
    'u8': ('BYTE', 1, 'BYTE', 'BYTE', '0xFF'),
    'u16': ('WORD', 2, 'WORD', 'WORD', '0xFFFF'),
    'u32': ('DWORD', 4, 'DWORD', 'DWORD', '0x7FFFFFFF'),
    'i8': ('int8_t', 1, 'BYTE', 'BYTE', None),
    'i16': ('int16_t', 2, 'WORD', 'WORD', None),
    'i32': ('int32_t', 4, 'DWORD', 'DWORD', None),
    'f64': ('double', 8, 'Double', 'double', None),
}
KIND_ENUM = {
    'u8': 'RecordFieldU8', 'u16': 'RecordFieldU16', 'u32': 'RecordFieldU32',
    'i8': 'RecordFieldI8', 'i16': 'RecordFieldI16', 'i32': 'RecordFieldI32', 'f64': 'RecordFieldF64',
    'text': 'RecordFieldText', 'bytes': 'RecordFieldBytes',
    'lentext': 'RecordFieldLenText', 'lenbytes': 'RecordFieldLenBytes',
    'nums': 'RecordFieldNumbers', 'recs': 'RecordFieldRecords',
}
FIELD_ATTRS = {'secret', 'zero', 'member', 'private', 'string', 'cap', 'get', 'set', 'len', 'count', 'default',
               'entrywise', 'script', 'view'}
SCRIPT_RULES = ('none', 'whole', 'int', 'shared')


class TableError(Exception):
    pass


class Field:
    def __init__(self, where):
        self.where = where
        self.doc = []
        self.note = ''
        self.name = ''
        self.kind = ''       # num, text, bytes, fixnums, lentext, lenbytes, nums, recs, head
        self.num = None      # number type of num, fixnums, nums, head
        self.size = None     # fixed width of text/bytes, element count of fixnums (text as written)
        self.size_value = 0  # the same as a number
        self.nested = None   # record name of recs
        self.attrs = {}
        self.counter = None  # the length/count field of a variable field
        self.counts = None   # the variable field this length/count field describes
        self.value = None    # head byte value
        self.offset = 0
        self.index = 0

    def flag(self, name):
        return name in self.attrs

    @property
    def variable(self):
        return self.kind in ('lentext', 'lenbytes', 'nums', 'recs')

    @property
    def is_member(self):
        if self.kind == 'head' or self.flag('zero'):
            return False
        if self.counts is not None:
            return self.flag('member')
        return True

    @property
    def store(self):
        return 'm_' + self.name if self.flag('private') else self.name


class Record:
    def __init__(self, name, table, where):
        self.name = name
        self.table = table
        self.where = where
        self.doc = []
        self.fields = []
        self.consts = []        # (C++ type, name, expression, doc)
        self.includes = []
        self.length_name = None
        self.length_expect = None
        self.writes = []
        self.read = None
        self.logshort = False
        self.list_rule = False   # read server list: a short packet is logged as well
        self.quiet_head = False  # read server list quiethead: nothing after the head refuses in silence
        self.packed = False
        self.min_length = 0
        self.fixed = True

    def field(self, name):
        for f in self.fields:
            if f.name == name:
                return f
        return None

    def const_value(self, name):
        for _type, cname, expr, _doc in self.consts:
            if cname == name:
                return expr
        return None


def fail(where, text):
    raise TableError('%s: %s' % (where, text))


def parse_int(text, where):
    try:
        return int(text, 0)
    except ValueError:
        fail(where, 'not a number: %r' % text)


def split_note(line):
    # "u32 ObjID  ## what it is" -> ("u32 ObjID", "what it is")
    at = line.find('##')
    if at < 0:
        return line.strip(), ''
    return line[:at].strip(), line[at + 2:].strip()


def parse_table(path, rel):
    records = []
    rec = None
    pending_doc = []
    with open(path, encoding='utf-8') as fh:
        lines = fh.read().split('\n')
    for number, raw in enumerate(lines, 1):
        where = '%s:%d' % (rel, number)
        stripped = raw.strip()
        if not stripped:
            continue
        if stripped.startswith('##'):
            pending_doc.append(stripped[2:].strip())
            continue
        if stripped.startswith('#'):
            continue
        body, note = split_note(stripped)
        words = body.split()
        head = words[0]
        if rec is None:
            if head != 'record' or len(words) != 2:
                fail(where, 'expected "record <Name>"')
            rec = Record(words[1], rel, where)
            rec.doc = pending_doc
            pending_doc = []
            continue
        if head == 'end':
            if len(words) != 1:
                fail(where, '"end" takes nothing')
            records.append(rec)
            rec = None
            if pending_doc:
                fail(where, 'a "##" comment before "end" documents nothing')
            continue
        if head == 'head':
            if len(words) != 3:
                fail(where, 'expected "head <Name> <byte>"')
            if any(f.kind != 'head' for f in rec.fields):
                fail(where, 'head bytes come before the fields')
            f = Field(where)
            f.kind, f.num, f.name = 'head', 'u8', words[1]
            f.value = parse_int(words[2], where)
            if not 0 <= f.value <= 255:
                fail(where, 'a head byte is 0..255')
            f.doc, pending_doc = pending_doc, []
            f.note = note
            rec.fields.append(f)
            continue
        if head == 'const':
            m = re.match(r'const\s+(.+?)\s+(\w+)\s*=\s*(.+)$', body)
            if not m:
                fail(where, 'expected "const <C++ type> <Name> = <expression>"')
            rec.consts.append((m.group(1), m.group(2), m.group(3), pending_doc + ([note] if note else [])))
            pending_doc = []
            continue
        if head == 'include':
            if len(words) != 2:
                fail(where, 'expected "include <header>"')
            rec.includes.append(words[1].strip('"'))
            continue
        if head == 'length':
            if len(words) not in (2, 3):
                fail(where, 'expected "length <ConstantName> [<bytes>]"')
            rec.length_name = words[1]
            rec.length_expect = parse_int(words[2], where) if len(words) == 3 else None
            continue
        if head == 'write':
            for w in words[1:]:
                if w not in ('append', 'buffer', 'build'):
                    fail(where, 'write is append, buffer or build, not %r' % w)
                rec.writes.append(w)
            continue
        if head == 'read':
            if len(words) < 2 or words[1] not in ('saved', 'exact', 'whole', 'entry', 'client', 'server'):
                fail(where, 'read is saved, exact, whole, entry, client or server')
            rec.read = words[1]
            allowed = {'saved': ('logshort',), 'server': ('list', 'quiethead')}.get(rec.read, ())
            for w in words[2:]:
                if w not in allowed:
                    fail(where, 'unknown read rule %r' % w)
                if w == 'logshort':
                    rec.logshort = True
                elif w == 'list':
                    rec.list_rule = True
                else:
                    rec.quiet_head = True
            if rec.quiet_head and not rec.list_rule:
                fail(where, '"quiethead" belongs to "read server list"')
            continue
        if head == 'packed':
            rec.packed = True
            continue
        rec.fields.append(parse_field(words, note, pending_doc, where))
        pending_doc = []
    if rec is not None:
        fail(rec.where, 'record %s has no "end"' % rec.name)
    return records


def parse_field(words, note, doc, where):
    if len(words) < 2:
        fail(where, 'expected "<type> <Name> [attributes]"')
    f = Field(where)
    f.doc, f.note = doc, note
    typ, f.name = words[0], words[1]
    if not re.match(r'^[A-Za-z_]\w*$', f.name):
        fail(where, 'bad field name %r' % f.name)
    for a in words[2:]:
        key, _, value = a.partition('=')
        if key not in FIELD_ATTRS:
            fail(where, 'unknown field attribute %r' % a)
        f.attrs[key] = value
    m = re.match(r'^(\w+)(?:\[(\w*)\])?$', typ)
    if not m:
        fail(where, 'bad type %r' % typ)
    base, dim = m.group(1), m.group(2)
    if dim is None:
        if base in NUMS:
            f.kind, f.num = 'num', base
        elif base in ('text', 'bytes'):
            f.kind = 'len' + base
        else:
            fail(where, 'unknown type %r' % typ)
    elif dim == '':
        if base in NUMS:
            f.kind, f.num = 'nums', base
        elif base.startswith('tag'):
            f.kind, f.nested = 'recs', base
        else:
            fail(where, 'unknown array element %r' % base)
    else:
        f.size = dim
        if base in ('text', 'bytes'):
            f.kind = base
        elif base in NUMS:
            f.kind, f.num = 'fixnums', base
        else:
            fail(where, 'unknown fixed array %r' % typ)
    if f.variable and not (f.attrs.get('len') or f.attrs.get('count')):
        fail(where, '%s needs len=<field> or count=<field>' % f.name)
    if not f.variable:
        for a in ('len', 'count', 'cap', 'get', 'set', 'private'):
            if a in f.attrs:
                fail(where, '"%s" belongs to a text, byte list or array whose length is a field' % a)
    if f.flag('string') and f.kind != 'text':
        fail(where, '"string" belongs to a fixed text')
    for a in ('private', 'set'):
        if f.flag(a) and f.kind not in ('lentext', 'lenbytes'):
            fail(where, '"%s" belongs to a text or byte list whose length is a field' % a)
    if f.flag('zero') and f.kind != 'num':
        fail(where, '"zero" belongs to a number')
    if f.flag('entrywise') and f.kind != 'recs':
        fail(where, '"entrywise" belongs to a list of nested records')
    if f.flag('script'):
        rule = f.attrs['script']
        if rule not in SCRIPT_RULES:
            fail(where, 'script is %s, not %r' % (' or '.join(SCRIPT_RULES), rule))
        if rule == 'whole' and f.kind != 'lentext':
            fail(where, '"script=whole" belongs to a text whose length is a field')
        if rule == 'int' and not (f.kind == 'num' and f.num == 'u32'):
            fail(where, '"script=int" belongs to a u32 number')
        if rule == 'shared' and f.kind != 'recs':
            fail(where, '"script=shared" belongs to a list of nested records')
    if f.flag('view') and not re.match(r'^[A-Za-z_]\w*$', f.attrs['view']):
        fail(where, '"view" names the getter: view=<Method>')
    return f


def resolve(records):
    by_name = {}
    for r in records:
        if r.name in by_name:
            fail(r.where, 'record %s declared twice (also %s)' % (r.name, by_name[r.name].where))
        by_name[r.name] = r
    done = set()

    def visit(r, stack):
        if r.name in done:
            return
        if r.name in stack:
            fail(r.where, 'records nest in a circle: %s' % ' > '.join(stack + [r.name]))
        names = set()
        offset = 0
        for i, f in enumerate(r.fields):
            f.index = i
            if f.name in names:
                fail(f.where, 'field %s twice' % f.name)
            names.add(f.name)
            f.offset = offset
            if f.kind in ('text', 'bytes', 'fixnums'):
                if re.match(r'^\d', f.size):
                    f.size_value = parse_int(f.size, f.where)
                else:
                    v = r.const_value(f.size)
                    if v is None:
                        fail(f.where, 'size %s is no constant of the record' % f.size)
                    f.size_value = parse_int(v, f.where)
                if f.size_value <= 0:
                    fail(f.where, 'a fixed array holds at least one element')
            if f.kind == 'recs':
                n = by_name.get(f.nested)
                if n is None:
                    fail(f.where, 'no record %s among the tables given' % f.nested)
                visit(n, stack + [r.name])
            if f.variable:
                ref = f.attrs.get('len') or f.attrs.get('count')
                c = r.field(ref)
                if c is None or c.index >= i:
                    fail(f.where, 'the length of %s is no earlier field: %s' % (f.name, ref))
                if c.kind != 'num' or c.num not in ('u8', 'u16', 'u32') or c.flag('zero'):
                    fail(f.where, 'the length field %s is an unsigned number' % ref)
                if c.counts is not None:
                    fail(f.where, '%s already gives the length of %s' % (ref, c.counts.name))
                c.counts = f
                f.counter = c
                r.fixed = False
            offset += width(f, by_name)
        for f in r.fields:
            if f.flag('member') and f.counts is None:
                fail(f.where, '"member" belongs to a length or count field')
            if f.flag('secret') and f.kind == 'recs':
                fail(f.where, 'mark the secret fields inside the nested record')
        r.min_length = offset
        if r.length_name is None:
            r.length_name = 'Length' if r.fixed else 'FixedLength'
        if r.length_expect is not None and r.length_expect != r.min_length:
            fail(r.where, '%s says %d bytes, its fields make %d' % (r.name, r.length_expect, r.min_length))
        if r.packed and not r.fixed:
            fail(r.where, 'only a fixed record can be packed')
        if r.list_rule and not any(f.kind in ('nums', 'recs') for f in r.fields):
            fail(r.where, '"read server list" belongs to a record with a list')
        if any(f.flag('private') or f.flag('string') for f in r.fields) and r.packed:
            fail(r.where, 'a packed record holds no strings')
        for w in ('append', 'buffer', 'build'):
            if r.writes.count(w) > 1:
                fail(r.where, 'write %s twice' % w)
        done.add(r.name)

    for r in records:
        visit(r, [])
    return by_name


def width(f, by_name):
    if f.kind in ('num', 'head'):
        return NUMS[f.num][1]
    if f.kind in ('text', 'bytes'):
        return f.size_value
    if f.kind == 'fixnums':
        return NUMS[f.num][1] * f.size_value
    return 0


def has_secret(r, by_name):
    for f in r.fields:
        if f.flag('secret'):
            return True
        if f.kind == 'recs' and has_secret(by_name[f.nested], by_name):
            return True
    return False


# ---------------------------------------------------------------- emitting

def cap_of(r, f):
    """The cap expression of a variable field and whether the record declares a constant for it."""
    name = f.attrs.get('cap')
    if name:
        return name
    return NUMS[f.counter.num][4]


def count_expr(r, f):
    """The count or length of a variable field that goes out: its size, cut to what may be said."""
    return 'RecordCap(%s.size(), %s)' % (f.store, cap_of(r, f))


def length_expr(r, by_name):
    if r.fixed:
        return r.length_name
    parts = [r.length_name]
    for f in r.fields:
        if not f.variable:
            continue
        n = f.attrs['get'] + '()' if f.attrs.get('get') else count_expr(r, f)
        if f.kind in ('lentext', 'lenbytes'):
            parts.append(n)
        elif f.kind == 'nums':
            parts.append('%d * %s' % (NUMS[f.num][1], n))
        else:
            nested = by_name[f.nested]
            if nested.fixed:
                parts.append('%s::%s * %s' % (nested.name, nested.length_name, n))
            else:
                parts.append('RecordSumLength(%s, %s)' % (f.store, n))
    return ' + '.join(parts)


def member_type(f):
    if f.kind == 'num':
        return NUMS[f.num][0]
    if f.kind == 'recs':
        return 'std::vector<%s>' % f.nested
    if f.kind == 'nums':
        return 'std::vector<%s>' % NUMS[f.num][0]
    return 'std::string'


def comment_lines(lines, indent):
    out = []
    for line in lines:
        out.append(indent + ('// ' + line if line else '//'))
    return out


def emit_header(r, by_name, gen_note):
    out = ['#pragma once', '// ' + gen_note]
    out += comment_lines(r.doc, '')
    std = {'string'}
    if any(f.kind in ('nums', 'recs') for f in r.fields):
        std.add('vector')
    for s in sorted(std):
        out.append('#include <%s>' % s)
    if r.packed:
        out.append('#include <cstddef>')
    out.append('')
    out.append('#include "foundation/BaseType.h"')
    out.append('#include "foundation/RecordCodec.h"')
    out.append('#include "foundation/RecordLayout.h"')
    nested = []
    for f in r.fields:
        if f.kind == 'recs' and f.nested not in nested:
            nested.append(f.nested)
    for inc in r.includes + ['%s.h' % n for n in nested]:
        out.append('#include "%s"' % inc)
    out.append('')
    if r.packed:
        out.append('#pragma pack(push, 1)')
    out.append('struct %s' % r.name)
    out.append('{')
    out.append('    static constexpr int %s = %d;' % (r.length_name, r.min_length))
    for f in r.fields:
        if f.kind == 'head':
            out += comment_lines(f.doc, '    ')
            out.append('    static constexpr BYTE %s = 0x%02X;%s' % (f.name, f.value, ('   // ' + f.note) if f.note else ''))
    declared = {c[1] for c in r.consts}
    for ctype, cname, expr, doc in r.consts:
        out += comment_lines(doc, '    ')
        out.append('    static constexpr %s %s = %s;' % (ctype, cname, expr))
    for f in r.fields:
        cap = f.attrs.get('cap')
        if cap and cap not in declared:
            declared.add(cap)
            out.append('    // What the %s field %s can say.' % (f.counter.num, f.counter.name))
            out.append('    static constexpr int %s = %s;' % (cap, NUMS[f.counter.num][4]))
    out.append('')
    privates = []
    for f in r.fields:
        if not f.is_member:
            continue
        note = ('   // ' + f.note) if f.note else ''
        if f.flag('private'):
            privates.append(f)
            continue
        out += comment_lines(f.doc, '    ')
        default = f.attrs.get('default')
        if f.kind == 'num':
            out.append('    %s %s = %s;%s' % (member_type(f), f.name, default or '0', note))
        elif f.kind == 'text' and f.flag('string'):
            out.append('    std::string %s;%s' % (f.name, note))
        elif f.kind == 'text':
            out.append('    char %s[%s] = {};%s' % (f.name, f.size, note))
        elif f.kind == 'bytes':
            out.append('    BYTE %s[%s] = {};%s' % (f.name, f.size, note))
        elif f.kind == 'fixnums':
            out.append('    %s %s[%s] = {};%s' % (NUMS[f.num][0], f.name, f.size, note))
        else:
            out.append('    %s %s;%s' % (member_type(f), f.name, note))
    out.append('')
    for f in r.fields:
        setter = f.attrs.get('set') or ('Set' + f.name if f.flag('private') else None)
        if setter:
            also = ''
            if f.counter.flag('member'):
                also = ' %s = static_cast<%s>(%s.size());' % (f.counter.name, NUMS[f.counter.num][0], f.store)
                out.append('    // Sets %s and %s together.' % (f.name, f.counter.name))
            out.append('    void %s(const std::string& value) { %s = value;%s }' % (setter, f.store, also))
        if f.flag('private'):
            out.append('    const std::string& Get%s() const { return m_%s; }' % (f.name, f.name))
    for f in r.fields:
        if f.variable and f.attrs.get('get'):
            out.append('    // The %s that goes out: cut to what %s can say.' %
                       ('length' if f.kind in ('lentext', 'lenbytes') else 'count', f.counter.name))
            out.append('    int %s() const { return %s; }' % (f.attrs['get'], count_expr(r, f)))
    out.append('    int GetLength() const { return %s; }' % length_expr(r, by_name))
    out.append('    // Every field back to its first value.')
    out.append('    void Clear() { *this = %s(); }' % r.name)
    out.append('    // Reads the record at `pos` of a buffer of `size` bytes and moves past it.')
    if r.read in ('client', 'server') and not r.fixed:
        out.append('    // Throws CursorOverrun where the bytes end inside it, the fields before')
        out.append('    // staying read.')
    else:
        out.append('    // Throws CursorOverrun where the bytes end inside it; nothing is read when')
        out.append('    // fewer than %s bytes are left.' % r.length_name)
    out.append('    void Read(const BYTE* data, int& pos, int size);')
    out.append('    // Writes GetLength() bytes at `buf`, which has room for `size`; 0 when they do')
    out.append('    // not fit (nothing is written), else GetLength().')
    out.append('    int WriteData(BYTE* buf, int size) const;')
    if r.read == 'saved':
        out.append('    // Clears the record, then reads it from `data`, of which `avail` bytes may be')
        out.append('    // read. A nonzero `length` is the length the caller gives the record: below')
        out.append('    // %s refuses it (0); another length than what was read is logged with the' % r.length_name)
        out.append('    // given bytes and the record stays read. A `length` of 0 trusts the caller\'s')
        out.append('    // framing. Returns the bytes read, 0 when refused or cut short.')
        out.append('    int ReadData(const BYTE* data, int length, int avail);')
    elif r.read == 'exact':
        out.append('    // Reads the record, head first, from exactly the `length` bytes at `data`: one')
        out.append('    // that ends early, runs past them or leaves some over is logged with its bytes')
        out.append('    // and refused, 0, and this record keeps what it held. Else the bytes read.')
        out.append('    int ReadData(const BYTE* data, int length);')
    elif r.read == 'whole':
        out.append('    // Reads the record at `pos` of a buffer of `size` bytes and moves `pos` past')
        out.append('    // it. One whose bytes end inside it is refused whole with its error line and')
        out.append('    // the bytes from `pos` on: false, `pos` kept, this record as it was.')
        out.append('    bool ReadWhole(const BYTE* data, int& pos, int size);')
    elif r.read == 'client':
        out.append('    // Clears the record, then reads a client packet, head first, from the `length`')
        if r.fixed:
            out.append('    // bytes at `data`: any length but %s refuses it silently (0) and leaves it' % r.length_name)
            out.append('    // cleared.')
        else:
            out.append('    // bytes at `data`, field by field: a field that runs past them refuses it')
            out.append('    // silently (0), keeping the fields before; bytes left over are logged with')
            out.append('    // the packet and refuse it.')
        out.append('    // Nothing past `length` is ever read: a length of 0 or below is no packet and')
        out.append('    // refuses it. `third` changes nothing. Returns the bytes read.')
        out.append('    int ReadData(const BYTE* data, int length, int third = 0);')
    elif r.read == 'server':
        out.append('    // Clears the record, then reads a GameServer packet, head first, from the')
        if r.fixed:
            out.append('    // `length` bytes at `data`: any length but %s refuses it silently (0) and' % r.length_name)
            out.append('    // leaves it cleared.')
        elif r.list_rule:
            out.append('    // `length` bytes at `data`, field by field and entry by entry: a packet that')
            out.append('    // ends inside a field or an entry, or leaves bytes over, is logged with its')
            out.append('    // bytes and refused (0), keeping the fields and whole entries before.')
            if r.quiet_head:
                out.append('    // A packet with nothing after its head is refused silently.')
            out.append('    // A length or count member keeps the value that came.')
        else:
            out.append('    // `length` bytes at `data`, field by field: a field that runs past them')
            out.append('    // refuses it silently (0), keeping the fields before (a length member keeps')
            out.append('    // the value that came); bytes left over are logged with the packet and')
            out.append('    // refuse it.')
        out.append('    // Nothing past `length` is ever read: a length of 0 or below is no packet and')
        out.append('    // refuses it. Returns the bytes read.')
        out.append('    int ReadData(const BYTE* data, int length);')
    if 'append' in r.writes:
        out.append('    // Appends the record\'s bytes to `out`.')
        out.append('    void Write(std::string& out) const;')
    if 'buffer' in r.writes:
        out.append('    // The record\'s bytes.')
        out.append('    std::string GetBuffer() const;')
    if 'build' in r.writes:
        out.append('    // Writes the record into its own send buffer and returns that buffer.')
        out.append('    const std::string& BuildBuffer();')
    out.append('    // The field table: names, offsets, widths, kinds and secrets.')
    out.append('    static const tagRecordLayout& Layout();')
    if privates or 'build' in r.writes:
        out.append('')
        out.append('private:')
        for f in privates:
            out += comment_lines(f.doc, '    ')
            out.append('    std::string m_%s;%s' % (f.name, ('   // ' + f.note) if f.note else ''))
        if 'build' in r.writes:
            out.append('    std::string m_SendBuffer;')
    out.append('};')
    if r.packed:
        out.append('#pragma pack(pop)')
        out.append('')
        out.append('static_assert(sizeof(%s) == %s::%s, "%s is packed as on the wire");' %
                   (r.name, r.name, r.length_name, r.name))
        for f in r.fields:
            if f.is_member:
                out.append('static_assert(offsetof(%s, %s) == %d);' % (r.name, f.name, f.offset))
    return '\n'.join(out) + '\n'


def read_num(f, target):
    ctype, _w, sfx, _u, _m = NUMS[f.num]
    expr = 'Read%s(data, pos, size)' % sfx
    if f.num in ('i8', 'i16'):
        expr = 'static_cast<%s>(%s)' % (ctype, expr)
    elif f.num == 'i32':
        expr = 'ReadInt(data, pos, size)'
    return '%s = %s;' % (target, expr) if target else expr + ';'


def write_num(num, value):
    _c, _w, sfx, utype, _m = NUMS[num]
    if num in ('i8', 'i16', 'i32'):
        value = 'static_cast<%s>(%s)' % (utype, value)
    return 'Write%s(buf, pos, size, %s);' % (sfx, value)


def emit_read(r, by_name):
    out = ['void %s::Read(const BYTE* data, int& pos, int size)' % r.name, '{']
    # The GameServer's rule keeps what came before a refusal: a length or count
    # member as it came, and the list entries that were whole.
    as_read = r.read == 'server'
    if r.read in ('client', 'server') and not r.fixed:
        out.append('    // Field by field: the fields before one that runs past the bytes stay read.')
    else:
        out.append('    if (!CursorFits(pos, %s, size))' % r.length_name)
        out.append('        throw CursorOverrun(pos, %s, size);' % r.length_name)
    for f in r.fields:
        if f.kind == 'head':
            out.append('    ReadBYTE(data, pos, size);   // %s: the head picked the record already' % f.name)
        elif f.kind == 'num':
            if f.counts is not None:
                out.append('    const %s n%s = %s' % (NUMS[f.num][0], f.name, read_num(f, None)))
                if as_read and f.flag('member'):
                    out.append('    %s = n%s;' % (f.name, f.name))
            elif f.flag('zero'):
                out.append('    ' + read_num(f, None))
            else:
                out.append('    ' + read_num(f, f.name))
        elif f.kind == 'text' and f.flag('string'):
            out.append('    %s = RecordReadFixedText(data, pos, size, %s);' % (f.name, f.size))
        elif f.kind in ('text', 'bytes'):
            out.append('    ReadBuffer(data, pos, size, %s, %s);' % (f.name, f.size))
            if f.kind == 'text':
                out.append('    %s[%s - 1] = 0;' % (f.name, f.size))
        elif f.kind == 'fixnums':
            out.append('    for (%s& value : %s)' % (NUMS[f.num][0], f.name))
            out.append('        ' + read_num(f, 'value'))
        elif f.kind in ('lentext', 'lenbytes'):
            out.append('    RecordReadText(data, pos, size, %s, n%s);' % (f.store, f.counter.name))
        elif f.kind == 'nums' and as_read:
            out.append('    // Value by value: those read before one that runs past the bytes are kept.')
            out.append('    %s.clear();' % f.store)
            out.append('    for (DWORD i = 0; i < n%s; ++i)' % f.counter.name)
            out.append('        %s.push_back(%s);' % (f.store, read_num(f, None)[:-1]))
        elif f.kind == 'nums':
            out.append('    RecordCheckCount(pos, n%s, %d, size);' % (f.counter.name, NUMS[f.num][1]))
            out.append('    %s.resize(n%s);' % (f.store, f.counter.name))
            out.append('    for (%s& value : %s)' % (NUMS[f.num][0], f.store))
            out.append('        ' + read_num(f, 'value'))
        elif f.kind == 'recs' and (f.flag('entrywise') or as_read):
            out.append('    // Entry by entry: those read before one that runs past the bytes are kept.')
            out.append('    %s.clear();' % f.store)
            out.append('    for (DWORD i = 0; i < n%s; ++i)' % f.counter.name)
            out.append('    {')
            out.append('        %s entry;' % f.nested)
            out.append('        entry.Read(data, pos, size);')
            out.append('        %s.push_back(entry);' % f.store)
            out.append('    }')
        elif f.kind == 'recs':
            nested = by_name[f.nested]
            out.append('    // Every entry must fit before any is made: the count alone never sizes anything.')
            out.append('    RecordCheckCount(pos, n%s, %s::%s, size);' % (f.counter.name, nested.name, nested.length_name))
            out.append('    %s.resize(n%s);' % (f.store, f.counter.name))
            out.append('    for (%s& entry : %s)' % (nested.name, f.store))
            out.append('        entry.Read(data, pos, size);')
        if f.variable and f.counter.flag('member') and not as_read:
            # The member says what was read, once it has been.
            out.append('    %s = n%s;' % (f.counter.name, f.counter.name))
    out.append('}')
    return out


def emit_write(r, by_name):
    out = ['int %s::WriteData(BYTE* buf, int size) const' % r.name, '{']
    out.append('    const int length = GetLength();')
    out.append('    if (!buf || !CursorFits(0, length, size))')
    out.append('        return 0;')
    for f in r.fields:
        if f.variable:
            out.append('    const int n%s = %s;' % (f.name, count_expr(r, f)))
    out.append('    int pos = 0;')
    for f in r.fields:
        if f.kind == 'head':
            out.append('    WriteBYTE(buf, pos, size, %s);' % f.name)
        elif f.kind == 'num':
            if f.counts is not None:
                out.append('    ' + write_num(f.num, 'static_cast<%s>(n%s)' % (NUMS[f.num][0], f.counts.name)))
            elif f.flag('zero'):
                out.append('    ' + write_num(f.num, '0'))
            else:
                out.append('    ' + write_num(f.num, f.name))
        elif f.kind == 'text' and f.flag('string'):
            out.append('    RecordWriteFixedText(buf, pos, size, %s, %s);' % (f.name, f.size))
        elif f.kind in ('text', 'bytes'):
            out.append('    WriteBuffer(buf, pos, size, %s, %s);' % (f.name, f.size))
        elif f.kind == 'fixnums':
            out.append('    for (%s value : %s)' % (NUMS[f.num][0], f.name))
            out.append('        ' + write_num(f.num, 'value'))
        elif f.kind in ('lentext', 'lenbytes'):
            out.append('    WriteBuffer(buf, pos, size, %s.data(), n%s);' % (f.store, f.name))
        elif f.kind == 'nums':
            out.append('    for (int i = 0; i < n%s; ++i)' % f.name)
            out.append('        ' + write_num(f.num, '%s[static_cast<size_t>(i)]' % f.store))
        elif f.kind == 'recs':
            out.append('    for (int i = 0; i < n%s; ++i)' % f.name)
            out.append('        pos += %s[static_cast<size_t>(i)].WriteData(buf + pos, size - pos);' % f.store)
    out.append('    return pos;')
    out.append('}')
    return out


def emit_source(r, by_name, gen_note):
    out = ['// ' + gen_note, '#include "%s.h"' % r.name, '']
    if r.read in ('saved', 'exact', 'whole', 'client', 'server'):
        out.append('#include <utility>')
        out.append('')
    out.append('#include "foundation/ByteCursor.h"')
    if r.read in ('saved', 'exact', 'whole', 'client', 'server'):
        out.append('#include "foundation/LogFront.h"')
        out.append('#include "foundation/RecordDump.h"')
    out.append('')
    # The field table lives inside Layout(), so that record sources can be
    # compiled together in one unit without their tables clashing.
    out.append('const tagRecordLayout& %s::Layout()' % r.name)
    out.append('{')
    out.append('    static constexpr tagRecordField kFields[] = {')
    for f in r.fields:
        flags = []
        if f.flag('secret'):
            flags.append('RecordFieldSecret')
        if f.kind == 'head':
            flags.append('RecordFieldHead')
        if f.flag('zero'):
            flags.append('RecordFieldZero')
        kind = f.kind
        # Kind, element kind, width of one element, fixed element count (0: an earlier field says).
        if kind in ('num', 'head'):
            enum = elem = KIND_ENUM[f.num]
            w, count = NUMS[f.num][1], 1
        elif kind in ('text', 'bytes'):
            enum = elem = KIND_ENUM[kind]
            w, count = 1, f.size_value
        elif kind == 'fixnums':
            enum = elem = KIND_ENUM[f.num]
            w, count = NUMS[f.num][1], f.size_value
        elif kind in ('lentext', 'lenbytes'):
            enum = elem = KIND_ENUM[kind]
            w, count = 1, 0
        elif kind == 'nums':
            enum, elem = KIND_ENUM['nums'], KIND_ENUM[f.num]
            w, count = NUMS[f.num][1], 0
        else:
            enum = elem = KIND_ENUM['recs']
            w, count = 0, 0
        out.append('        {"%s", %d, %d, %d, %s, %s, %s, %d, %s},' % (
            f.name, f.offset, w, count, enum, elem, ' | '.join(flags) or '0',
            f.counter.index if f.counter else -1,
            '&%s::Layout' % f.nested if kind == 'recs' else 'nullptr'))
    out.append('    };')
    out.append('    static constexpr tagRecordLayout layout{"%s", kFields, %d, %s, %s, %s};' % (
        r.name, len(r.fields), r.length_name, 'true' if r.fixed else 'false',
        'true' if has_secret(r, by_name) else 'false'))
    out.append('    return layout;')
    out.append('}')
    out.append('')
    out += emit_read(r, by_name)
    out.append('')
    out += emit_write(r, by_name)
    if r.read == 'saved':
        log = 'GetLog()->Error("Error in %s : %%s ", RecordHexStr(Layout(), data, given).c_str());' % r.name
        out += ['',
                'int %s::ReadData(const BYTE* data, int length, int avail)' % r.name,
                '{',
                '    Clear();',
                '    const int given = length != 0 && length < avail ? length : avail;',
                '    if (!data || (length != 0 && length < %s) || !CursorFits(0, %s, given))' % (r.length_name, r.length_name),
                '    {']
        if r.logshort:
            out.append('        ' + log)
        out += ['        return 0;',
                '    }',
                '    int pos = 0;',
                '    try',
                '    {',
                '        Read(data, pos, given);',
                '    }',
                '    catch (const CursorOverrun&)',
                '    {']
        if r.logshort:
            out.append('        ' + log)
        out += ['        return 0;',
                '    }',
                '    if (length != 0 && length != pos)',
                '        ' + log,
                '    return pos;',
                '}']
    elif r.read == 'exact':
        log = 'GetLog()->Error("Error in %s : %%s ", RecordHexStr(Layout(), data, size).c_str());' % r.name
        out += ['',
                'int %s::ReadData(const BYTE* data, int length)' % r.name,
                '{',
                '    const int size = data && length > 0 ? length : 0;',
                '    // Read aside, so that a refused record leaves this one as it was.',
                '    %s read;' % r.name,
                '    int pos = 0;',
                '    try',
                '    {',
                '        read.Read(data, pos, size);',
                '    }',
                '    catch (const CursorOverrun&)',
                '    {',
                '        pos = -1;',
                '    }',
                '    if (pos != size)',
                '    {',
                '        ' + log,
                '        return 0;',
                '    }',
                '    *this = std::move(read);',
                '    return pos;',
                '}']
    elif r.read == 'whole':
        out += ['',
                'bool %s::ReadWhole(const BYTE* data, int& pos, int size)' % r.name,
                '{',
                '    const int left = data && pos >= 0 && pos < size ? size - pos : 0;',
                '    // Read aside, so that a refused record leaves this one as it was.',
                '    %s read;' % r.name,
                '    int at = pos;',
                '    try',
                '    {',
                '        if (!data || !CursorFits(pos, %s, size))' % r.length_name,
                '            throw CursorOverrun(pos, %s, size);' % r.length_name,
                '        read.Read(data, at, size);',
                '    }',
                '    catch (const CursorOverrun&)',
                '    {',
                '        GetLog()->Error("Error in %s : %%s ", left > 0 ? RecordHexStr(Layout(), data + pos, left).c_str() : "");' % r.name,
                '        return false;',
                '    }',
                '    *this = std::move(read);',
                '    pos = at;',
                '    return true;',
                '}']
    elif r.read in ('client', 'server') and r.fixed:
        # A client's and the GameServer's fixed packets share one rule.
        third = ', int /*third*/' if r.read == 'client' else ''
        out += ['',
                'int %s::ReadData(const BYTE* data, int length%s)' % (r.name, third),
                '{',
                '    Clear();',
                '    if (!data || length != %s)' % r.length_name,
                '        return 0;',
                '    int pos = 0;',
                '    Read(data, pos, %s);' % r.length_name,
                '    return pos;',
                '}']
    elif r.read in ('client', 'server'):
        # A client's and the GameServer's packets with variable parts: a short one
        # is refused in silence, but under the GameServer's list rule.
        third = ', int /*third*/' if r.read == 'client' else ''
        log = 'GetLog()->Error("Error in %s : %%s ", RecordHexStr(Layout(), data, length).c_str());' % r.name
        heads = sum(1 for f in r.fields if f.kind == 'head')
        out += ['',
                'int %s::ReadData(const BYTE* data, int length%s)' % (r.name, third),
                '{',
                '    Clear();',
                '    if (!data || length <= 0)',
                '        return 0;']
        if r.quiet_head:
            out += ['    // Nothing after the head: refused without a line.',
                    '    if (length <= %d)' % heads,
                    '        return 0;']
        out += ['    int pos = 0;',
                '    try',
                '    {',
                '        Read(data, pos, length);',
                '    }',
                '    catch (const CursorOverrun&)',
                '    {']
        if r.list_rule:
            out.append('        ' + log)
        out += ['        return 0;',
                '    }',
                '    if (pos != length)',
                '    {',
                '        ' + log,
                '        return 0;',
                '    }',
                '    return pos;',
                '}']
    if 'append' in r.writes:
        out += ['',
                'void %s::Write(std::string& out) const' % r.name,
                '{',
                '    const int length = GetLength();',
                '    const size_t start = out.size();',
                '    out.resize(start + static_cast<size_t>(length));',
                '    WriteData(reinterpret_cast<BYTE*>(out.data() + start), length);',
                '}']
    if 'buffer' in r.writes:
        out += ['',
                'std::string %s::GetBuffer() const' % r.name,
                '{',
                '    std::string out(static_cast<size_t>(GetLength()), \'\\0\');',
                '    WriteData(reinterpret_cast<BYTE*>(out.data()), static_cast<int>(out.size()));',
                '    return out;',
                '}']
    if 'build' in r.writes:
        out += ['',
                'const std::string& %s::BuildBuffer()' % r.name,
                '{',
                '    m_SendBuffer.assign(static_cast<size_t>(GetLength()), \'\\0\');',
                '    WriteData(reinterpret_cast<BYTE*>(m_SendBuffer.data()), static_cast<int>(m_SendBuffer.size()));',
                '    return m_SendBuffer;',
                '}']
    return '\n'.join(out) + '\n'


# ---------------------------------------------------------------- script views

# What a script getter returns for a number field: the field's own type, with
# the spelling the script boundary's error messages show.
VIEW_NUMS = {'u8': 'BYTE', 'u16': 'WORD', 'u32': 'DWORD', 'i8': 'int', 'i16': 'int', 'i32': 'int',
             'f64': 'double'}


def view_name(record_name):
    # tagCPlayerLogin -> IPY_CPlayerLogin; tagRoleUseSkill -> IPY_RoleUseSkill
    return 'IPY_' + (record_name[3:] if record_name.startswith('tag') else record_name)


def view_getters(r, by_name):
    """The getter lines of a record's view class: one per field, in wire order."""
    rec = 'IPY_RECORD(%s)' % r.name
    out = []
    for f in r.fields:
        if f.kind == 'head' or f.flag('zero') or f.attrs.get('script') == 'none':
            continue
        name = f.attrs.get('view') or 'Get' + f.name
        if f.kind == 'num' and f.attrs.get('script') == 'int':
            # The scripts read this one signed, whatever the record keeps.
            out.append('    int %s() { return static_cast<int>(%s.%s); }' % (name, rec, f.name))
        elif f.kind == 'num' and f.counts is not None and not f.flag('member'):
            # A length or count that is no member: what it said is what was read.
            counted = f.counts
            size = '%s.Get%s().size()' % (rec, counted.name) if counted.flag('private') else '%s.%s.size()' % (
                rec, counted.store)
            out.append('    %s %s() { return static_cast<%s>(%s); }' % (VIEW_NUMS[f.num], name, VIEW_NUMS[f.num], size))
        elif f.kind == 'num':
            out.append('    %s %s() { return %s.%s; }' % (VIEW_NUMS[f.num], name, rec, f.name))
        elif f.kind == 'text' and f.flag('string'):
            out.append('    const char *%s() { return %s.%s.c_str(); }' % (name, rec, f.name))
        elif f.kind == 'text':
            # The reader ends the field with a zero byte: the text up to the first one.
            out.append('    const char *%s() { return %s.%s; }' % (name, rec, f.name))
        elif f.kind == 'bytes':
            out.append('    std::string %s() { return std::string(reinterpret_cast<const char *>(%s.%s), %d); }' % (
                name, rec, f.name, f.size_value))
        elif f.kind in ('lentext', 'lenbytes'):
            # A private text is read through its own getter.
            value = '%s.Get%s()' % (rec, f.name) if f.flag('private') else '%s.%s' % (rec, f.store)
            if f.kind == 'lentext' and f.attrs.get('script') != 'whole':
                out.append('    const char *%s() { return %s.c_str(); }' % (name, value))
            else:
                # Every byte the length field said, zero bytes included.
                out.append('    std::string %s() { return %s; }' % (name, value))
        elif f.kind in ('fixnums', 'nums'):
            if f.kind == 'nums':
                size = '%s.%s.size()' % (rec, f.store)
            else:
                size = str(f.size_value)
            out.append('    %s %s(int index) { return %s.%s[ipy_Index(index, %s)]; }' % (
                VIEW_NUMS[f.num], name, rec, f.store, size))
        elif f.kind == 'recs':
            nested = by_name[f.nested]
            shared = f.attrs.get('script') == 'shared'
            if shared:
                out.append('    // Copies the entry into the static %s and hands out the one view of it,' % nested.name)
                out.append('    // which the script does not own.')
            else:
                out.append('    // Copies the entry into the static %s and hands out its view.' % nested.name)
            out.append('    %s *%s(int index)' % (view_name(nested.name), name))
            out.append('    {')
            out.append('        const %s &entry = %s.%s[ipy_Index(index, %s.%s.size())];' % (
                nested.name, rec, f.store, rec, f.store))
            out.append('        IPY_RECORD(%s) = entry;' % nested.name)
            if shared:
                out.append('        static %s view;' % view_name(nested.name))
                out.append('        return &view;')
            else:
                out.append('        return new %s();' % view_name(nested.name))
            out.append('    }')
    return out


def emit_views(records, by_name, gen_note):
    """The script views of the records: a SWIG interface body to %include in a
    module file that defines IPY_RECORD(tagX) (the record's static instance)
    and ipy_Index (an index checked against a size) in its header code."""
    out = ['/* ' + gen_note,
           ' *',
           ' * For every record: the accessor Get<record> that hands the script the',
           ' * record\'s static instance as an opaque pointer, and the view class',
           ' * IPY_<record less tag> whose getters read that instance, whatever the view.',
           ' */',
           '']
    # A view that hands out another record's view comes after it.
    ordered, seen = [], set()

    def place(r):
        if r.name in seen:
            return
        seen.add(r.name)
        for f in r.fields:
            if f.kind == 'recs':
                place(by_name[f.nested])
        ordered.append(r)

    for r in records:
        place(r)
    for r in ordered:
        heads = [f for f in r.fields if f.kind == 'head']
        where = ' (%s)' % ', '.join(str(f.value) for f in heads) if heads else ''
        out.append('/* %s%s */' % (r.name, where))
        out.append('struct %s;' % r.name)
        for f in r.fields:
            if f.kind == 'recs' and f.attrs.get('script') != 'shared':
                out.append('%%newobject %s::%s;' % (view_name(r.name), f.attrs.get('view') or 'Get' + f.name))
        out.append('%inline %{')
        out.append('%s *Get%s() { return &IPY_RECORD(%s); }' % (r.name, r.name, r.name))
        out.append('class %s' % view_name(r.name))
        out.append('{')
        getters = view_getters(r, by_name)
        if getters:
            out.append('public:')
            out += getters
        out.append('};')
        out.append('%}')
        out.append('')
    return '\n'.join(out)


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as fh:
            if fh.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as fh:
        fh.write(text)
    os.replace(tmp, path)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--src', required=True, help='repository root: table paths are taken relative to it')
    ap.add_argument('--out', help='generated root: a table\'s records go to the same relative folder')
    ap.add_argument('--list', action='store_true', help='print the files that would be written')
    ap.add_argument('--stamp', help='a file touched after a successful run')
    ap.add_argument('--views', help='write only the script views of the tables\' records to this file')
    ap.add_argument('tables', nargs='+')
    args = ap.parse_args(argv)
    if not args.out and not args.views:
        ap.error('give --out or --views')
    try:
        records = []
        for t in args.tables:
            rel = os.path.relpath(os.path.abspath(t), os.path.abspath(args.src))
            records += [(r, os.path.dirname(rel)) for r in parse_table(t, rel)]
        by_name = resolve([r for r, _ in records])
    except (TableError, OSError) as e:
        print('recgen: %s' % e, file=sys.stderr)
        return 1
    if args.views:
        note = 'Generated by tools/recgen/recgen.py from the tables of %s: edit the tables, not this file.' % (
            ', '.join(sorted({os.path.dirname(r.table) for r, _f in records})))
        write_if_changed(args.views, emit_views([r for r, _f in records], by_name, note))
        # The build reruns this when a table changes: the file is new from then on.
        os.utime(args.views)
        return 0
    outputs = []
    for r, folder in records:
        base = os.path.join(args.out, folder, r.name)
        outputs.append((r, base + '.h', base + '.cpp'))
    # One header per table that includes all its records, for code that takes
    # a whole family (a packet catalogue) at once.
    tables = []
    for t in args.tables:
        rel = os.path.relpath(os.path.abspath(t), os.path.abspath(args.src))
        names = [r.name for r, _f in records if r.table == rel]
        tables.append((rel, os.path.join(args.out, os.path.splitext(rel)[0] + '.h'), names))
    if args.list:
        for _r, h, c in outputs:
            print(h)
            print(c)
        for _rel, h, _n in tables:
            print(h)
        return 0
    for r, h, c in outputs:
        note = 'Generated by tools/recgen/recgen.py from %s: edit the table, not this file.' % r.table
        write_if_changed(h, emit_header(r, by_name, note))
        write_if_changed(c, emit_source(r, by_name, note))
    for rel, h, names in tables:
        text = ['#pragma once',
                '// Generated by tools/recgen/recgen.py from %s: edit the table, not this file.' % rel,
                '// Every record of the table.']
        text += ['#include "%s.h"' % n for n in names]
        write_if_changed(h, '\n'.join(text) + '\n')
    if args.stamp:
        os.makedirs(os.path.dirname(os.path.abspath(args.stamp)), exist_ok=True)
        with open(args.stamp, 'w', encoding='utf-8') as fh:
            fh.write('\n'.join(h for _r, h, _c in outputs) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
