#include "promotion/promotion_pages.h"

#include <cctype>

#include "platform/html.h"

namespace pawlour {

const char* const kStoreNotFoundText =
    "Not Found\n  \n  We're sorry, the requested URL was not found on this server.";

std::vector<std::string> SplitAtSigns(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '@')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string BundleIdOf(const std::string& part) { return part.empty() ? part : part.substr(0, part.size() - 1); }

bool IsPlausibleBundleId(std::string_view id) {
    if (id.empty()) return true;
    if (id.size() > 255 || id.front() == '.' || id.back() == '.') return false;
    char previous = 0;
    for (char c : id) {
        const bool word = std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        if (!word && c != '.') return false;
        if (c == '.' && previous == '.') return false;
        previous = c;
    }
    return true;
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string StoreDetailsAddress(const std::string& origin, std::string_view bundleId) {
    return origin + "/store/apps/details?id=" + UrlEncode(bundleId);
}

std::optional<StoreListing> PickStoreListing(const HtmlDocument& page) {
    std::optional<std::string> image;
    for (const HtmlNode& img : page.Select("//img")) {
        if (img.AttributeAt(4) == "Cover art") {
            image = img.AttributeAt(0);
            break;
        }
    }
    std::optional<std::string> name;
    for (const HtmlNode& h1 : page.Select("//h1")) {
        if (h1.Attribute("itemprop") == "name") {
            const std::optional<HtmlNode> first = h1.FirstChild();
            name = first ? first->TextContent() : std::string();
            break;
        }
    }
    if (!image || !name) return std::nullopt;
    return StoreListing{*image, *name};
}

namespace {

// The answers of PickStoreListing and of the whole-text comparison, taken from the nodes as
// they come. The page's tree only ever grows at its end, so each answer is final as soon as
// it stands: the first cover image once seen; the heading's name once the heading has a
// second child or ends (or its first child, an element, ends); the whole text once what
// came so far is no longer the start of the error code.
class StorePageListener final : public HtmlListener {
public:
    explicit StorePageListener(std::string_view errorCode) : errorCode_(errorCode) {}

    void OnElement(std::string_view name, std::span<const HtmlAttribute> attributes, bool) override {
        if (InHeading() && depth_ == headingDepth_) AddHeadingChild(Child::Element);
        ++depth_;
        if (!image_ && name == "img" && attributes.size() > 4 && attributes[4].value == "Cover art")
            image_ = std::string(attributes[0].value);
        if (headingDepth_ == 0 && name == "h1" && ItemProp(attributes) == "name") headingDepth_ = depth_;
    }

    void OnElementEnd() override {
        // The heading, or its first child when that is an element, is complete.
        if (InHeading() && (depth_ == headingDepth_ || depth_ == headingDepth_ + 1)) nameDone_ = true;
        --depth_;
    }

    void OnText(std::string_view text, bool joined) override {
        CompareWithErrorCode(text);
        if (!InHeading()) return;
        if (depth_ > headingDepth_) {
            name_ += text;  // inside the first child, an element
        } else if (firstChild_ == Child::Text && joined) {
            name_ += text;
        } else {
            AddHeadingChild(Child::Text);
            if (!nameDone_) name_ = text;
        }
    }

    void OnOther(std::string_view content) override {
        if (!InHeading() || depth_ != headingDepth_) return;
        AddHeadingChild(Child::Other);
        if (!nameDone_) {
            name_ = content;
            nameDone_ = true;  // a comment or an instruction never changes
        }
    }

    [[nodiscard]] bool Satisfied() const override { return image_ && nameDone_ && !mayBeErrorCode_; }

    [[nodiscard]] StorePage Answers() const {
        StorePage page;
        page.wholeTextIsErrorCode = mayBeErrorCode_ && matched_ == errorCode_.size();
        if (image_ && headingDepth_ != 0) page.listing = StoreListing{*image_, name_};
        return page;
    }

private:
    enum class Child { None, Text, Element, Other };

    static std::optional<std::string_view> ItemProp(std::span<const HtmlAttribute> attributes) {
        for (const HtmlAttribute& a : attributes)
            if (a.name == "itemprop") return a.value;
        return std::nullopt;
    }

    // Found, and its name may still change.
    [[nodiscard]] bool InHeading() const { return headingDepth_ != 0 && !nameDone_; }

    // The heading's first child is its name; with a second one the name is complete.
    void AddHeadingChild(Child kind) {
        if (firstChild_ == Child::None)
            firstChild_ = kind;
        else
            nameDone_ = true;
    }

    void CompareWithErrorCode(std::string_view text) {
        if (!mayBeErrorCode_) return;
        if (errorCode_.substr(matched_).starts_with(text))
            matched_ += text.size();
        else
            mayBeErrorCode_ = false;
    }

    std::string_view errorCode_;
    bool mayBeErrorCode_ = true;  ///< the text so far is the start of the error code
    size_t matched_ = 0;          ///< how much of the error code the text so far is
    std::optional<std::string> image_;
    int depth_ = 0;               ///< open elements
    int headingDepth_ = 0;        ///< the heading's depth once found; 0 before
    Child firstChild_ = Child::None;
    std::string name_;
    bool nameDone_ = false;
};

}  // namespace

StorePage ReadStorePage(std::string_view bytes, std::string_view errorCode) {
    StorePageListener listener(errorCode);
    ReadHtml(bytes, listener);
    return listener.Answers();
}

}  // namespace pawlour
