#include "platform/html.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/xpath.h>

#include <climits>
#include <cstring>
#include <mutex>

namespace pawlour {

namespace {

xmlNodePtr AsNode(void* p) { return static_cast<xmlNodePtr>(p); }

std::string Take(xmlChar* text) {
    if (!text) return {};
    std::string s(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return s;
}

// Nothing from outside may make the parser open a file or an address.
xmlParserInputPtr RefuseEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void QuietGenericError(void*, const char*, ...) {}

void SetUpParserOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseEntity);
        xmlSetGenericErrorFunc(nullptr, QuietGenericError);
    });
}

constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;

// The parser reads lengths as int; what is longer is read up to INT_MAX.
std::string_view Readable(std::string_view bytes) {
    return bytes.size() > static_cast<size_t>(INT_MAX) ? bytes.substr(0, INT_MAX) : bytes;
}

}  // namespace

size_t HtmlNode::AttributeCount() const {
    size_t n = 0;
    if (AsNode(node_)->type != XML_ELEMENT_NODE) return 0;
    for (xmlAttrPtr a = AsNode(node_)->properties; a; a = a->next) ++n;
    return n;
}

std::optional<std::string> HtmlNode::AttributeAt(size_t index) const {
    if (AsNode(node_)->type != XML_ELEMENT_NODE) return std::nullopt;
    xmlAttrPtr a = AsNode(node_)->properties;
    for (size_t i = 0; a && i < index; ++i) a = a->next;
    if (!a) return std::nullopt;
    return Take(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
}

std::optional<std::string> HtmlNode::Attribute(std::string_view name) const {
    if (AsNode(node_)->type != XML_ELEMENT_NODE) return std::nullopt;
    for (xmlAttrPtr a = AsNode(node_)->properties; a; a = a->next)
        if (name == reinterpret_cast<const char*>(a->name))
            return Take(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
    return std::nullopt;
}

std::optional<HtmlNode> HtmlNode::FirstChild() const {
    xmlNodePtr child = AsNode(node_)->children;
    if (!child || AsNode(node_)->type == XML_ATTRIBUTE_NODE) return std::nullopt;
    return HtmlNode(child);
}

std::string HtmlNode::TextContent() const { return Take(xmlNodeGetContent(AsNode(node_))); }

HtmlDocument HtmlDocument::Parse(std::string_view bytes) {
    SetUpParserOnce();
    bytes = Readable(bytes);
    htmlDocPtr doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, "UTF-8", kParseOptions);
    return HtmlDocument(doc);
}

HtmlDocument::HtmlDocument(HtmlDocument&& other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }

HtmlDocument& HtmlDocument::operator=(HtmlDocument&& other) noexcept {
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
    if (result && result->type == XPATH_NODESET && result->nodesetval) {
        const xmlNodeSetPtr set = result->nodesetval;
        nodes.reserve(static_cast<size_t>(set->nodeNr));
        for (int i = 0; i < set->nodeNr; ++i) nodes.push_back(HtmlNode(set->nodeTab[i]));
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return nodes;
}

// ---- Reading without a tree ----------------------------------------------------------------
//
// The parser is set up exactly as htmlReadMemory sets it up for Parse, with the tree
// builder's callbacks (libxml2's SAX2 ones) replaced by the Shadow below, which keeps of the
// tree only what the builder's rules need: for each open element, what its last child is.
// Two things of the builder's stay real because the parser itself touches them: the node
// stack (nodePush/nodePop, holding no nodes) — the parser pops it by itself after a start tag
// that never ends, and nodePush halts the parser past the depth limit — so the open elements
// follow ctxt->nodeNr; and xmlSplitQName, called on a prefixed name as the builder calls it.

namespace {

class Shadow {
public:
    Shadow(xmlParserCtxtPtr ctxt, HtmlListener& listener) : ctxt_(ctxt), listener_(listener) {}

    void StartDocument() { documentStarted_ = true; }

    void StartElement(const xmlChar* name, const xmlChar** atts) {
        if (!Follow()) {
            StopAtATag(name);
            return;
        }
        if (!documentStarted_) return;  // the builder has no document to put it in
        const std::string_view local = LocalName(name);
        if (nodePush(ctxt_, nullptr) < 0) return;  // too deep: the parser halts, the element is not kept
        const bool inFirst = open_.empty() && top_ == Top::Element;
        if (!open_.empty()) open_.back().last = Child::Node;
        if (top_ == Top::Empty) top_ = Top::Element;
        open_.push_back({});
        attributes_.clear();
        for (int i = 0; atts && atts[i]; i += 2) attributes_.push_back(AttributeOf(atts[i], atts[i + 1]));
        listener_.OnElement(local, attributes_, inFirst);
        Heard();
        StopAtATag(name);
    }

    void EndElement() {
        if (!Follow()) return;
        nodePop(ctxt_);
        Follow();
    }

    void Text(const xmlChar* text, int length, bool cdata) {
        if (!Follow() || open_.empty()) return;  // outside every element text is not kept
        Open& parent = open_.back();
        const Child kind = cdata ? Child::Cdata : Child::Text;
        const auto n = static_cast<size_t>(length);
        const bool joined = parent.last == kind;
        if (joined) {
            if (parent.textLength + n > XML_MAX_TEXT_LENGTH) {
                RefuseHugeText();
                return;
            }
            parent.textLength += n;
        } else {
            parent.last = kind;
            parent.textLength = n;
        }
        listener_.OnText({reinterpret_cast<const char*>(text), n}, joined);
        Heard();
    }

    // The tree's DOCTYPE goes first in the document, before whatever is there.
    void Doctype() {
        if (documentStarted_) top_ = Top::Other;
    }

    void Other(const xmlChar* content) {
        if (!Follow()) return;
        if (!open_.empty()) open_.back().last = Child::Node;
        if (open_.empty() && top_ == Top::Empty) top_ = Top::Other;
        listener_.OnOther(content ? reinterpret_cast<const char*>(content) : "");
        Heard();
    }

private:
    enum class Child { None, Text, Cdata, Node };  ///< what an open element's last child is
    enum class Top { Empty, Element, Other };      ///< what the document's first node is
    struct Open {
        Child last = Child::None;
        size_t textLength = 0;  ///< of the last child, when it is text
    };

    // Brings the open elements to the parser's node stack (it pops by itself after a start
    // tag without its '>'); false once the listener is satisfied and nothing more is heard.
    bool Follow() {
        if (satisfied_) return false;
        const auto depth = static_cast<size_t>(ctxt_->nodeNr < 0 ? 0 : ctxt_->nodeNr);
        while (open_.size() > depth) {
            open_.pop_back();
            listener_.OnElementEnd();
            Heard();
            if (satisfied_) return false;
        }
        return true;
    }

    void Heard() { satisfied_ = satisfied_ || listener_.Satisfied(); }

    // What the builder does with a text node grown past its cap ("huge text node"): it
    // drops the text and reports running out of memory, which ends the parser's reading.
    void RefuseHugeText() {
        ctxt_->errNo = XML_ERR_NO_MEMORY;
        ctxt_->instate = XML_PARSER_EOF;
        ctxt_->disableSAX = 1;
    }

    // Stopping the parser empties its input under it; only at the end of a start tag it has
    // written does it read nothing of the old input afterwards. The elements it implies
    // itself (html, head and body before a tag, p before text) come from inside other steps.
    void StopAtATag(const xmlChar* name) {
        if (!satisfied_ || stopped_) return;
        for (const char* implied : {"html", "head", "body", "p"})
            if (std::strcmp(reinterpret_cast<const char*>(name), implied) == 0) return;
        xmlStopParser(ctxt_);
        stopped_ = true;
    }

    // The element's name in the tree, as the builder splits it; valid until the next call.
    std::string_view LocalName(const xmlChar* name) {
        const char* qualified = reinterpret_cast<const char*>(name);
        if (!std::strchr(qualified, ':')) return qualified;
        xmlChar* prefix = nullptr;
        xmlChar* local = xmlSplitQName(ctxt_, name, &prefix);
        localName_ = local ? reinterpret_cast<const char*>(local) : qualified;
        xmlFree(local);
        xmlFree(prefix);
        return localName_;
    }

    static HtmlAttribute AttributeOf(const xmlChar* name, const xmlChar* value) {
        const char* n = reinterpret_cast<const char*>(name);
        if (value) return {n, reinterpret_cast<const char*>(value)};
        return {n, htmlIsBooleanAttr(name) ? std::string_view(n) : std::string_view()};
    }

    xmlParserCtxtPtr ctxt_;
    HtmlListener& listener_;
    std::vector<Open> open_;
    std::vector<HtmlAttribute> attributes_;
    std::string localName_;
    Top top_ = Top::Empty;
    bool documentStarted_ = false;
    bool satisfied_ = false;
    bool stopped_ = false;
};

Shadow& ShadowOf(void* ctx) { return *static_cast<Shadow*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

void OnStartDocument(void* ctx) { ShadowOf(ctx).StartDocument(); }
void OnDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { ShadowOf(ctx).Doctype(); }
void OnStartElement(void* ctx, const xmlChar* name, const xmlChar** atts) { ShadowOf(ctx).StartElement(name, atts); }
void OnEndElement(void* ctx, const xmlChar*) { ShadowOf(ctx).EndElement(); }
void OnCharacters(void* ctx, const xmlChar* text, int length) { ShadowOf(ctx).Text(text, length, false); }
void OnCdata(void* ctx, const xmlChar* text, int length) { ShadowOf(ctx).Text(text, length, true); }
void OnComment(void* ctx, const xmlChar* content) { ShadowOf(ctx).Other(content); }
void OnInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    if (target) ShadowOf(ctx).Other(data);  // the builder keeps no instruction without a target
}

}  // namespace

void ReadHtml(std::string_view bytes, HtmlListener& listener) {
    SetUpParserOnce();
    bytes = Readable(bytes);
    // As htmlReadMemory: a memory context, the HTML handlers, the options, UTF-8.
    htmlParserCtxtPtr ctxt = htmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
    if (!ctxt) return;
    htmlDefaultSAXHandlerInit();
    std::memcpy(ctxt->sax, &htmlDefaultSAXHandler, sizeof(xmlSAXHandlerV1));
    xmlSAXHandler& sax = *ctxt->sax;
    sax.startDocument = OnStartDocument;
    sax.endDocument = nullptr;
    sax.internalSubset = OnDoctype;
    sax.startElement = OnStartElement;
    sax.endElement = OnEndElement;
    sax.characters = OnCharacters;
    sax.cdataBlock = OnCdata;
    sax.comment = OnComment;
    sax.processingInstruction = OnInstruction;
    Shadow shadow(ctxt, listener);
    ctxt->_private = &shadow;
    htmlCtxtUseOptions(ctxt, kParseOptions);
    ctxt->html = 1;
    if (xmlCharEncodingHandlerPtr utf8 = xmlFindCharEncodingHandler("UTF-8")) {
        xmlSwitchToEncoding(ctxt, utf8);
        if (ctxt->input->encoding) xmlFree(const_cast<xmlChar*>(ctxt->input->encoding));
        ctxt->input->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    }
    htmlParseDocument(ctxt);
    htmlFreeParserCtxt(ctxt);
}

}  // namespace pawlour
