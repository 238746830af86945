/* ScriptBytes at the script boundary (ScriptBytes.h). */
/* Data beside a length of the script's own: the bytes and their number, so
   that the method can refuse a length past them. A byte string or None;
   refused as a 'char *' otherwise. */
%typemap(in, noblock=1, fragment="SWIG_AsCharPtrAndSize") ScriptBytes (char *buf = 0, size_t size = 0, int alloc = SWIG_OLDOBJ, int res = 0) {
  res = SWIG_AsCharPtrAndSize($input, &buf, &size, &alloc);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "char *", $symname, $argnum);
  }
  $1.Data = buf;
  $1.Size = buf ? size - 1 : 0;
}
%typemap(freearg, noblock=1) ScriptBytes {
  if (alloc$argnum == SWIG_NEWOBJ) %delete_array(buf$argnum);
}
