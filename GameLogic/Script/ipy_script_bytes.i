/* Bytes a script passes beside a length of its own (ScriptBytes): the bytes
 * and their number, zero bytes included, so that the method can refuse a
 * length past them. A byte string or None; refused as a 'char *' otherwise.
 * As a result, every byte of it comes back as one byte string. */
%typemap(in, noblock=1, fragment="SWIG_AsCharPtrAndSize") ScriptBytes (char *buf = 0, size_t size = 0, int alloc = SWIG_OLDOBJ, int res = 0) {
  res = SWIG_AsCharPtrAndSize($input, &buf, &size, &alloc);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "char *", $symname, $argnum);
  }
  $1.Data = buf;
  $1.Size = buf ? size - 1 : 0;
}
/* Overloads tell it apart as they tell a 'char *'. */
%typemap(typecheck, noblock=1, precedence=SWIG_TYPECHECK_STRING, fragment="SWIG_AsCharPtrAndSize") ScriptBytes {
  $1 = SWIG_CheckState(SWIG_AsCharPtrAndSize($input, 0, NULL, 0));
}
%typemap(freearg, noblock=1) ScriptBytes {
  if (alloc$argnum == SWIG_NEWOBJ) %delete_array(buf$argnum);
}
%typemap(out, noblock=1, fragment="SWIG_FromCharPtrAndSize") ScriptBytes {
  $result = SWIG_FromCharPtrAndSize($1.Data ? $1.Data : "", $1.Size);
}
