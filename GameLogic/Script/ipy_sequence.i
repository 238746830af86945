/* The sequence helper classes of every script module (IntVector,
 * DoubleVector): SWIG's std::vector wrapper, with every operation that takes
 * or makes a position made safe.
 *
 * SWIG's own iterators hold raw positions into the vector: begin(), end(),
 * rbegin() and rend() carry no bounds at all, and every iterator goes stale
 * when the vector grows or is destroyed. Here an iterator is an index into
 * the sequence's proxy object, and each use resolves the vector through that
 * proxy and checks the index against its current size; a vector destroyed
 * through its proxy ends the iteration. front(), back() and pop_back() of an
 * empty vector raise IndexError instead of reading outside it.
 */

%fragment("ipy_SeqIterator", "header", fragment="SwigPyIterator", fragment="StdTraits") {
namespace swig {
  /* A position in the sequence held by the proxy object seq; reverse
     positions count from the back. Position size() is the end. */
  template <class Seq, bool Reverse>
  class IpySeqIterator : public SwigPyIterator {
  public:
    IpySeqIterator(PyObject *seq, ptrdiff_t pos)
      : SwigPyIterator(seq), m_Seq(seq), m_Pos(pos) {}

    /* The live sequence, or null when its proxy no longer holds one. */
    Seq *Resolve() const {
      void *p = 0;
      if (!SWIG_IsOK(SWIG_ConvertPtr((PyObject *)m_Seq, &p, swig::type_info<Seq>(), 0)))
        return 0;
      return static_cast<Seq *>(p);
    }

    /* The index into the sequence, or -1 when there is no element there. */
    ptrdiff_t Index() const {
      Seq *seq = Resolve();
      if (!seq)
        return -1;
      ptrdiff_t size = (ptrdiff_t)seq->size();
      if (m_Pos < 0 || m_Pos >= size)
        return -1;
      return Reverse ? size - 1 - m_Pos : m_Pos;
    }

    /* True when this iterator belongs to the sequence s and is forward. */
    bool Belongs(const Seq *s) const { return !Reverse && Resolve() == s; }
    ptrdiff_t Pos() const { return m_Pos; }

    PyObject *value() const {
      ptrdiff_t i = Index();
      if (i < 0)
        throw stop_iteration();
      return swig::from((*Resolve())[(size_t)i]);
    }

    SwigPyIterator *incr(size_t n = 1) {
      while (n--) {
        Seq *seq = Resolve();
        if (!seq || m_Pos >= (ptrdiff_t)seq->size())
          throw stop_iteration();
        ++m_Pos;
      }
      return this;
    }

    SwigPyIterator *decr(size_t n = 1) {
      while (n--) {
        if (m_Pos <= 0 || !Resolve())
          throw stop_iteration();
        --m_Pos;
      }
      return this;
    }

    ptrdiff_t distance(const SwigPyIterator &x) const {
      const IpySeqIterator *other = dynamic_cast<const IpySeqIterator *>(&x);
      if (!other)
        throw std::invalid_argument("bad iterator type");
      return other->m_Pos - m_Pos;
    }

    bool equal(const SwigPyIterator &x) const {
      const IpySeqIterator *other = dynamic_cast<const IpySeqIterator *>(&x);
      if (!other)
        throw std::invalid_argument("bad iterator type");
      return (PyObject *)other->m_Seq == (PyObject *)m_Seq && other->m_Pos == m_Pos;
    }

    SwigPyIterator *copy() const { return new IpySeqIterator(*this); }

  private:
    SwigPtr_PyObject m_Seq;
    ptrdiff_t m_Pos;
  };

  /* The index that a forward iterator of this sequence designates, from 0 to
     the size (the end) when allowEnd; throws std::out_of_range otherwise. */
  template <class Seq>
  size_t IpySeqPosition(const Seq *self, SwigPyIterator *it, bool allowEnd) {
    IpySeqIterator<Seq, false> *pos = dynamic_cast<IpySeqIterator<Seq, false> *>(it);
    if (!pos || !pos->Belongs(self))
      throw std::invalid_argument("bad iterator type");
    ptrdiff_t p = pos->Pos();
    ptrdiff_t size = (ptrdiff_t)self->size();
    if (p < 0 || p > size || (!allowEnd && p == size))
      throw std::out_of_range("index out of range");
    return (size_t)p;
  }
}
}

%define IPY_SAFE_SEQUENCE(Name, T)
%fragment("ipy_SeqIterator");

