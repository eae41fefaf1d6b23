#include "content/JsonFields.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace gf {

using nlohmann::json;

int LineOfOffset(std::string_view text, std::size_t byteOffset) {
    const std::size_t end = std::min(byteOffset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

void ContentProblems::Add(std::size_t byteOffset, const std::string& what) {
    list_.push_back(file_ + ":" + std::to_string(LineOfOffset(text_, byteOffset)) + ": " + what);
}

JsonFields::JsonFields(const json& object, std::string path, ContentProblems& problems, std::size_t textOffset)
    : object_(object), path_(std::move(path)), problems_(problems), textOffset_(textOffset) {}

const json* JsonFields::Find(const char* key) {
    seen_.insert(key);
    if (!object_.is_object()) return nullptr;
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

std::size_t JsonFields::OffsetOf(std::string_view key) const {
    const std::string quoted = "\"" + std::string(key) + "\"";
    const std::size_t found = problems_.Text().find(quoted, textOffset_);
    return found == std::string_view::npos ? textOffset_ : found;
}

std::string JsonFields::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void JsonFields::Problem(const char* key, const std::string& what) {
    problems_.Add(OffsetOf(key), PathOf(key) + ": " + what);
}

void JsonFields::Read(const char* key, bool& out) {
    const json* value = Find(key);
    if (!value) return;
    if (!value->is_boolean()) return Problem(key, "expected true or false");
    out = value->get<bool>();
}

void JsonFields::Read(const char* key, std::string& out) {
    const json* value = Find(key);
    if (!value) return;
    if (!value->is_string()) return Problem(key, "expected a string");
    out = value->get<std::string>();
}

void JsonFields::Read(const char* key, float& out, const Check& check, const char* requirement) {
    const json* value = Find(key);
    if (!value) return;
    if (!value->is_number()) return Problem(key, "expected a number");
    const float number = value->get<float>();
    if (!std::isfinite(number)) return Problem(key, "expected a finite number");
    if (check && !check(number)) return Problem(key, std::string("must be ") + requirement);
    out = number;
}

void JsonFields::Read(const char* key, std::span<float> out, const Check& check, const char* requirement) {
    const json* value = Find(key);
    if (!value) return;
    if (!value->is_array() || value->size() != out.size()) {
        return Problem(key, "expected an array of " + std::to_string(out.size()) + " numbers");
    }
    std::vector<float> numbers;
    for (const json& element : *value) {
        if (!element.is_number() || !std::isfinite(element.get<float>())) {
            return Problem(key, "expected an array of " + std::to_string(out.size()) + " numbers");
        }
        if (check && !check(element.get<float>())) return Problem(key, std::string("every value must be ") + requirement);
        numbers.push_back(element.get<float>());
    }
    std::copy(numbers.begin(), numbers.end(), out.begin());
}

void JsonFields::Read(const char* key, glm::vec3& out) {
    float xyz[3] = {out.x, out.y, out.z};
    Read(key, std::span<float>(xyz));
    out = {xyz[0], xyz[1], xyz[2]};
}

void JsonFields::Read(const char* key, glm::vec4& out) {
    float xyzw[4] = {out.x, out.y, out.z, out.w};
    Read(key, std::span<float>(xyzw));
    out = {xyzw[0], xyzw[1], xyzw[2], xyzw[3]};
}

void JsonFields::Read(const char* key, std::vector<float>& out, std::size_t minCount,
                      const std::function<bool(std::size_t, float)>& check, const char* requirement) {
    const json* value = Find(key);
    if (!value) return;
    const std::string expected = "expected an array of at least " + std::to_string(minCount) + " numbers";
    if (!value->is_array() || value->size() < minCount) return Problem(key, expected);
    std::vector<float> numbers;
    for (const json& element : *value) {
        if (!element.is_number() || !std::isfinite(element.get<float>())) return Problem(key, expected);
        if (!check(numbers.size(), element.get<float>())) return Problem(key, requirement);
        numbers.push_back(element.get<float>());
    }
    out = std::move(numbers);
}

bool ParseContentObject(std::string_view text, ContentProblems& problems, std::string_view consequence,
                        json& out) {
    try {
        out = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::parse_error& error) {
        // error.byte counts from 1 and points at the character that broke the parse.
        problems.Add(error.byte > 0 ? error.byte - 1 : 0,
                     std::string("not valid JSON (") + error.what() + ")" + std::string(consequence));
        return false;
    }
    if (!out.is_object()) {
        problems.Add(0, "expected a JSON object" + std::string(consequence));
        return false;
    }
    return true;
}

void JsonFields::Read(const char* key, std::vector<glm::vec3>& out, std::size_t minCount) {
    const json* value = Find(key);
    if (!value) return;
    const std::string expected = "expected an array of at least " + std::to_string(minCount) + " points [x, y, z]";
    if (!value->is_array() || value->size() < minCount) return Problem(key, expected);
    std::vector<glm::vec3> points;
    for (const json& element : *value) {
        if (!element.is_array() || element.size() != 3) return Problem(key, expected);
        glm::vec3 point;
        for (int i = 0; i < 3; ++i) {
            const json& number = element[static_cast<std::size_t>(i)];
            if (!number.is_number() || !std::isfinite(number.get<float>())) return Problem(key, expected);
            point[i] = number.get<float>();
        }
        points.push_back(point);
    }
    out = std::move(points);
}

void JsonFields::Object(const char* key, const std::function<void(JsonFields&)>& read) {
    const json* value = Find(key);
    if (!value) return;
    if (!value->is_object()) return Problem(key, "expected an object");
    JsonFields nested(*value, PathOf(key), problems_, OffsetOf(key));
    read(nested);
    nested.ReportUnknown();
}

bool JsonFields::Objects(const char* key, const std::function<void(JsonFields&)>& read) {
    const json* value = Find(key);
    if (!value) return false;
    if (!value->is_array()) {
        Problem(key, "expected an array of objects");
        return false;
    }
    for (std::size_t i = 0; i < value->size(); ++i) {
        const std::string path = PathOf(key) + "[" + std::to_string(i) + "]";
        if (!(*value)[i].is_object()) {
            problems_.Add(OffsetOf(key), path + ": expected an object");
            continue;
        }
        JsonFields element((*value)[i], path, problems_, OffsetOf(key));
        read(element);
        element.ReportUnknown();
    }
    return true;
}

void JsonFields::ReportUnknown() {
    if (!object_.is_object()) return;
    for (const auto& [key, value] : object_.items()) {
        if (!seen_.contains(key)) Problem(key.c_str(), "unknown field");
    }
}

}  // namespace gf
