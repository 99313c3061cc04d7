// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/core/xml.h"

using namespace Varno;

TEST(XML, WalksElementsSkippingTextAndComments) {
    const XML_Document doc = XML_Document::from_text(
        "<room>\n  text<!-- note -->\n  <name>a</name>\n  <cells><width>3</width></cells>\n</room>\n");
    ASSERT_TRUE(doc.parsed());
    const XML_Element_c root = doc.first_child();
    EXPECT_EQ(root.name(), "room");
    // The line break, the loose text and the comment before <name> are all passed over, so the
    // first child is already an element.
    XML_Element_c e = root.first_child();
    EXPECT_EQ(e.name(), "name");
    EXPECT_EQ(e.to_string(), "a");
    e = e.next_sibling();
    EXPECT_EQ(e.name(), "cells");
    EXPECT_EQ(e.child("width").to_int(), 3);
    // The line break after </cells> does not count as a sibling.
    EXPECT_FALSE(e.next_sibling().valid());
}

TEST(XML, MissingElementsReadAsEmptyAndZero) {
    const XML_Document doc = XML_Document::from_text("<r><x/></r>");
    const XML_Element_c missing = doc.first_child().child("nothing");
    EXPECT_FALSE(missing.valid());
    EXPECT_EQ(missing.name(), "");
    EXPECT_EQ(missing.to_string(), "");
    EXPECT_EQ(missing.to_int(), 0);
    // Each step taken from a missing element gives another missing one, so a chain of lookups
    // needs only one check at its end.
    EXPECT_FALSE(missing.first_child().child("deeper").next_sibling().valid());
    // <x/> exists but is empty, so a zero alone does not tell an empty element from a missing one.
    EXPECT_EQ(doc.first_child().child("x").to_int(), 0);
}

TEST(XML, IntegersReadLikeAtoiWithoutOverflow) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"3.9", 3},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        const XML_Document doc = XML_Document::from_text(std::string("<v>") + c.text + "</v>");
        EXPECT_EQ(doc.first_child().to_int(), c.expected) << c.text;
    }
}

TEST(XML, BrokenDocumentReportsMessageAndLine) {
    const XML_Document doc = XML_Document::from_text("<room>\n  <name>a</name>\n  <cells>\n</room>\n");
    EXPECT_FALSE(doc.parsed());
    // The well-formed <name> before the error is not kept either: a failed parse gives no
    // elements.
    EXPECT_FALSE(doc.first_child().valid());
    EXPECT_FALSE(doc.error_message().empty());
    EXPECT_EQ(doc.error_line(), 4);
}

TEST(XML, UnreadableFileIsNotParsed) {
    XML_Document doc("/nonexistent/room.xml");
    EXPECT_FALSE(doc.parsed());
    // No text was read, so there is no line to report and 0 stands for none.
    EXPECT_EQ(doc.error_line(), 0);
    EXPECT_NE(doc.error_message().find("/nonexistent/room.xml"), std::string::npos);
}
