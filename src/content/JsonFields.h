#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace gf {

/// Where problems found in a content file go: each is "<file>:<line>: <what>". A file with
/// very many problems lists the first kMaxListed and then one line saying more were found.
class ContentProblems {
public:
    static constexpr std::size_t kMaxListed = 50;

    ContentProblems(std::string file, std::string_view text) : file_(std::move(file)), text_(text) {}

    /// Records a problem at a byte offset of the text (1-based line computed from it).
    void Add(std::size_t byteOffset, const std::string& what);
    /// No further problem will be listed.
    bool Full() const { return list_.size() > kMaxListed; }
    const std::vector<std::string>& List() const { return list_; }
    std::string_view Text() const { return text_; }

private:
    std::string file_;
    std::string_view text_;
    std::vector<std::string> list_;
};

/// The 1-based line of a byte offset in `text` (offsets past the end count as the last line).
int LineOfOffset(std::string_view text, std::size_t byteOffset);

/// `text` with control characters, quotes and backslashes escaped as JSON writes them, so that
/// a name or value from a file can be shown in a one-line message.
std::string Printable(std::string_view text);

/// The numbers a field admits: lo to hi (above lo when `aboveLo`), whole numbers only when
/// `whole`. Both ends must lie within the range of the field's type.
struct Limits {
    double lo;
    double hi;
    bool aboveLo = false;
    bool whole = false;

    bool Admits(double value) const;
    /// "from 0 to 40", "above 0 and at most 60", "a whole number from 1 to 99".
    std::string Describe() const;
};

/// Content text larger than this is refused unread.
inline constexpr std::size_t kMaxContentBytes = std::size_t{1} << 20;
/// Arrays and objects nested deeper than this are refused.
inline constexpr int kMaxContentDepth = 32;

/// Parses content text (JSON, `//` comments allowed) into `out`. A syntax error, a number no
/// double can hold, nesting deeper than kMaxContentDepth, text over kMaxContentBytes, or a
/// document that is not one object is recorded in `problems` at its line, followed by
/// `consequence` ("; the default car is used"); then false is returned and there is nothing
/// to read. Never throws.
bool ParseContentObject(std::string_view text, ContentProblems& problems, std::string_view consequence,
                        nlohmann::json& out);

/// Reads the fields of one JSON object into typed values. A field that is absent leaves the
/// value as it is (its default); a field of the wrong type or outside its limits is reported
/// and leaves the value too. Every field the object holds that no Read asked for is reported
/// by ReportUnknown. Problems name the field by its dotted path ("setting.springs") and the
/// line where its key first appears after the object's own key.
class JsonFields {
public:
    JsonFields(const nlohmann::json& object, std::string path, ContentProblems& problems, std::size_t textOffset = 0);

    void Read(const char* key, bool& out);
    void Read(const char* key, std::string& out);
    void Read(const char* key, float& out, const Limits& limits);
    /// A whole number within `limits` (which are taken as whole).
    void Read(const char* key, int& out, const Limits& limits);
    /// Exactly 3 (4) numbers, each within `limits`.
    void Read(const char* key, glm::vec3& out, const Limits& limits);
    void Read(const char* key, glm::vec4& out, const Limits& limits);
    /// Exactly out.size() numbers, each within `limits`.
    void Read(const char* key, std::span<float> out, const Limits& limits);
    /// `minCount` to `maxCount` numbers within `limits`; `check(index, value)` must accept each,
    /// else `requirement` is reported.
    void Read(const char* key, std::vector<float>& out, std::size_t minCount, std::size_t maxCount,
              const Limits& limits, const std::function<bool(std::size_t, float)>& check, const char* requirement);
    /// `minCount` to `maxCount` points, each an array [x, y, z] with coordinates within `limits`.
    void Read(const char* key, std::vector<glm::vec3>& out, std::size_t minCount, std::size_t maxCount,
              const Limits& limits);

    /// Calls `read` with the fields of the nested object `key`, if present and an object.
    void Object(const char* key, const std::function<void(JsonFields&)>& read);
    /// For an array of at most `maxCount` objects: true if present (even empty), calling
    /// `read` for each element.
    bool Objects(const char* key, std::size_t maxCount, const std::function<void(JsonFields&)>& read);

    /// Reports every field no Read, Object or Objects call asked for.
    void ReportUnknown();
    /// Reports a problem about field `key` of this object.
    void Problem(std::string_view key, const std::string& what);

private:
    const nlohmann::json* Find(const char* key);
    /// Reads `count` numbers within `limits` from the array `value` into `out`, or reports why not.
    bool Numbers(const char* key, const nlohmann::json& value, std::span<float> out, const Limits& limits);
    std::size_t OffsetOf(std::string_view key) const;
    std::string PathOf(std::string_view key) const;

    const nlohmann::json& object_;
    std::string path_;
    ContentProblems& problems_;
    std::size_t textOffset_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace gf
