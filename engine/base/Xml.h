#pragma once

// A small event reader for XML: elements as they open and close, with the text inside them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The attributes of an opening tag, as the parser hands them over.
class XmlAttributes {
public:
    explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
    /// The value of `name`, or nothing.
    std::optional<std::string_view> find(std::string_view name) const;
    /// Calls `visit(name, value)` for each attribute in order.
    void forEach(const std::function<void(std::string_view, std::string_view)>& visit) const;

private:
    const char** pairs_;
};

struct XmlHandlers {
    std::function<void(std::string_view name, const XmlAttributes& attributes)> onStart;
    /// `text` is the character data since the last tag, entities resolved.
    std::function<void(std::string_view name, std::string_view text)> onEnd;
};

/// Reads a whole document. Gives nothing when it is well formed, else the parser's reason with its line. Entities
/// outside the document are never fetched.
std::optional<std::string> parseXml(std::string_view document, const XmlHandlers& handlers);

}  // namespace engine
