/*
 * Wraps a libxml2 HTML tree behind two handle types that hide its pointers as void*. Parse builds
 * the tree, and the HtmlDocument it returns is its sole owner: moves hand the pointer on and the
 * destructor frees it. Select and FirstChild give out HtmlNode views that own nothing, so they
 * must not be used after the document is freed or assigned over. A separate atomic counter tracks
 * the parses running on worker threads.
 */
#include "platform/html.h"

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <atomic>
#include <climits>
#include <mutex>

namespace pawlour {

namespace {

xmlNodePtr AsNode(void* p) { return static_cast<xmlNodePtr>(p); }

// Copies a string libxml2 allocated, then frees it with xmlFree, so each result must pass through
// here just once. Null becomes an empty string.
std::string Take(xmlChar* text) {
    if (!text) return {};
    std::string s(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return s;
}

// Nothing from outside may make the parser open a file or an address.
xmlParserInputPtr RefuseEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void QuietGenericError(void*, const char*, ...) {}

constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;

// The parser reads lengths as int; what is longer is read up to INT_MAX.
std::string_view Readable(std::string_view bytes) {
    return bytes.size() > static_cast<size_t>(INT_MAX) ? bytes.substr(0, INT_MAX) : bytes;
}

}  // namespace

void SetUpXmlParser() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseEntity);
        xmlSetGenericErrorFunc(nullptr, QuietGenericError);
    });
}

size_t HtmlNode::AttributeCount() const {
    size_t n = 0;
    // Only element nodes have the properties field in their layout; an XPath can also select
    // attributes, which are a different struct.
    if (AsNode(node_)->type != XML_ELEMENT_NODE) return 0;
    for (xmlAttrPtr a = AsNode(node_)->properties; a; a = a->next) ++n;
    return n;
}

std::optional<std::string> HtmlNode::AttributeAt(size_t index) const {
    if (AsNode(node_)->type != XML_ELEMENT_NODE) return std::nullopt;
    xmlAttrPtr a = AsNode(node_)->properties;
    // With two attributes and index 2, two steps leave `a` null and the answer is nothing.
    for (size_t i = 0; a && i < index; ++i) a = a->next;
    if (!a) return std::nullopt;
    return Take(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
}

std::optional<std::string> HtmlNode::Attribute(std::string_view name) const {
    if (AsNode(node_)->type != XML_ELEMENT_NODE) return std::nullopt;
    // The comparison is case-sensitive. An attribute without a value gives an empty string, not
    // nothing.
    for (xmlAttrPtr a = AsNode(node_)->properties; a; a = a->next)
        if (name == reinterpret_cast<const char*>(a->name))
            return Take(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
    return std::nullopt;
}

std::optional<HtmlNode> HtmlNode::FirstChild() const {
    xmlNodePtr child = AsNode(node_)->children;
    // An attribute's value is stored as child nodes, which are not shown as children here.
    if (!child || AsNode(node_)->type == XML_ATTRIBUTE_NODE) return std::nullopt;
    return HtmlNode(child);
}

std::string HtmlNode::TextContent() const { return Take(xmlNodeGetContent(AsNode(node_))); }

HtmlDocument HtmlDocument::Parse(std::string_view bytes) {
    SetUpXmlParser();
    // Cut first, so the cast to int below cannot overflow.
    bytes = Readable(bytes);
    htmlDocPtr doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, "UTF-8", kParseOptions);
    return HtmlDocument(doc);
}

HtmlDocument::HtmlDocument(HtmlDocument&& other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }

HtmlDocument& HtmlDocument::operator=(HtmlDocument&& other) noexcept {
    // Self-assignment would otherwise free the tree and keep nothing.
    if (this != &other) {
        if (doc_) xmlFreeDoc(static_cast<xmlDocPtr>(doc_));
        doc_ = other.doc_;
        other.doc_ = nullptr;
    }
    return *this;
}

HtmlDocument::~HtmlDocument() {
    if (doc_) xmlFreeDoc(static_cast<xmlDocPtr>(doc_));
}

std::string HtmlDocument::TextContent() const {
    if (!doc_) return {};
    return Take(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(doc_)));
}

std::vector<HtmlNode> HtmlDocument::Select(const std::string& xpath) const {
    std::vector<HtmlNode> nodes;
    if (!doc_) return nodes;
    xmlXPathContextPtr context = xmlXPathNewContext(static_cast<xmlDocPtr>(doc_));
    if (!context) return nodes;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context);
    // An expression giving a number, string or boolean also selects nothing.
    if (result && result->type == XPATH_NODESET && result->nodesetval) {
        const xmlNodeSetPtr set = result->nodesetval;
        nodes.reserve(static_cast<size_t>(set->nodeNr));
        for (int i = 0; i < set->nodeNr; ++i) nodes.push_back(HtmlNode(set->nodeTab[i]));
    }
    // Frees the result list; the tree's nodes stay with the document.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return nodes;
}

namespace html_aside {
namespace {
// Atomic because ParseAside raises it on the calling thread and lowers it on the worker.
std::atomic<int> parsesUnderWay{0};
}  // namespace

void Count(int change) { parsesUnderWay += change; }
}  // namespace html_aside

int HtmlParsesUnderWay() { return html_aside::parsesUnderWay.load(); }

}  // namespace pawlour
