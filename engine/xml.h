// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading XML documents: elements and their text only.
#pragma once

#include <memory>

#include "engine/types.h"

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

// `text` with only what XML 1.0 lets a document hold: well-formed UTF-8
// without control characters (tab, newline and return aside), surrogates,
// U+FFFE or U+FFFF. A reader may hand these over (from "&#x1;" say), but a
// file written with them is refused by other XML tools. `dropped` tells
// whether anything went.
String xml_lawful_text(const String& text, bool* dropped = nullptr);

}  // namespace Varno
