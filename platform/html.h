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
// Reading without a tree. A caller that wants a few answers from a big page (the first of
// some element, a heading's text) can have the page read to an HtmlListener instead: the same
// parser, the same repairs, the same nodes in the same places, told one by one in document
// order, and no tree built. The listener says when it has what it wants, and the reading
// ends there. Building the tree costs about as much again as the parser's own reading, and
// a page's answers often stand in its first half.
//
// What the tree holds is what libxml2's tree builder makes of the parser's events, and the
// reading keeps that builder's rules: an element is the last child of the innermost open
// element; with none open (after the page's first element has ended) it goes into that
// first element, or to the top level when the page began with something else (a comment, a
// DOCTYPE); text goes into the innermost open element, joining the text node that is its
// last child, and text outside every element is dropped; a text node that would pass
// 10,000,000 bytes, and an element deeper than the builder allows (libxml2's
// xmlParserMaxDepth), end the document there; a prefixed element name ("x:img") is its
// local name ("img"); an attribute written without a value holds its own name when HTML
// calls it boolean ("checked", "selected"...) and "" otherwise. So nodes come in the order
// of the tree, and nothing is ever placed before a node already told: an answer that
// stands at some point of the reading stands for the whole page.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pawlour {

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

/// An attribute as the document's tree holds it; valid during the listener's call only.
struct HtmlAttribute {
    std::string_view name;   ///< in lower case, as the parser reads it
    std::string_view value;  ///< entities decoded; see the opening block for a bare name
};

/// Hears a page read by ReadHtml, node by node, as HtmlDocument::Parse would place the nodes
/// in its tree. Every view passed is valid during the call only.
class HtmlListener {
public:
    virtual ~HtmlListener() = default;
    /// An element starts and is now the innermost open element. It is the last child of the
    /// innermost open element before it; with none open, of the first element told when
    /// `inFirst` (the page began with that element), or else a top-level node. `name` is
    /// what `//name` in XPath selects it by. Attributes come in source order.
    virtual void OnElement(std::string_view name, std::span<const HtmlAttribute> attributes, bool inFirst) = 0;
    /// The innermost open element ends: nothing more is ever added inside it.
    virtual void OnElementEnd() = 0;
    /// Text added to the innermost open element (script and style content included): a new
    /// text node, or, when `joined`, more of the text node that is already its last child.
    virtual void OnText(std::string_view text, bool joined) = 0;
    /// A comment or a processing instruction, the last child of the innermost open element
    /// (or a top-level node); `content` is its text content.
    virtual void OnOther(std::string_view content) = 0;
    /// True once nothing later in the page can matter to the listener: the reading may end.
    [[nodiscard]] virtual bool Satisfied() const = 0;
};

/// Reads `bytes` as HtmlDocument::Parse does, telling `listener` each node of the tree in
/// document order without building it, until the page ends or shortly after the listener is
/// satisfied (at the next start tag: the parser is stopped only where it can stop cleanly).
void ReadHtml(std::string_view bytes, HtmlListener& listener);

}  // namespace pawlour
