"""The record generator refuses broken tables with their file and line, and
turns a declaration into the code the format promises."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

_spec = importlib.util.spec_from_file_location('recgen', os.environ['RECGEN'])
recgen = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(recgen)


class RecgenTest(unittest.TestCase):
    def run_tables(self, tables, *extra):
        """Writes the tables into a scratch tree and runs the generator; returns (code, stderr, out root)."""
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        paths = []
        for name, text in tables.items():
            path = os.path.join(root, 'src', name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as fh:
                fh.write(text)
            paths.append(path)
        err = io.StringIO()
        out = os.path.join(root, 'out')
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            code = recgen.main(['--src', os.path.join(root, 'src'), '--out', out] + list(extra) + paths)
        return code, err.getvalue(), out

    @staticmethod
    def generated(out, folder, name):
        """The header and the source written for a record."""
        texts = []
        for ext in ('.h', '.cpp'):
            with open(os.path.join(out, folder, name + ext), encoding='utf-8') as fh:
                texts.append(fh.read())
        return texts

    def tearDown(self):
        if hasattr(self, 'tmp'):
            self.tmp.cleanup()

    def test_broken_tables_are_refused_with_their_line(self):
        cases = [
            ('unknown type', 'record tagA\n  u24 X\nend\n', 'F/t.rec:2: unknown type'),
            ('length field after', 'record tagA\n  text Name len=NameLen\n  u8 NameLen\nend\n', 'no earlier field'),
            ('signed length', 'record tagA\n  i8 N\n  text Name len=N\nend\n', 'unsigned number'),
            ('two users of a length', 'record tagA\n  u8 N\n  text A len=N\n  text B len=N\nend\n',
             'already gives the length'),
            ('wrong length', 'record tagA\n  length Length 5\n  u32 X\nend\n', 'says 5 bytes, its fields make 4'),
            ('missing nested', 'record tagA\n  u8 N\n  tagB[] Bs count=N\nend\n', 'no record tagB'),
            ('no end', 'record tagA\n  u8 X\n', 'has no "end"'),
            ('unknown attribute', 'record tagA\n  u8 X loud\nend\n', 'unknown field attribute'),
            ('packed with a text', 'record tagA\n  packed\n  u8 N\n  text T len=N\nend\n', 'only a fixed record'),
            ('field twice', 'record tagA\n  u8 X\n  u8 X\nend\n', 'field X twice'),
            ('record twice', 'record tagA\n  u8 X\nend\nrecord tagA\n  u8 X\nend\n', 'declared twice'),
            ('nesting in a circle', 'record tagA\n  u8 N\n  tagA[] As count=N\nend\n', 'circle'),
            ('unknown script rule', 'record tagA\n  u8 X script=all\nend\n', 'script is none or whole'),
            ('whole on a number', 'record tagA\n  u8 X script=whole\nend\n', 'belongs to a text whose length'),
            ('int on a byte', 'record tagA\n  u8 X script=int\nend\n', '"script=int" belongs to a u32'),
            ('shared on a number', 'record tagA\n  u32 X script=shared\nend\n', 'belongs to a list of nested'),
            ('a getter name that is none', 'record tagA\n  u8 X view=Get-X\nend\n', 'names the getter'),
        ]
        for name, table, message in cases:
            with self.subTest(name):
                code, err, _ = self.run_tables({'F/t.rec': table})
                self.assertEqual(code, 1)
                self.assertIn(message, err)

    def test_a_declaration_becomes_its_struct_reader_writer_and_table(self):
        table = '\n'.join([
            '## A test record.',
            'record tagTest',
            '  head Cmd 0x03',
            '  head SubCmd 0x21',
            '  length HeadLength 10',
            '  write append',
            '  u32 ID',
            '  u16 Reserved zero',
            '  u8 NameLen',
            '  text Name len=NameLen cap=MaxNameLen get=GetNameLen',
            '  u8 KeyCount',
            '  tagKey[] Keys count=KeyCount',
            'end',
            'record tagKey',
            '  read entry',
            '  bytes[4] Key secret',
            'end',
            ''])
        code, err, out = self.run_tables({'Fam/Records.rec': table})
        self.assertEqual(code, 0, err)
        header, source = self.generated(out, 'Fam', 'tagTest')
        self.assertIn('// A test record.', header)
        self.assertIn('static constexpr int HeadLength = 10;', header)
        self.assertIn('static constexpr BYTE SubCmd = 0x21;', header)
        self.assertIn('static constexpr int MaxNameLen = 0xFF;', header)
        self.assertIn('std::vector<tagKey> Keys;', header)
        self.assertIn('#include "tagKey.h"', header)
        self.assertNotIn('Reserved', header.split('int GetLength')[0].split('HeadLength = 10;')[1],
                         'a zero field is no member')
        self.assertNotIn('BYTE NameLen', header, 'a length field is no member')
        self.assertIn('int GetNameLen() const', header)
        self.assertIn('void Write(std::string& out) const;', header)
        self.assertIn('RecordCheckCount(pos, nKeyCount, tagKey::Length, size);', source)
        self.assertIn('{"Key", 0, 1, 4, RecordFieldBytes', open(os.path.join(out, 'Fam', 'tagKey.cpp')).read())
        self.assertIn('"tagTest", kFields, 8, HeadLength, false, true', source,
                      'the secret of the nested record makes the outer one secret too')

    def test_read_whole_refuses_the_record_whole_and_keeps_pos(self):
        table = 'record tagWhole\n  read whole\n  u32 ID\n  u8 N\n  u16[] Values count=N\nend\n'
        code, err, out = self.run_tables({'Fam/Records.rec': table})
        self.assertEqual(code, 0, err)
        header, source = self.generated(out, 'Fam', 'tagWhole')
        self.assertIn('bool ReadWhole(const BYTE* data, int& pos, int size);', header)
        self.assertNotIn('ReadData', header, 'a record read whole has no other reader form')
        body = source.split('bool tagWhole::ReadWhole(const BYTE* data, int& pos, int size)')[1]
        self.assertIn('throw CursorOverrun(pos, FixedLength, size);', body)
        self.assertIn('"Error in tagWhole : %s ", left > 0 ? RecordHexStr(Layout(), data + pos, left).c_str() : ""', body)
        # Read aside: the record and pos change only once the whole record was read.
        self.assertLess(body.index('return false;'), body.index('*this = std::move(read);'))
        self.assertLess(body.index('*this = std::move(read);'), body.index('pos = at;'))
        code, err, _ = self.run_tables({'F/t.rec': 'record tagA\n  read partly\n  u8 X\nend\n'})
        self.assertEqual(code, 1)
        self.assertIn('read is saved, exact, whole, entry, client or server', err)

    def test_read_server_keeps_what_came_and_logs_by_its_rule(self):
        table = '\n'.join([
            'record tagText',
            '  head Cmd 1',
            '  head SubCmd 2',
            '  read server',
            '  u16 Len member',
            '  text Msg len=Len',
            'end',
            'record tagList',
            '  head Cmd 1',
            '  head SubCmd 3',
            '  read server list quiethead',
            '  u8 N member',
            '  i32[] Values count=N',
            '  u8 M member',
            '  tagEntry[] Entries count=M',
            'end',
            'record tagEntry',
            '  read entry',
            '  u32 ID',
            'end',
            ''])
        code, err, out = self.run_tables({'Fam/Records.rec': table})
        self.assertEqual(code, 0, err)
        header, source = self.generated(out, 'Fam', 'tagText')
        self.assertIn('int ReadData(const BYTE* data, int length);', header)
        read = source.split('void tagText::Read(')[1].split('\n}')[0]
        # The length member says what came, before its text is read.
        self.assertLess(read.index('Len = nLen;'), read.index('RecordReadText('))
        body = source.split('int tagText::ReadData(')[1]
        catch = body.split('catch (const CursorOverrun&)')[1].split('}')[0]
        self.assertNotIn('GetLog()', catch, 'a short packet is refused in silence')
        self.assertIn('"Error in tagText : %s "', body.split('pos != length')[1])

        _, source = self.generated(out, 'Fam', 'tagList')
        read = source.split('void tagList::Read(')[1].split('\n}')[0]
        self.assertNotIn('RecordCheckCount', read, 'a count sizes nothing: entries come one by one')
        self.assertIn('Values.push_back(ReadInt(data, pos, size));', read)
        self.assertIn('Entries.push_back(entry);', read)
        body = source.split('int tagList::ReadData(')[1]
        catch = body.split('catch (const CursorOverrun&)')[1].split('}')[0]
        self.assertIn('"Error in tagList : %s "', catch, 'a short packet is logged under the list rule')
        self.assertIn('if (length <= 2)', body.split('try')[0])

        for name, table, message in [
            ('quiet head without a list rule', 'record tagA\n  read server quiethead\n  u8 X\nend\n',
             '"quiethead" belongs to "read server list"'),
            ('a list rule without a list', 'record tagA\n  read server list\n  u8 X\nend\n',
             'belongs to a record with a list'),
            ('an unknown rule', 'record tagA\n  read server loud\n  u8 X\nend\n', 'unknown read rule'),
        ]:
            with self.subTest(name):
                code, err, _ = self.run_tables({'F/t.rec': table})
                self.assertEqual(code, 1)
                self.assertIn(message, err)

    def test_views_give_an_accessor_and_a_getter_per_field(self):
        table = '\n'.join([
            'record tagCEntry',
            '  read entry',
            '  u8 Index',
            '  u32 Price',
            'end',
            'record tagCTest',
            '  head Cmd 7',
            '  head SubCmd 9',
            '  read client',
            '  i32 ID',
            '  bytes[4] Key secret script=none',
            '  text[8] Name',
            '  u16 NoteLen member',
            '  text Note len=NoteLen',
            '  u8 DataLen',
            '  text Data len=DataLen script=whole',
            '  u8 HiddenLen',
            '  text Hidden len=HiddenLen private',
            '  u8 IDCount member',
            '  i32[] IDs count=IDCount',
            '  u8 EntryCount member',
            '  tagCEntry[] Entries count=EntryCount',
            'end',
            'record tagCHeadOnly',
            '  head Cmd 7',
            '  head SubCmd 10',
            '  read client',
            'end',
        ]) + '\n'
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        views = os.path.join(scratch.name, 'views', 'FViews.i')
        code, err, _ = self.run_tables({'F/t.rec': table}, '--views', views)
        self.assertEqual(code, 0, err)
        with open(views, encoding='utf-8') as fh:
            text = fh.read()
        rec = 'IPY_RECORD(tagCTest)'
        for line in [
            'struct tagCTest;',
            'tagCTest *GettagCTest() { return &%s; }' % rec,
            'class IPY_CTest',
            'int GetID() { return %s.ID; }' % rec,
            'const char *GetName() { return %s.Name; }' % rec,
            'WORD GetNoteLen() { return %s.NoteLen; }' % rec,
            'const char *GetNote() { return %s.Note.c_str(); }' % rec,
            # A length that is no member says what was read.
            'BYTE GetDataLen() { return static_cast<BYTE>(%s.Data.size()); }' % rec,
            'std::string GetData() { return %s.Data; }' % rec,
            # A private text through the record's own getter.
            'BYTE GetHiddenLen() { return static_cast<BYTE>(%s.GetHidden().size()); }' % rec,
            'const char *GetHidden() { return %s.GetHidden().c_str(); }' % rec,
            'int GetIDs(int index) { return %s.IDs[ipy_Index(index, %s.IDs.size())]; }' % (rec, rec),
            '%newobject IPY_CTest::GetEntries;',
            'IPY_CEntry *GetEntries(int index)',
            'IPY_RECORD(tagCEntry) = entry;',
            'DWORD GetPrice() { return IPY_RECORD(tagCEntry).Price; }',
            'tagCHeadOnly *GettagCHeadOnly() { return &IPY_RECORD(tagCHeadOnly); }',
        ]:
            self.assertIn(line, text)
        self.assertNotIn('GetKey', text)
        self.assertNotIn('GetCmd', text)
        # The entry's view comes before the view that hands it out.
        self.assertLess(text.index('class IPY_CEntry'), text.index('class IPY_CTest'))
        head_only = text[text.index('class IPY_CHeadOnly'):]
        self.assertEqual(head_only[:head_only.index('};')].count('Get'), 0)
        # No records are written in this mode.
        self.assertFalse(os.path.exists(os.path.join(self.tmp.name, 'out')))
        self.assertEqual(os.listdir(os.path.dirname(views)), ['FViews.i'])

    def test_views_take_the_getter_type_name_and_entry_view_the_table_gives(self):
        table = '\n'.join([
            'record tagMEntry',
            '  read entry',
            '  u32 OwnerID script=int',
            '  u8 LV',
            'end',
            'record tagMTest',
            '  head Cmd 6',
            '  head SubCmd 1',
            '  read server list',
            '  u32 PlayerID',
            '  u8 Cnt member',
            '  tagMEntry[] List count=Cnt script=shared view=GetEntry',
            '  u8 OtherCnt member',
            '  tagMEntry[] Others count=OtherCnt',
            'end',
        ]) + '\n'
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        views = os.path.join(scratch.name, 'views', 'MViews.i')
        code, err, _ = self.run_tables({'M/t.rec': table}, '--views', views)
        self.assertEqual(code, 0, err)
        with open(views, encoding='utf-8') as fh:
            text = fh.read()
        rec = 'IPY_RECORD(tagMTest)'
        for line in [
            # Signed where the table says so; the field's own type elsewhere.
            'int GetOwnerID() { return static_cast<int>(IPY_RECORD(tagMEntry).OwnerID); }',
            'DWORD GetPlayerID() { return %s.PlayerID; }' % rec,
            # The shared list: its own getter name, the one static entry view.
            'IPY_MEntry *GetEntry(int index)',
            '        static IPY_MEntry view;\n        return &view;',
            # The other list of the same entry hands out new views.
            '%newobject IPY_MTest::GetOthers;',
            'IPY_MEntry *GetOthers(int index)',
            'return new IPY_MEntry();',
        ]:
            self.assertIn(line, text)
        self.assertNotIn('GetList', text)
        self.assertNotIn('%newobject IPY_MTest::GetEntry;', text)

    def test_list_names_the_files_and_writes_none(self):
        code, _, out = self.run_tables({'A/x.rec': 'record tagOne\n  u8 X\nend\n'}, '--list')
        self.assertEqual(code, 0)
        self.assertFalse(os.path.exists(out))

    def test_an_unchanged_file_is_not_rewritten(self):
        code, _, out = self.run_tables({'A/x.rec': 'record tagOne\n  u8 X\nend\n'})
        self.assertEqual(code, 0)
        header = os.path.join(out, 'A', 'tagOne.h')
        os.utime(header, (1, 1))
        src = os.path.join(self.tmp.name, 'src')
        with contextlib.redirect_stderr(io.StringIO()):
            self.assertEqual(recgen.main(['--src', src, '--out', out, os.path.join(src, 'A', 'x.rec')]), 0)
        self.assertEqual(os.stat(header).st_mtime, 1)


if __name__ == '__main__':
    unittest.main()
