/*
 * Wraps pugixml in a document that owns the tree and light node handles that show only its
 * elements. A handle holds a raw pointer into the tree, so it is valid only while its document
 * lives and is not loaded again or reset. Loading fills the tree and keeps the declaration aside
 * as text; ToString joins the two again for SaveFile. On a null handle reads give empty results
 * and writes do nothing, so lookups can be chained without checks.
 */
#include "engine/Xml.h"

#include <pugixml.hpp>
#include <sstream>

#include "engine/DataFolder.h"

namespace engine {
namespace {

pugi::xml_node Node(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

// Gathers text and CDATA in document order, nested elements included: <a>x<b>y</b>z</a> gives
// "xyz". Comments add nothing.
void AppendText(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            AppendText(child, out);
    }
}

// The declaration at the very start of `text` (after a UTF-8 byte-order mark), or "".
std::string LeadingDeclaration(const std::string& text) {
    // The start is 3 only when three bytes matched, so it never lies past the end, where compare
    // would throw.
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (text.compare(at, 5, "<?xml") != 0 || at + 5 >= text.size()) return {};
    const char next = text[at + 5];
    if (next != ' ' && next != '\t' && next != '\r' && next != '\n') return {}; // e.g. <?xml-stylesheet
    const std::size_t end = text.find("?>", at + 5);
    // Cut from 0 rather than from the declaration, so a byte-order mark is kept with it.
    return end == std::string::npos ? std::string() : text.substr(0, end + 2);
}

std::string Place(const std::string& text, std::ptrdiff_t offset) {
    int line = 1, column = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

std::string XmlNode::Name() const { return Node(node_).name(); }

std::size_t XmlNode::ChildCount() const {
    std::size_t count = 0;
    for (pugi::xml_node child = Node(node_).first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) ++count;
    return count;
}

// The index counts elements only: in <a>text<b/><c/></a> index 1 is c. An index past the last
// gives a null node. Each call walks from the first child, so Children is cheaper for visiting
// them all.
XmlNode XmlNode::Child(std::size_t index) const {
    for (pugi::xml_node child = Node(node_).first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (index-- == 0) return XmlNode(child.internal_object());
    }
    return {};
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> children;
    for (pugi::xml_node child = Node(node_).first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) children.emplace_back(child.internal_object());
    return children;
}

// Copies the whole subtree, also from another document, and returns the copy; later changes to the
// source do not reach it.
XmlNode XmlNode::AppendCopy(const XmlNode& other) {
    if (!node_ || !other.node_) return {};
    return XmlNode(Node(node_).append_copy(Node(other.node_)).internal_object());
}

XmlNode XmlNode::AppendChild(const std::string& name) {
    if (!node_) return {};
    return XmlNode(Node(node_).append_child(name.c_str()).internal_object());
}

std::string XmlNode::InnerText() const {
    std::string text;
    if (node_) AppendText(Node(node_), text);
    return text;
}

// Removes all children, nested elements too, so handles to them become invalid. The text is stored
// raw and escaped on saving.
void XmlNode::SetInnerText(const std::string& text) {
    if (!node_) return;
    pugi::xml_node node = Node(node_);
    while (node.first_child()) node.remove_child(node.first_child());
    node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// A missing attribute reads as "", the same as one that is present but empty.
std::string XmlNode::Attribute(const std::string& name) const { return Node(node_).attribute(name.c_str()).value(); }

void XmlNode::SetAttribute(const std::string& name, const std::string& value) {
    if (!node_) return;
    pugi::xml_node node = Node(node_);
    pugi::xml_attribute attr = node.attribute(name.c_str());
    if (!attr) attr = node.append_attribute(name.c_str());
    attr.set_value(value.c_str());
}

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
// A moved-from document has a null doc_, hence the checks below; LoadFromString and CreateRoot
// make a new one.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::LoadFromString(const std::string& text, std::string* error) {
    if (!doc_) doc_ = std::make_unique<pugi::xml_document>();
    declaration_.clear();
    pugi::xml_parse_result result = doc_->load_buffer(text.data(), text.size());
    std::string problem = result.description();
    std::ptrdiff_t offset = result.offset;
    if (result) {
        // pugixml accepts several top-level elements; a document has exactly one.
        pugi::xml_node second = doc_->document_element().next_sibling();
        while (second && second.type() != pugi::node_element) second = second.next_sibling();
        // Comments after the root were skipped above, so they do not count as a second root.
        if (!second) {
            // pugixml skips the declaration; it is kept as text so a rewrite leaves it as it was.
            declaration_ = LeadingDeclaration(text);
            return true;
        }
        problem = "more than one root element";
        // Read before the reset below, which frees the node.
        offset = second.offset_debug();
    }
    // pugixml can leave a partly built tree after an error; a failed load leaves none of it.
    doc_->reset();
    if (error) *error = Place(text, offset) + ": " + problem;
    return false;
}

bool XmlDocument::LoadFile(const std::filesystem::path& path, std::string* error) {
    // Resolved first, so either error names the full path.
    const std::filesystem::path full = DataFolder::Resolve(path);
    std::optional<std::string> text = DataFolder::ReadAllText(full);
    if (!text) {
        if (doc_) doc_->reset();
        if (error) *error = full.string() + ": cannot be read";
        return false;
    }
    std::string detail;
    if (LoadFromString(*text, &detail)) return true;
    if (error) *error = full.string() + ": " + detail;
    return false;
}

std::string XmlDocument::ToString() const {
    std::ostringstream out;
    if (!declaration_.empty()) out << declaration_ << '\n';
    // Without this flag pugixml would write its own declaration, doubling the one kept above.
    if (doc_) doc_->save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

bool XmlDocument::SaveFile(const std::filesystem::path& path) const {
    return DataFolder::WriteAllText(path, ToString());
}

XmlNode XmlDocument::Root() { return doc_ ? XmlNode(doc_->document_element().internal_object()) : XmlNode(); }

// Drops the old content, so nodes taken from it earlier become invalid.
XmlNode XmlDocument::CreateRoot(const std::string& name) {
    if (!doc_) doc_ = std::make_unique<pugi::xml_document>();
    doc_->reset();
    declaration_.clear();
    return XmlNode(doc_->append_child(name.c_str()).internal_object());
}

} // namespace engine
