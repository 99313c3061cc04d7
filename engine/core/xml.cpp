// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/xml.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>

namespace Varno {
namespace {

// Wraps the bare pointer a handle stores; nothing is owned or copied, so the node lives and dies
// with its document.
pugi::xml_node node_of(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// Returns `n` itself when it is already an element, and a null node when the siblings run out,
// which ends a caller's loop.
pugi::xml_node first_element(pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
}

}  // namespace

String XML_Element_c::name() const { return node ? String(node_of(node).name()) : String(); }

XML_Element_c XML_Element_c::first_child() const {
    if (!node) return {};
    return XML_Element_c(first_element(node_of(node).first_child()).internal_object());
}

XML_Element_c XML_Element_c::next_sibling() const {
    if (!node) return {};
    return XML_Element_c(first_element(node_of(node).next_sibling()).internal_object());
}

XML_Element_c XML_Element_c::child(const String& wanted) const {
    if (!node) return {};
    return XML_Element_c(node_of(node).child(wanted.c_str()).internal_object());
}

// pugixml's text() is the first character data directly inside the element, so "<a>1<b/>2</a>"
// gives "1".
String XML_Element_c::to_string() const { return node ? String(node_of(node).text().get()) : String(); }

int XML_Element_c::to_int() const {
    const String text = to_string();
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol leaves `end` at the start when it finds no number. Trailing characters are accepted:
    // "12px" gives 12.
    if (end == text.c_str()) return 0;
    // Where long is wider than int, a plain cast would wrap; where they are equally wide, strtol
    // has already stopped at the limit.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

struct XML_Document::Impl {
    pugi::xml_document document;
};

XML_Document::XML_Document() : impl(std::make_unique<Impl>()) {}

// A constructor has no result to return, so the caller asks parsed() whether the load worked.
XML_Document::XML_Document(const String& file_name) : XML_Document() { load_file(file_name); }

// Defaulted here and not in the header, because destroying or moving the unique_ptr needs the
// complete Impl.
XML_Document::~XML_Document() = default;
XML_Document::XML_Document(XML_Document&&) noexcept = default;
XML_Document& XML_Document::operator=(XML_Document&&) noexcept = default;

XML_Document XML_Document::from_text(const String& text) {
    XML_Document document;
    document.load_text(text);
    return document;
}

bool XML_Document::load_file(const String& file_name) {
    // Binary mode keeps the bytes as they are on disk, with no line end translation before the
    // parser sees them.
    std::ifstream in(file_name, std::ios::binary);
    if (!in) {
        impl->document.reset();
        ok = false;
        message = "cannot open " + file_name;
        line = 0;
        return false;
    }
    std::ostringstream text;
    // An empty file inserts nothing, which leaves an empty string; load_text then fails it for
    // want of a root element.
    text << in.rdbuf();
    return load_text(text.str());
}

bool XML_Document::load_text(const String& text) {
    // A moved-from document has given its Impl away; loading makes it usable again.
    if (!impl) impl = std::make_unique<Impl>();
    // The former tree is freed here, even if the new text fails to parse, so handles taken before
    // the call are dead. The parser works on its own copy of `text`.
    const pugi::xml_parse_result result = impl->document.load_buffer(text.data(), text.size());
    ok = bool(result);
    if (ok) {
        message.clear();
        line = 0;
        return true;
    }
    message = result.description();
    // The parser reports a byte offset; people read lines.
    const std::size_t offset = result.offset < 0 ? 0 : std::min<std::size_t>(std::size_t(result.offset), text.size());
    line = 1;
    // Counts the newlines before the fault: in "<a>\n<b" a fault at offset 5 has one before it, so
    // the line is 2.
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line;
    return false;
}

XML_Element_c XML_Document::first_child() const {
    // pugixml can leave a partial tree after a failed parse; testing `ok` keeps it out of reach.
    if (!impl || !ok) return {};
    return XML_Element_c(impl->document.document_element().internal_object());
}

bool XML_Node::is_element() const { return node && node_of(node).type() == pugi::node_element; }

bool XML_Node::is_element(const char* wanted) const {
    return is_element() && std::strcmp(node_of(node).name(), wanted) == 0;
}

const char* XML_Node::name() const { return node ? node_of(node).name() : ""; }

XML_Node XML_Node::child(const char* wanted) const {
    return node ? XML_Node(node_of(node).child(wanted).internal_object()) : XML_Node();
}

// Needs no test for a missing child: pugixml's null node gives an empty text object, whose get()
// is "". The pointer reaches into the tree, so copy the text if it must outlast it.
const char* XML_Node::child_text(const char* wanted) const {
    return node ? node_of(node).child(wanted).text().get() : "";
}

XML_Node XML_Node::first_child() const {
    return node ? XML_Node(node_of(node).first_child().internal_object()) : XML_Node();
}

XML_Node XML_Node::next_sibling() const {
    return node ? XML_Node(node_of(node).next_sibling().internal_object()) : XML_Node();
}

XML_Node XML_Node::append_element(const char* element_name) {
    return node ? XML_Node(node_of(node).append_child(element_name).internal_object()) : XML_Node();
}

void XML_Node::append_text(const char* text) {
    // Takes plain text, not markup: "<" and "&" are escaped when the tree is written, so escaping
    // them beforehand would double it.
    if (node) node_of(node).append_child(pugi::node_pcdata).set_value(text);
}

void XML_Node::append_copy(const XML_Node& other) {
    if (node && other.node) node_of(node).append_copy(node_of(other.node));
}

void XML_Node::copy_attributes_from(const XML_Node& other) {
    if (!node || !other.node) return;
    // Appends without looking for names already there, so the target should not yet have any of
    // these attributes.
    for (pugi::xml_attribute a = node_of(other.node).first_attribute(); a; a = a.next_attribute())
        node_of(node).append_copy(a);
}

struct XML_Tree::Impl {
    pugi::xml_document document;
};

XML_Tree::XML_Tree() : impl(std::make_unique<Impl>()) {}
XML_Tree::~XML_Tree() = default;

bool XML_Tree::parse(const String& text, String& problem) {
    // The default flags drop comments, processing instructions, the declaration and the doctype,
    // so each is asked for. White space standing alone between tags is still discarded.
    constexpr unsigned options =
        pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype;
    const pugi::xml_parse_result result = impl->document.load_buffer(text.data(), text.size(), options);
    if (result) return true;
    // The parser reports a byte offset; people read lines.
    const std::size_t offset = result.offset < 0 ? 0 : std::min<std::size_t>(std::size_t(result.offset), text.size());
    long line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line;
    problem = String(result.description()) + " at line " + std::to_string(line);
    return false;
}

// The node above the root: comments and a doctype outside the root element are its children.
XML_Node XML_Tree::document() const { return XML_Node(impl->document.internal_object()); }

XML_Node XML_Tree::root() const { return XML_Node(impl->document.document_element().internal_object()); }

namespace {

// Raw returns in a tree come only from "&#13;" in a text (the reader turns
// every raw one into a newline): they are written back as that reference.
class Return_Safe_Writer : public pugi::xml_writer {
public:
    explicit Return_Safe_Writer(String& out_) : out(out_) {}
    // pugixml hands the output over in chunks; each byte is judged alone, so it does not matter
    // where a chunk ends.
    void write(const void* data, std::size_t size) override {
        const char* bytes = static_cast<const char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            if (bytes[i] == '\r')
                out += "&#13;";
            else
                out += bytes[i];
        }
    }

private:
    String& out;
};

}  // namespace

String XML_Tree::write() const {
    String text;
    Return_Safe_Writer writer(text);
    // format_no_declaration only stops pugixml adding a declaration of its own; one held in the
    // tree is still written.
    impl->document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return text;
}

// Decodes one UTF-8 sequence at a time, then copies its original bytes or leaves them out; nothing
// is put in place of what goes.
String xml_lawful_text(const String& text, bool* dropped) {
    String out;
    out.reserve(text.size());
    bool any = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned long code = 0;
        unsigned long least = 0;  // the smallest code that needs this length
        // The lead byte's high bits give the length. A stray continuation byte (0x80 to 0xBF) or
        // one from 0xF8 up matches no branch and keeps length 0, which counts as broken.
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, least = 0x10000;
        }
        // A sequence cut off by the end of the text is refused here, before the loop could read
        // past it.
        bool whole = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Testing against `least` refuses overlong forms: C0 80 decodes to 0, below 0x80.
        const bool lawful = whole && code >= least &&
                            (code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                             (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF));
        if (lawful) out.append(text, i, length);
        any = any || !lawful;
        // A broken sequence loses only its first byte: what follows may be good.
        i += whole ? length : 1;
    }
    if (dropped) *dropped = any;
    return out;
}

}  // namespace Varno
