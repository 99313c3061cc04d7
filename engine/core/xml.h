// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading XML documents: elements and their text only.
#pragma once

#include <memory>

#include "engine/core/types.h"

namespace pugi {
struct xml_node_struct;
}

namespace Varno {

// A handle to one element of a loaded document; an invalid handle answers
// every question with nothing (empty name and text, 0, invalid children).
// A handle is only good while its document lives.
class XML_Element_c {
public:
    XML_Element_c() = default;
    explicit XML_Element_c(pugi::xml_node_struct* node_) : node(node_) {}

    bool valid() const { return node != nullptr; }
    explicit operator bool() const { return valid(); }
    String name() const;
    // Element children only; text and comments are skipped.
    XML_Element_c first_child() const;
    XML_Element_c next_sibling() const;
    XML_Element_c child(const String& name) const;
    // The element's text ("" when missing).
    String to_string() const;
    // The leading decimal number of the text, as atoi reads it (optional
    // white space and sign, then digits); 0 when there is none. Out-of-range
    // values are clamped rather than overflowing.
    int to_int() const;

private:
    pugi::xml_node_struct* node = nullptr;
};

class XML_Document {
public:
    XML_Document();
    // Opens and parses a file.
    explicit XML_Document(const String& file_name);
    ~XML_Document();
    XML_Document(XML_Document&&) noexcept;
    XML_Document& operator=(XML_Document&&) noexcept;

    static XML_Document from_text(const String& text);

    bool load_file(const String& file_name);
    bool load_text(const String& text);

    // Whether the last load parsed; on failure, the parser's message and the
    // 1-based line of the fault (0 when the file could not be read at all).
    bool parsed() const { return ok; }
    const String& error_message() const { return message; }
    int error_line() const { return line; }

    // The root element (invalid when nothing parsed).
    XML_Element_c first_child() const;
    XML_Element_c root() const { return first_child(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool ok = false;
    String message = "no document loaded";
    int line = 0;
};

// A node of an editable document (XML_Tree): elements, texts, comments and
// the rest, as the file had them. A null node answers with nothing, and
// appending to it does nothing. Only good while its tree lives.
class XML_Node {
public:
    XML_Node() = default;
    explicit XML_Node(pugi::xml_node_struct* node_) : node(node_) {}

    bool valid() const { return node != nullptr; }
    explicit operator bool() const { return valid(); }
    bool operator==(const XML_Node& other) const { return node == other.node; }
    bool operator!=(const XML_Node& other) const { return node != other.node; }
    bool is_element() const;
    // Whether this is an element named `wanted`.
    bool is_element(const char* wanted) const;
    const char* name() const;
    // The first element child named `wanted`.
    XML_Node child(const char* wanted) const;
    // The text of the first element child named `wanted` ("" when none).
    const char* child_text(const char* wanted) const;
    // Every kind of child, in order.
    XML_Node first_child() const;
    XML_Node next_sibling() const;

    XML_Node append_element(const char* element_name);
    void append_text(const char* text);
    // A deep copy of `other` (from any tree) as the last child.
    void append_copy(const XML_Node& other);
    void copy_attributes_from(const XML_Node& other);

private:
    pugi::xml_node_struct* node = nullptr;
};

// A whole document kept for writing back: comments, processing
// instructions, the declaration and the doctype included. Texts read as
// XML_Document reads them; the writer adds no layout of its own.
class XML_Tree {
public:
    XML_Tree();
    ~XML_Tree();
    XML_Tree(const XML_Tree&) = delete;
    XML_Tree& operator=(const XML_Tree&) = delete;

    // False when the text is no document; `problem` then says what is wrong and on which line.
    bool parse(const String& text, String& problem);
    XML_Node document() const;
    XML_Node root() const;
    // The tree as text, exactly as built; returns from a text are written
    // as "&#13;", which reads back as a return.
    String write() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// `text` with only what XML 1.0 lets a document hold: well-formed UTF-8
// without control characters (tab, newline and return aside), surrogates,
// U+FFFE or U+FFFF. A reader may hand these over (from "&#x1;" say), but a
// file written with them is refused by other XML tools. `dropped` tells
// whether anything went.
String xml_lawful_text(const String& text, bool* dropped = nullptr);

}  // namespace Varno
