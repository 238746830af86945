/*
 * Loads, builds, edits and saves one pugixml document whose top level also carries a hidden
 * element, the holder, where parentless nodes are parked. Loading or creating replaces the whole
 * tree; Reset then adds a fresh holder and forgets the old reference counts. Walks that count,
 * index, print or save the top level skip the holder. Creating or cloning a detached node runs
 * Collect first, detaching runs it last, and Collect frees a parked subtree once m_Refs counts no
 * node in it. Release frees nothing itself, so a caller must AddRef a new node before the next
 * such call.
 */
#include "XMLDocument.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Comments, processing instructions, the declaration and the document type
// are kept, so a document saved back reads as it was loaded.
const unsigned kParseOptions = pugi::parse_full;

// pugixml hands its output over in pieces; they are joined here in order.
struct StringWriter : pugi::xml_writer
{
    std::string Text;
    void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

std::string ParseErrorText(const char* what, const pugi::xml_parse_result& result)
{
    return std::string(what) + ": " + result.description() + " at offset " +
           std::to_string(static_cast<long long>(result.offset));
}

bool IsNameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

// A digit, "-" or "." may follow but not begin a name: "a1" passes, "1a" does not.
bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// pugixml reads a fragment with several top-level elements as well; a
// document has one.
bool HasOneTopElement(const pugi::xml_document& doc)
{
    int n = 0;
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling())
        n += c.type() == pugi::node_element;
    return n == 1;
}

const char* const kSeveralTopElements = ": Only one top level element is allowed in an XML document";

void WriteAll(int fd, const std::string& text, const std::string& path)
{
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0)
    {
        // write may take only part of the text: with 10 bytes left and 4 taken, p moves on by 4
        // and the loop runs again for the other 6.
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw XMLError("Cannot write file \"" + path + "\". " + std::strerror(errno));
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The permissions a saved file gets: those of the file it replaces, so that a
// save never opens a file that was private to more readers; a new file is
// private, since scripts keep what players did in their files.
mode_t SavedFileMode(const std::string& path)
{
    struct stat st;
    // The mask keeps the read, write and execute bits and drops set-user-id, set-group-id and
    // sticky.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 0777;
    return 0600;
}

// Makes a rename in the file's folder last through a crash of the machine.
void SyncFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "a/b.xml" gives "a", "/b.xml" gives "/", and "b.xml" gives ".".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A file system that cannot sync a folder (EINVAL) keeps its own order.
    if (fd < 0 || (fsync(fd) != 0 && errno != EINVAL))
    {
        // Copied before close, which may change errno.
        const std::string reason = std::strerror(errno);
        if (fd >= 0)
            close(fd);
        throw XMLError("Cannot write file \"" + path + "\". " + reason);
    }
    close(fd);
}
} // namespace

XMLDocument::XMLDocument()
{
    Reset();
}

// Expects a tree without a holder, so callers run it after a load or m_Doc.reset(), both of which
// drop the old one. The counts are keyed by node address and mean nothing once those nodes are
// freed.
void XMLDocument::Reset()
{
    m_Refs.clear();
    m_Holder = m_Doc.append_child(pugi::node_element);
}

