// Checks that reading a page without a tree (ReadHtml, ReadStorePage) tells exactly what its
// whole tree holds (HtmlDocument::Parse): used by the tests and by the store_page fuzz target.
//
// The tree is rebuilt from the listener's nodes (every element's name, attributes, text
// content and first child) and held against the document through XPath: the whole text,
// the number of elements, and for each element name, element by element in document order.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/html.h"
#include "promotion/promotion_pages.h"

namespace pawlour::fuzz {

/// What a reading told of one element.
struct HeardElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;              ///< its text content
    int children = 0;
    std::string firstChildText;    ///< the text content of its first child, unless an element
    int firstChildElement = -1;    ///< the first child's index when it is an element
    int parent = -1;               ///< its parent's index; -1 at the top level
};

/// Rebuilds what the tree holds from ReadHtml's nodes.
class TreeHeard final : public HtmlListener {
public:
    std::vector<HeardElement> elements;  ///< in document order
    std::string text;                    ///< the whole text

    void OnElement(std::string_view name, std::span<const HtmlAttribute> attributes, bool inFirst) override {
        const int index = static_cast<int>(elements.size());
        const int parent = !open_.empty() ? open_.back() : inFirst ? 0 : -1;
        if (parent >= 0 && elements[static_cast<size_t>(parent)].children++ == 0)
            elements[static_cast<size_t>(parent)].firstChildElement = index;
        HeardElement& e = elements.emplace_back();
        e.name = name;
        for (const HtmlAttribute& a : attributes) e.attributes.emplace_back(a.name, a.value);
        e.parent = parent;
        open_.push_back(index);
    }
    void OnElementEnd() override { open_.pop_back(); }
    void OnText(std::string_view t, bool joined) override {
        text += t;
        if (open_.empty()) return;
        for (int i = open_.back(); i >= 0; i = elements[static_cast<size_t>(i)].parent)
            elements[static_cast<size_t>(i)].text += t;
        HeardElement& parent = elements[static_cast<size_t>(open_.back())];
        if (!joined && parent.children++ == 0) parent.firstChildText = t;
        else if (joined && parent.children == 1 && parent.firstChildElement < 0) parent.firstChildText += t;
    }
    void OnOther(std::string_view content) override {
        if (open_.empty()) return;  // a top-level node
        HeardElement& parent = elements[static_cast<size_t>(open_.back())];
        if (parent.children++ == 0) parent.firstChildText = content;
    }
    [[nodiscard]] bool Satisfied() const override { return false; }

private:
    std::vector<int> open_;
};

/// True for a name that `//name` selects by (an element named "1" has none).
inline bool IsXPathName(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; });
}

/// The first difference between ReadHtml's nodes and the tree of `bytes`, or "" when none.
inline std::string DifferenceFromTree(std::string_view bytes) {
    const HtmlDocument doc = HtmlDocument::Parse(bytes);
    TreeHeard heard;
    ReadHtml(bytes, heard);
    if (heard.text != doc.TextContent()) return "the whole text";
    if (heard.elements.size() != doc.Select("//*").size()) return "the number of elements";
    std::map<std::string, std::vector<const HeardElement*>> byName;
    for (const HeardElement& e : heard.elements)
        if (IsXPathName(e.name) && byName.size() < 64) byName[e.name].push_back(&e);
    for (const auto& [name, expected] : byName) {
        const std::vector<HtmlNode> nodes = doc.Select("//" + name);
        if (nodes.size() != expected.size()) return "the number of <" + name + ">";
        for (size_t i = 0; i < nodes.size(); ++i) {
            const HeardElement& e = *expected[i];
            const std::string where = "<" + name + "> number " + std::to_string(i) + ": ";
            if (nodes[i].AttributeCount() != e.attributes.size()) return where + "attribute count";
            for (size_t a = 0; a < e.attributes.size(); ++a) {
                if (nodes[i].AttributeAt(a) != e.attributes[a].second) return where + "attribute " + std::to_string(a);
                const std::string& attribute = e.attributes[a].first;
                auto firstNamed = std::find_if(e.attributes.begin(), e.attributes.end(),
                                               [&](const auto& other) { return other.first == attribute; });
                if (nodes[i].Attribute(attribute) != firstNamed->second) return where + "attribute by name";
            }
            if (nodes[i].TextContent() != e.text) return where + "text content";
            const std::optional<HtmlNode> first = nodes[i].FirstChild();
            if (first.has_value() != (e.children > 0)) return where + "having a first child";
            const std::string firstText =
                e.firstChildElement >= 0 ? heard.elements[static_cast<size_t>(e.firstChildElement)].text : e.firstChildText;
            if (first && first->TextContent() != firstText) return where + "first child's text";
        }
    }
    return "";
}

/// The first difference between ReadStorePage and the plain reading of the whole tree
/// (PickStoreListing, the whole text compared with `errorCode`), or "" when none.
inline std::string StorePageDifference(std::string_view bytes, const std::string& errorCode) {
    const HtmlDocument doc = HtmlDocument::Parse(bytes);
    const pawlour::StorePage read = ReadStorePage(bytes, errorCode);
    if (read.wholeTextIsErrorCode != (doc.TextContent() == errorCode)) return "the whole text against the error code";
    const std::optional<StoreListing> plain = PickStoreListing(doc);
    if (read.listing.has_value() != plain.has_value()) return "finding the listing";
    if (plain && read.listing->image != plain->image) return "the cover image";
    if (plain && read.listing->name != plain->name) return "the name";
    return "";
}

/// StorePageDifference with the store's error code, with the page's own whole text (which
/// must be found equal) and with that text and one more character (which must not).
inline std::string StorePageDifferences(std::string_view bytes) {
    const std::string text = HtmlDocument::Parse(bytes).TextContent();
    for (const std::string& errorCode : {std::string(kStoreNotFoundText), text, text + "x"})
        if (std::string d = StorePageDifference(bytes, errorCode); !d.empty()) return d;
    return "";
}

}  // namespace pawlour::fuzz
