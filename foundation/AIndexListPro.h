#pragma once
// A list of (key, value pointer) pairs kept in key order for binary search,
// with a key type of its own: a text (ordered byte by byte as unsigned bytes,
// a prefix first, case kept), an integer (its own numeric order) or a key
// record with its own < and ==. No locking: one thread at a time.
#include "SortedKeyList.h"

template <class K, class V>
class AIndexListPro : public SortedKeyList<K, V>
{
public:
    explicit AIndexListPro(bool owns) : SortedKeyList<K, V>(owns) {}
    ~AIndexListPro() { this->Clear(); }
};
