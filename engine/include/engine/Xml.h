// A small XML reader and writer for the star files. Children are element nodes only; text
// lives in InnerText. Paths follow DataFolder's rules (relative ones are under its root).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
} // namespace pugi

namespace engine {

// A handle into a document, valid while the document lives and the node is not removed.
// A default or missing node is invalid; reading it gives empty results, writing it does nothing.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node_struct* node) : node_(node) {}

    bool valid() const { return node_ != nullptr; }
    std::string Name() const;
    std::size_t ChildCount() const;
    XmlNode Child(std::size_t index) const; // the index-th child element, or an invalid node
    // Every child element in document order, in one pass (Child(i) in a loop walks the list anew).
    std::vector<XmlNode> Children() const;
    XmlNode AppendChild(const std::string& name);
    // A deep copy of `other`, which may live in another document, as the last child.
    XmlNode AppendCopy(const XmlNode& other);
    // All text below this node joined in document order.
    std::string InnerText() const;
    // Replaces every child of this node by one text node.
    void SetInnerText(const std::string& text);
    std::string Attribute(const std::string& name) const; // "" when absent
    void SetAttribute(const std::string& name, const std::string& value);

private:
    pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // On failure the document is empty and *error (when given) says what and where
    // ("line L, column C: ..."; LoadFile puts the file name first).
    bool LoadFromString(const std::string& text, std::string* error = nullptr);
    bool LoadFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Indented with two spaces. The XML declaration is the one read, byte for byte; a document
    // read without one, or built with CreateRoot, is written without one.
    std::string ToString() const;
    const std::string& Declaration() const { return declaration_; }
    bool SaveFile(const std::filesystem::path& path) const; // atomic, via DataFolder::WriteAllText

    XmlNode Root();                              // the document element, or invalid
    XmlNode CreateRoot(const std::string& name); // drops any previous content

private:
    std::unique_ptr<pugi::xml_document> doc_;
    std::string declaration_; // with a leading byte-order mark when the text had one
};

} // namespace engine
