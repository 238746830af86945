/* What the record views that tools/recgen writes (--views) call, besides the
 * module's own IPY_RECORD(tagX), the static record a view reads. A module of
 * record views includes, in this order:
 *
 *     %include "ipy_common.i"
 *     %{ #define IPY_RECORD(Record) ... %}
 *     %include "ipy_record_views.i"
 *     %include "<Folder>Views.i"
 */
%include <std_string.i>

%{
#include <stdexcept>
#include <string>

/* A list entry's index, checked against the entries the record holds: a
   script's index never reads past what the packet brought, even when a
   refused packet left its count saying more. */
SWIGINTERN size_t ipy_Index(int index, size_t size)
{
  if (index < 0 || static_cast<size_t>(index) >= size)
    throw std::out_of_range("index outside the list");
  return static_cast<size_t>(index);
}
%}
