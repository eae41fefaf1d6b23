#pragma once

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

/// Where problems found in a content file go: each is "<file>:<line>: <what>".
class ContentProblems {
public:
    ContentProblems(std::string file, std::string_view text) : file_(std::move(file)), text_(text) {}

    /// Records a problem at a byte offset of the text (1-based line computed from it).
    void Add(std::size_t byteOffset, const std::string& what);
    const std::vector<std::string>& List() const { return list_; }
    std::string_view Text() const { return text_; }

private:
    std::string file_;
    std::string_view text_;
    std::vector<std::string> list_;
};

/// The 1-based line of a byte offset in `text` (offsets past the end count as the last line).
int LineOfOffset(std::string_view text, std::size_t byteOffset);

/// Parses content text (JSON, `//` comments allowed) into `out`. A syntax error, or a document
/// that is not one object, is recorded in `problems` at its line, followed by `consequence`
/// ("; the default car is used"); then false is returned and there is nothing to read.
bool ParseContentObject(std::string_view text, ContentProblems& problems, std::string_view consequence,
                        nlohmann::json& out);

/// Reads the fields of one JSON object into typed values. A field that is absent leaves the
/// value as it is (its default); a field of the wrong type or out of range is reported and
/// leaves the value too. Every field the object holds that no Read asked for is reported by
/// ReportUnknown. Problems name the field by its dotted path ("setting.springs") and the line
/// where its key first appears after the object's own key.
class JsonFields {
public:
    using Check = std::function<bool(float)>;

    JsonFields(const nlohmann::json& object, std::string path, ContentProblems& problems, std::size_t textOffset = 0);

    void Read(const char* key, bool& out);
    void Read(const char* key, std::string& out);
    /// `check` (optional) must accept the value, else `requirement` is reported.
    void Read(const char* key, float& out, const Check& check = {}, const char* requirement = nullptr);
    void Read(const char* key, glm::vec3& out);
    void Read(const char* key, glm::vec4& out);
    /// Exactly out.size() numbers, each passing `check`.
    void Read(const char* key, std::span<float> out, const Check& check = {}, const char* requirement = nullptr);
    /// At least `minCount` numbers; `check(index, value)` must accept each.
    void Read(const char* key, std::vector<float>& out, std::size_t minCount,
              const std::function<bool(std::size_t, float)>& check, const char* requirement);
    /// At least `minCount` points, each an array [x, y, z] of finite numbers.
    void Read(const char* key, std::vector<glm::vec3>& out, std::size_t minCount);

    /// Calls `read` with the fields of the nested object `key`, if present and an object.
    void Object(const char* key, const std::function<void(JsonFields&)>& read);
    /// For an array of objects: true if present (even empty), calling `read` for each element.
    bool Objects(const char* key, const std::function<void(JsonFields&)>& read);

    /// Reports every field no Read, Object or Objects call asked for.
    void ReportUnknown();
    /// Reports a problem about field `key` of this object.
    void Problem(const char* key, const std::string& what);

private:
    const nlohmann::json* Find(const char* key);
    std::size_t OffsetOf(std::string_view key) const;
    std::string PathOf(std::string_view key) const;

    const nlohmann::json& object_;
    std::string path_;
    ContentProblems& problems_;
    std::size_t textOffset_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace gf