/* SWIG's own position operations are hidden; ours take their names. */
%ignore std::vector< T >::iterator;
%ignore std::vector< T >::begin;
%ignore std::vector< T >::end;
%ignore std::vector< T >::rbegin;
%ignore std::vector< T >::rend;
%ignore std::vector< T >::front;
%ignore std::vector< T >::back;
%ignore std::vector< T >::pop_back;
%ignore std::vector< T >::erase;
%ignore std::vector< T >::insert;
%rename(iterator) std::vector< T >::ipy_iterator;
%rename(begin) std::vector< T >::ipy_begin;
%rename(end) std::vector< T >::ipy_end;
%rename(rbegin) std::vector< T >::ipy_rbegin;
%rename(rend) std::vector< T >::ipy_rend;
%rename(front) std::vector< T >::ipy_front;
%rename(back) std::vector< T >::ipy_back;
%rename(pop_back) std::vector< T >::ipy_pop_back;
%rename(erase) std::vector< T >::ipy_erase;
%rename(insert) std::vector< T >::ipy_insert;

%newobject std::vector< T >::ipy_iterator;
%newobject std::vector< T >::ipy_begin;
%newobject std::vector< T >::ipy_end;
%newobject std::vector< T >::ipy_rbegin;
%newobject std::vector< T >::ipy_rend;
%newobject std::vector< T >::ipy_erase;
%newobject std::vector< T >::ipy_insert;
%catches(std::out_of_range) std::vector< T >::ipy_front;
%catches(std::out_of_range) std::vector< T >::ipy_back;
%catches(std::out_of_range) std::vector< T >::ipy_pop_back;
%catches(std::out_of_range, std::invalid_argument) std::vector< T >::ipy_erase;
%catches(std::out_of_range, std::invalid_argument) std::vector< T >::ipy_insert;

%extend std::vector< T > {
  swig::SwigPyIterator *ipy_iterator(PyObject **PYTHON_SELF) {
    return new swig::IpySeqIterator<std::vector< T >, false>(*PYTHON_SELF, 0);
  }
  swig::SwigPyIterator *ipy_begin(PyObject **PYTHON_SELF) {
    return new swig::IpySeqIterator<std::vector< T >, false>(*PYTHON_SELF, 0);
  }
  swig::SwigPyIterator *ipy_end(PyObject **PYTHON_SELF) {
    return new swig::IpySeqIterator<std::vector< T >, false>(*PYTHON_SELF, (ptrdiff_t)$self->size());
  }
  swig::SwigPyIterator *ipy_rbegin(PyObject **PYTHON_SELF) {
    return new swig::IpySeqIterator<std::vector< T >, true>(*PYTHON_SELF, 0);
  }
  swig::SwigPyIterator *ipy_rend(PyObject **PYTHON_SELF) {
    return new swig::IpySeqIterator<std::vector< T >, true>(*PYTHON_SELF, (ptrdiff_t)$self->size());
  }
  T ipy_front() const {
    if ($self->empty())
      throw std::out_of_range("index out of range");
    return $self->front();
  }
  T ipy_back() const {
    if ($self->empty())
      throw std::out_of_range("index out of range");
    return $self->back();
  }
  void ipy_pop_back() {
    if ($self->empty())
      throw std::out_of_range("pop from empty container");
    $self->pop_back();
  }
  swig::SwigPyIterator *ipy_erase(swig::SwigPyIterator *pos, PyObject **PYTHON_SELF) {
    size_t i = swig::IpySeqPosition($self, pos, false);
    $self->erase($self->begin() + i);
    return new swig::IpySeqIterator<std::vector< T >, false>(*PYTHON_SELF, (ptrdiff_t)i);
  }
  swig::SwigPyIterator *ipy_erase(swig::SwigPyIterator *first, swig::SwigPyIterator *last, PyObject **PYTHON_SELF) {
    size_t i = swig::IpySeqPosition($self, first, true);
    size_t j = swig::IpySeqPosition($self, last, true);
    if (j < i)
      throw std::out_of_range("index out of range");
    $self->erase($self->begin() + i, $self->begin() + j);
    return new swig::IpySeqIterator<std::vector< T >, false>(*PYTHON_SELF, (ptrdiff_t)i);
  }
  swig::SwigPyIterator *ipy_insert(swig::SwigPyIterator *pos, const T &x, PyObject **PYTHON_SELF) {
    size_t i = swig::IpySeqPosition($self, pos, true);
    $self->insert($self->begin() + i, x);
    return new swig::IpySeqIterator<std::vector< T >, false>(*PYTHON_SELF, (ptrdiff_t)i);
  }
  void ipy_insert(swig::SwigPyIterator *pos, std::vector< T >::size_type n, const T &x) {
    size_t i = swig::IpySeqPosition($self, pos, true);
    $self->insert($self->begin() + i, n, x);
  }
}

%template(Name) std::vector< T >;
%enddef
