// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/entity_kind.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

using Varno::String;

namespace {

// Builds the value rules that kinds attach to their room-file keys and tests a text against one of
// them. The three rule makers fill a Property_Rule; check_property then picks its test by the
// rule's type, reads numbers through parse_number and writes `problem` only when it returns false.
// Decimals are read and limits are printed in the classic locale, so a regional decimal mark
// changes neither.
String number_text(double v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << v;
    return out.str();
}

// The whole text as one number, nothing before or after it.
bool parse_number(const String& text, bool whole, double& out) {
    // Both readers below skip leading blanks by themselves, so " 5" has to be refused here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, and a stale value would fail a good
    // number at the final test.
    errno = 0;
    if (whole) {
        const long long v = std::strtoll(begin, &end, 10);
        out = double(v);
    } else {
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        in >> out;
        // fail() has to be asked before peek(), which sets the fail bit on a stream already at its
        // end. "1.5x" leaves the x behind and is refused.
        return !in.fail() && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
    }
    // "12a" stops at the a, and "-" converts nothing, so neither ends on the terminator.
    return errno == 0 && end && *end == '\0';
}

}  // namespace

Property_Rule whole_rule(const char* key, long low, long high, const char* fallback) {
    return {key, Property_Rule::Type::whole, double(low), double(high), {}, fallback};
}

Property_Rule decimal_rule(const char* key, double low, double high, const char* fallback) {
    return {key, Property_Rule::Type::decimal, low, high, {}, fallback};
}

Property_Rule choice_rule(const char* key, std::vector<String> choices, const char* fallback) {
    return {key, Property_Rule::Type::choice, 0, 0, std::move(choices), fallback};
}

const std::vector<Property_Rule>& common_property_rules() {
    // A box the size of the largest room is the most a size can mean.
    static const std::vector<Property_Rule> rules = {
        choice_rule("direction", {"up", "down", "left", "right"}, "the kind's own"),
        whole_rule("width", 1, 4096, "the kind's own"),
        whole_rule("height", 1, 4096, "the kind's own"),
    };
    return rules;
}

bool check_property(const Property_Rule& rule, const String& value, String& problem) {
    switch (rule.type) {
    case Property_Rule::Type::text: return true;
    case Property_Rule::Type::choice: {
        for (const String& c : rule.choices)
            if (value == c) return true;
        String list;
        for (std::size_t i = 0; i < rule.choices.size(); ++i) list += (i ? ", " : "") + rule.choices[i];
        problem = "\"" + value + "\" is not one of " + list;
        return false;
    }
    case Property_Rule::Type::whole:
    case Property_Rule::Type::decimal: {
        const bool whole = rule.type == Property_Rule::Type::whole;
        double v = 0;
        if (!parse_number(value, whole, v)) {
            problem = "\"" + value + "\" is not " + (whole ? "a whole number" : "a number");
            return false;
        }
        // Both limits are allowed: for "width" 4096 passes, while 4097 gives "4097 is above 4096".
        if (v < rule.low || v > rule.high) {
            problem =
                value + " is " + (v < rule.low ? "below " + number_text(rule.low) : "above " + number_text(rule.high));
            return false;
        }
        return true;
    }
    }
    return true;
}