bool XMLDocument::IsXMLName(const char* name)
{
    if (!name || !IsNameStart(static_cast<unsigned char>(name[0])))
        return false;
    for (const char* p = name + 1; *p; ++p)
        if (!IsNameChar(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

void XMLDocument::LoadFile(const std::string& path)
{
    // Naming UTF-8 outright turns off pugixml's encoding detection, so the bytes pass through
    // unchanged. The old tree is dropped even when the load fails.
    pugi::xml_parse_result result = m_Doc.load_file(path.c_str(), kParseOptions, pugi::encoding_utf8);
    if (!result)
    {
        // A failed parse can leave part of a tree. Emptying it and adding a holder keeps the
        // object usable, as an empty document, after the throw.
        m_Doc.reset();
        Reset();
        if (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error)
            throw XMLError("Cannot read file \"" + path + "\". " + result.description());
        throw XMLError(ParseErrorText(("XML file \"" + path + "\"").c_str(), result));
    }
    // Must run before Reset: the holder is an element too and would raise the count from 1 to 2.
    if (!HasOneTopElement(m_Doc))
    {
        m_Doc.reset();
        Reset();
        throw XMLError("XML file \"" + path + "\"" + kSeveralTopElements);
    }
    Reset();
}

void XMLDocument::LoadText(const std::string& text, const std::string& encoding)
{
    pugi::xml_parse_result result = m_Doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!result)
    {
        m_Doc.reset();
        Reset();
        throw XMLError(ParseErrorText("XML text", result));
    }
    if (!HasOneTopElement(m_Doc))
    {
        m_Doc.reset();
        Reset();
        throw XMLError(std::string("XML text") + kSeveralTopElements);
    }
    Reset();
    // The holder was appended last, so the first child is still the text's own. A declaration has
    // to stand first, hence the prepend.
    if (m_Doc.first_child().type() != pugi::node_declaration)
    {
        pugi::xml_node decl = m_Doc.prepend_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        if (!encoding.empty())
            decl.append_attribute("encoding") = encoding.c_str();
    }
}

void XMLDocument::CreateEmpty(const std::string& encoding)
{
    m_Doc.reset();
    Reset();
    pugi::xml_node decl = m_Doc.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    if (!encoding.empty())
        decl.append_attribute("encoding") = encoding.c_str();
}

void XMLDocument::SaveFile(const std::string& path) const
{
    StringWriter out;
    for (pugi::xml_node child = m_Doc.first_child(); child; child = child.next_sibling())
        if (child != m_Holder)
            child.print(out, "\t", pugi::format_default, pugi::encoding_utf8);

    // A crash or a full disk at any point leaves the old file whole.
    std::string temp = path + ".XXXXXX";
    // mkstemp fills in the six X's and creates the file with mode 0600. It lies in the target's
    // folder, so the rename stays within one file system and swaps the files in a single step.
    int fd = mkstemp(temp.data());
    if (fd < 0)
        throw XMLError("Cannot create file \"" + path + "\". " + std::strerror(errno));
    try
    {
        WriteAll(fd, out.Text, path);
        // Mode and data must be settled before the rename, or a crash could leave the final name
        // on an incomplete file.
        if (fchmod(fd, SavedFileMode(path)) != 0 || fsync(fd) != 0)
            throw XMLError("Cannot write file \"" + path + "\". " + std::strerror(errno));
    }
    catch (...)
    {
        close(fd);
        unlink(temp.c_str());
        throw;
    }
    if (close(fd) != 0 || rename(temp.c_str(), path.c_str()) != 0)
    {
        // Taken before unlink, which may change errno.
        std::string reason = std::strerror(errno);
        unlink(temp.c_str());
        throw XMLError("Cannot write file \"" + path + "\". " + reason);
    }
    // The rename is already done here: if this throws, path holds the new content, but it may not
    // outlast a machine crash.
    SyncFolder(path);
}

// True for the top node of a parked subtree, false for the nodes deeper inside it and for an empty
// node.
bool XMLDocument::IsDetached(pugi::xml_node node) const
{
    return node == m_Holder || node.parent() == m_Holder;
}

int XMLDocument::CountChildren(pugi::xml_node parent) const
{
    int n = 0;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c != m_Holder)
            ++n;
    return n;
}

pugi::xml_node XMLDocument::ChildAt(pugi::xml_node parent, int index) const
{
    if (index < 0)
        return pugi::xml_node();
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    {
        if (c == m_Holder)
            continue;
        // Counts down over the visible children: index 1 passes the first and returns the second.
        // Past the end, the empty node is returned.
        if (index-- == 0)
            return c;
    }
    return pugi::xml_node();
}

int XMLDocument::IndexOf(pugi::xml_node parent, pugi::xml_node child) const
{
    int i = 0;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    {
        if (c == m_Holder)
            continue;
        if (c == child)
            return i;
        ++i;
    }
    return -1;
}

std::string XMLDocument::XMLText(pugi::xml_node node) const
{
    StringWriter out;
    // The document node is printed child by child to leave the holder out. An empty node gives an
    // empty text.
    if (node == m_Doc)
    {
        for (pugi::xml_node c = m_Doc.first_child(); c; c = c.next_sibling())
            if (c != m_Holder)
                c.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    }
    else if (node)
    {
        node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    }
    return out.Text;
}

pugi::xml_node XMLDocument::NewDetachedElement(const char* name)
{
    if (!IsXMLName(name))
        throw XMLError(std::string("\"") + (name ? name : "") + "\" is not a valid node name");
    // Has to come before the append: the new node has no reference yet and would be freed at once.
    Collect();
    pugi::xml_node node = m_Holder.append_child(pugi::node_element);
    node.set_name(name);
    return node;
}

// Collect runs before the copy is made, so a source node that is itself parked must be referenced
// by the caller. A shallow copy takes the name, value and attributes but no children.
pugi::xml_node XMLDocument::CloneDetached(pugi::xml_node node, bool deep)
{
    if (!node || node.type() == pugi::node_document)
        throw XMLError("The document node can't be cloned");
    Collect();
    if (deep)
        return m_Holder.append_copy(node);
    pugi::xml_node copy = m_Holder.append_child(node.type());
    copy.set_name(node.name());
    copy.set_value(node.value());
    for (pugi::xml_attribute a : node.attributes())
        copy.append_copy(a);
    return copy;
}

pugi::xml_node XMLDocument::CloneDetachedAttribute(pugi::xml_attribute attr)
{
    Collect();
    pugi::xml_node holder = m_Holder.append_child(pugi::node_element);
    holder.append_copy(attr);
    return holder;
}

void XMLDocument::Detach(pugi::xml_node node)
{
    if (!node || IsDetached(node))
        return;
    // The move keeps the node itself, so handles and counts that point at it stay valid. Collect
    // then frees it if nothing in its subtree is counted.
    m_Holder.append_move(node);
    Collect();
}

void XMLDocument::AddRef(pugi::xml_node node)
{
    if (node)
        ++m_Refs[node.internal_object()];
}

void XMLDocument::Release(pugi::xml_node node)
{
    if (!node)
        return;
    auto it = m_Refs.find(node.internal_object());
    // An entry must go when it reaches 0, because IsReferenced tests only whether the node is in
    // the map. A node that was never counted is ignored.
    if (it != m_Refs.end() && --it->second == 0)
        m_Refs.erase(it);
}

// One counted node anywhere below top keeps the whole subtree, so a script can still climb from it
// to its parents.
bool XMLDocument::IsReferenced(pugi::xml_node top) const
{
    // Walked without recursion: a document may nest deeper than the stack.
    pugi::xml_node n = top;
    while (n)
    {
        if (m_Refs.count(n.internal_object()))
            return true;
        if (n.first_child())
        {
            n = n.first_child();
            continue;
        }
        // Climbs to the nearest node with a sibling still to visit, but never above top. For top
        // with children a and c, and b inside a, the order is top, a, b, c; from c it climbs to
        // top and ends.
        while (n != top && !n.next_sibling())
            n = n.parent();
        // Without this stop the walk would go on into top's own siblings, which are other parked
        // subtrees.
        if (n == top)
            break;
        n = n.next_sibling();
    }
    return false;
}

void XMLDocument::Collect()
{
    for (pugi::xml_node c = m_Holder.first_child(); c;)
    {
        // Fetched first, because removing c frees it together with its link to the next node.
        pugi::xml_node next = c.next_sibling();
        if (!IsReferenced(c))
            m_Holder.remove_child(c);
        c = next;
    }
}

int XMLDocument::DetachedCount() const
{
    int n = 0;
    for (pugi::xml_node c = m_Holder.first_child(); c; c = c.next_sibling())
        ++n;
    return n;
}
