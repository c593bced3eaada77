// HTML documents: a web page parsed once, then read through XPath node lists.
//
// What it must do. Turn the bytes of a page from outside into a document that answers its
// whole text content (every text of the document in document order, without markup), the
// nodes an XPath expression selects, a node's attributes by position (source order) and by
// name, its first child and its text content. Any bytes are a document: broken markup is
// repaired the way browsers do, and a page that is not HTML at all is a document with
// little or no text.
//
// Safety. The bytes come from outside, so the parser never reaches the network and never
// loads an external entity or DTD; an expression that is not XPath selects nothing.
//
// How. libxml2's HTML parser (recovering, quiet, no network) builds the tree; its XPath
// engine selects. Nodes are views into the document and live as long as it does.
//
// Beside the game. A page can take longer than a frame to parse, so ParseAside parses it on a
// worker thread and runs the caller's reading of the document there too; the game's thread
// sees only the answer. Until it is ready the game counts as waiting for the outside
// (HtmlParsesUnderWay), so a headless run keeps to real time meanwhile, as it does for a
// download.
#pragma once

#include <cstddef>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pawlour {

/// Sets libxml2 up once for the whole program (its globals, no entity ever loaded, no
/// message printed), from whichever thread asks first; the others wait. Every reading with
/// libxml2 asks first: two threads setting it up at once would race.
void SetUpXmlParser();

/// One node of an HtmlDocument; valid while the document lives.
class HtmlNode {
public:
    /// How many attributes the node has (0 for a text node).
    [[nodiscard]] size_t AttributeCount() const;
    /// The value of the attribute at `index` in source order, or nothing past the last.
    [[nodiscard]] std::optional<std::string> AttributeAt(size_t index) const;
    /// The value of the attribute named `name`, or nothing.
    [[nodiscard]] std::optional<std::string> Attribute(std::string_view name) const;
    /// The node's first child (an element, a text, a comment), or nothing.
    [[nodiscard]] std::optional<HtmlNode> FirstChild() const;
    /// Every text inside the node, in document order.
    [[nodiscard]] std::string TextContent() const;

private:
    friend class HtmlDocument;
    explicit HtmlNode(void* node) : node_(node) {}
    void* node_;  ///< an xmlNode
};

class HtmlDocument {
public:
    /// The document of `bytes`, whatever they hold.
    [[nodiscard]] static HtmlDocument Parse(std::string_view bytes);
    HtmlDocument(HtmlDocument&&) noexcept;
    HtmlDocument& operator=(HtmlDocument&&) noexcept;
    ~HtmlDocument();

    /// Every text of the document in document order, without markup.
    [[nodiscard]] std::string TextContent() const;
    /// The nodes `xpath` selects, in document order; none for a bad expression.
    [[nodiscard]] std::vector<HtmlNode> Select(const std::string& xpath) const;

private:
    explicit HtmlDocument(void* doc) : doc_(doc) {}
    void* doc_ = nullptr;  ///< an htmlDoc, or nullptr when the parser built nothing
};

/// How many ParseAside calls have not ended yet.
[[nodiscard]] int HtmlParsesUnderWay();

namespace html_aside {
void Count(int change);
}  // namespace html_aside

/// Parses `bytes` on a worker thread and gives what `read` answers of the document, read
/// there too; `read` must not touch the game.
template <class Read>
[[nodiscard]] auto ParseAside(std::string bytes, Read read)
    -> std::future<decltype(read(std::declval<const HtmlDocument&>()))> {
    html_aside::Count(1);
    return std::async(std::launch::async, [bytes = std::move(bytes), read = std::move(read)] {
        struct Ended {
            ~Ended() { html_aside::Count(-1); }
        } ended;
        return read(HtmlDocument::Parse(bytes));
    });
}

}  // namespace pawlour
