/*
 * Turns content text into typed values in two stages. ParseContentObject builds a JSON tree, and
 * JsonFields then reads the tree one object at a time, remembering which keys were asked for so
 * that ReportUnknown can name the rest. Both stages write to one ContentProblems, which converts
 * byte offsets to lines by counting newlines in the original text. The tree holds no positions, so
 * JsonFields finds them again by searching that text. The reads of an object must come before its
 * ReportUnknown.
 */
#include "content/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gf {
namespace {

using nlohmann::json;

// A JSON number as a double, or nothing for any other value.
std::optional<double> NumberOf(const json& value) {
    if (!value.is_number()) return std::nullopt;
    // Integers are converted too, so a float field accepts 7 and 7.0 alike.
    const double number = value.get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

// Whole values go through long long, so 1000000.0 gives "1000000" where %g would give "1e+06". The
// 1e15 bound keeps that cast in range. Fractions and larger values get the six significant digits
// of %g, so 0.25 gives "0.25".
std::string FormatNumber(double value) {
    if (std::floor(value) == value && std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The characters of the text as the parser reads them, keeping how far it has read: at every
// parser callback *read is the offset just past the last character the parser took.
class TrackedChars {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Forward iterators must be default constructible. Such an object holds null pointers and must
    // not be read or advanced.
    TrackedChars() = default;
    // The pointers are borrowed, and copies of an iterator share one counter.
    TrackedChars(const char* at, const char* begin, std::size_t* read) : at_(at), begin_(begin), read_(read) {}
    reference operator*() const { return *at_; }
    // The counter is set from the position instead of being incremented, so advancing a copy over
    // the same character does not count it twice.
    TrackedChars& operator++() {
        ++at_;
        *read_ = static_cast<std::size_t>(at_ - begin_);
        return *this;
    }
    TrackedChars operator++(int) {
        TrackedChars before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedChars& other) const { return at_ == other.at_; }

private:
    const char* at_ = nullptr;
    const char* begin_ = nullptr;
    std::size_t* read_ = nullptr;
};

// Builds the document as nlohmann's own parser does, but keeps where an error happened (also
// for numbers too large for a double, which the parser reports without a position), refuses
// nesting deeper than kMaxContentDepth and a field named twice in one object (which of the two
// the game would use is not for a modder to guess).
class LocatingParser {
public:
    // `read_` refers to the counter that the iterators write, so the counter must outlive this
    // object.
    LocatingParser(json& out, const std::size_t& read) : dom_(out, /*allow_exceptions=*/false), read_(read) {}

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(json::number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) { return dom_.number_float(value, text); }
    bool string(json::string_t& value) { return dom_.string(value); }
    bool binary(json::binary_t& value) { return dom_.binary(value); }
    bool key(json::string_t& value) {
        // Names are compared within one object: {"a": {"a": 1}} passes, while {"a": 1, "a": 2} is
        // refused at the second "a".
        if (!keys_.back().insert(value).second) {
            return Refuse("field \"" + Printable(value) + "\" appears twice in one object");
        }
        return dom_.key(value);
    }
    bool start_object(std::size_t size) {
        // The set goes on before the depth check. If that check refuses, the parse ends, so the
        // extra set does no harm.
        keys_.emplace_back();
        return Deeper() && dom_.start_object(size);
    }
    bool end_object() {
        keys_.pop_back();
        return --depth_, dom_.end_object();
    }
    // Arrays share the depth count with objects but have no keys, so they push no set.
    bool start_array(std::size_t size) { return Deeper() && dom_.start_array(size); }
    bool end_array() { return --depth_, dom_.end_array(); }
    bool parse_error(std::size_t /*position*/, const std::string& token, const nlohmann::detail::exception& error) {
        // This error is shown with the offending token, such as 1e999, in place of the library's
        // own text.
        if (error.id == 406) return Refuse("number out of range (" + Printable(token) + ")");
        return Refuse(std::string("not valid JSON (") + Printable(error.what()) + ")");
    }

    // After a failed parse: where and what.
    std::size_t Offset() const { return offset_; }
    const std::string& What() const { return what_; }

private:
    bool Deeper() {
        // Counts first and compares after, so 32 open levels pass and the 33rd is refused. The
        // outermost object is level 1.
        if (++depth_ <= kMaxContentDepth) return true;
        return Refuse("nested deeper than " + std::to_string(kMaxContentDepth) + " levels");
    }
    // Stops the parse at the character last read.
    bool Refuse(std::string what) {
        // Steps back from just past the last character onto it. The parser must read one character
        // beyond a number to know that it ended, so for 1e999 at the end of a line the last
        // character is the newline, and without the step the report would name the next line. With
        // nothing read, the unsigned subtraction would wrap, hence the 0.
        offset_ = read_ > 0 ? read_ - 1 : 0;
        what_ = std::move(what);
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    const std::size_t& read_;
    int depth_ = 0;
    // One set of names for each object still open, the innermost last.
    std::vector<std::set<std::string, std::less<>>> keys_;
    std::size_t offset_ = 0;
    std::string what_;
};

}  // namespace

int LineOfOffset(std::string_view text, std::size_t byteOffset) {
    const std::size_t end = std::min(byteOffset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass the test for control
        // characters below. As unsigned values they are 0x80 or more and are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// The upper end is included. The lower end is left out with `aboveLo`, so {0, 60, true} refuses 0
// and admits 60.
bool Limits::Admits(double value) const {
    return std::isfinite(value) && (aboveLo ? value > lo : value >= lo) && value <= hi &&
           (!whole || std::floor(value) == value);
}

std::string Limits::Describe() const {
    if (whole) return "a whole number from " + FormatNumber(lo) + " to " + FormatNumber(hi);
    if (aboveLo) return "above " + FormatNumber(lo) + " and at most " + FormatNumber(hi);
    return "from " + FormatNumber(lo) + " to " + FormatNumber(hi);
}

void ContentProblems::Add(std::size_t byteOffset, const std::string& what) {
    // The list stops at 51 entries: 50 problems and the notice, which carries the line of the 51st
    // problem. Full() turns true once the notice is in, so exactly 50 problems produce no notice.
    if (Full()) return;
    if (list_.size() == kMaxListed) {
        list_.push_back(file_ + ":" + std::to_string(LineOfOffset(text_, byteOffset)) +
                        ": more problems follow; only the first " + std::to_string(kMaxListed) + " are listed");
        return;
    }
    list_.push_back(file_ + ":" + std::to_string(LineOfOffset(text_, byteOffset)) + ": " + what);
}

bool ParseContentObject(std::string_view text, ContentProblems& problems, std::string_view consequence, json& out) {
    const std::string after(consequence);
    // Checked before parsing, so the size of the text bounds the work and memory that follow.
    // Exactly 1 MiB is accepted.
    if (text.size() > kMaxContentBytes) {
        problems.Add(
            0, "larger than the " + std::to_string(kMaxContentBytes >> 20) + " MiB a content file may hold" + after);
        return false;
    }
    std::size_t read = 0;
    LocatingParser parser(out, read);
    // Both iterators are bounded by the view's length, so the text needs no terminating null.
    const TrackedChars begin(text.data(), text.data(), &read);
    const TrackedChars end(text.data() + text.size(), text.data(), &read);
    bool parsed = false;
    try {
        // Strict mode refuses anything but white space and comments after the document. The lexer
        // reads comments through the same iterators, so they count towards `read` and the lines
        // stay right.
        parsed = json::sax_parse(begin, end, &parser, json::input_format_t::json, /*strict=*/true,
                                 /*ignore_comments=*/true);
    } catch (const json::exception& error) {
        // The parser reports its errors to LocatingParser; this is only a last line of defence.
        problems.Add(0, std::string("not valid JSON (") + Printable(error.what()) + ")" + after);
        return false;
    }
    if (!parsed) {
        problems.Add(parser.Offset(), parser.What() + after);
        // The builder fills `out` as it goes, so a failed parse can leave half a tree behind.
        out = json();
        return false;
    }
    // A document such as [1, 2] is valid JSON and gets this far.
    if (!out.is_object()) {
        problems.Add(0, "expected a JSON object" + after);
        return false;
    }
    return true;
}

// The object and the problem list are held by reference and must outlive this reader. `textOffset`
// is where the search for its keys begins.
JsonFields::JsonFields(const json& object, std::string path, ContentProblems& problems, std::size_t textOffset)
    : object_(object), path_(std::move(path)), problems_(problems), textOffset_(textOffset) {}

// Marks the key as known even if it is absent or proves to have the wrong type, so ReportUnknown
// does not report it again. Null means absent; a field written as null yields a valid pointer and
// is then reported as the wrong type.
const json* JsonFields::Find(const char* key) {
    seen_.insert(key);
    if (!object_.is_object()) return nullptr;
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

// Takes the first quoted match after the object's start, even if it belongs to a deeper object,
// and falls back to that start if there is none. The result affects just the line in a message,
// not the value read.
std::size_t JsonFields::OffsetOf(std::string_view key) const {
    const std::string quoted = "\"" + std::string(key) + "\"";
    const std::size_t found = problems_.Text().find(quoted, textOffset_);
    return found == std::string_view::npos ? textOffset_ : found;
}

// "springs" under "setting" gives "setting.springs"; the root has an empty path and gives the bare
// key. Unknown names come straight from the file, hence the escaping.
std::string JsonFields::PathOf(std::string_view key) const {
    const std::string printable = Printable(key);
    return path_.empty() ? printable : path_ + "." + printable;
}

void JsonFields::Problem(std::string_view key, const std::string& what) {
    // Add would drop the message anyway, so the text search is saved.
    if (problems_.Full()) return;
    problems_.Add(OffsetOf(key), PathOf(key) + ": " + what);
}

// The pattern of the Read overloads: an absent field returns quietly, a bad one is reported, and
// `out` changes only after the checks have passed, so the default survives.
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

void JsonFields::Read(const char* key, float& out, const Limits& limits) {
    const json* value = Find(key);
    if (!value) return;
    const std::optional<double> number = NumberOf(*value);
    if (!number) return Problem(key, "expected a number");
    // Tested as a double before narrowing: 40.0000001 would round to 40 as a float and slip under
    // an upper limit of 40.
    if (!limits.Admits(*number)) return Problem(key, "must be " + limits.Describe());
    out = static_cast<float>(*number);
}

void JsonFields::Read(const char* key, int& out, const Limits& limits) {
    Limits whole = limits;
    // Forces whole numbers whatever the caller set, so 3.0 is read as 3 while 3.5 is refused
    // instead of being cut to 3. The cast below relies on the limits lying within the range of
    // int.
    whole.whole = true;
    const json* value = Find(key);
    if (!value) return;
    const std::optional<double> number = NumberOf(*value);
    if (!number) return Problem(key, "expected a number");
    if (!whole.Admits(*number)) return Problem(key, "must be " + whole.Describe());
    out = static_cast<int>(*number);
}

// The caller must have checked that `value` is an array of at least out.size() elements. On
// failure the earlier elements of `out` are already overwritten, so callers pass a scratch buffer
// and use it only on true.
bool JsonFields::Numbers(const char* key, const json& value, std::span<float> out, const Limits& limits) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::optional<double> number = NumberOf(value[i]);
        if (!number) {
            Problem(key, "expected an array of " + std::to_string(out.size()) + " numbers");
            return false;
        }
        if (!limits.Admits(*number)) {
            Problem(key, "every value must be " + limits.Describe());
            return false;
        }
        out[i] = static_cast<float>(*number);
    }
    return true;
}

void JsonFields::Read(const char* key, std::span<float> out, const Limits& limits) {
    const json* value = Find(key);
    if (!value) return;
    if (!value->is_array() || value->size() != out.size()) {
        return Problem(key, "expected an array of " + std::to_string(out.size()) + " numbers");
    }
    // With [1, 2, "x"] for three floats, the scratch buffer takes the 1 and 2 and the caller's
    // defaults stay untouched.
    std::vector<float> numbers(out.size());
    if (Numbers(key, *value, numbers, limits)) std::copy(numbers.begin(), numbers.end(), out.begin());
}

void JsonFields::Read(const char* key, glm::vec3& out, const Limits& limits) {
    // Starts from the current value, so an absent or refused field writes the same numbers back.
    float xyz[3] = {out.x, out.y, out.z};
    Read(key, std::span<float>(xyz), limits);
    out = {xyz[0], xyz[1], xyz[2]};
}

void JsonFields::Read(const char* key, glm::vec4& out, const Limits& limits) {
    float xyzw[4] = {out.x, out.y, out.z, out.w};
    Read(key, std::span<float>(xyzw), limits);
    out = {xyzw[0], xyzw[1], xyzw[2], xyzw[3]};
}

void JsonFields::Read(const char* key, std::vector<float>& out, std::size_t minCount, std::size_t maxCount,
                      const Limits& limits, const std::function<bool(std::size_t, float)>& check,
                      const char* requirement) {
    const json* value = Find(key);
    if (!value) return;
    if (!value->is_array() || value->size() < minCount || value->size() > maxCount) {
        return Problem(
            key, "expected an array of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers");
    }
    std::vector<float> numbers(value->size());
    if (!Numbers(key, *value, numbers, limits)) return;
    // Runs after the type and limit checks, in index order, so `check` sees admitted values and
    // may compare one with its predecessor. It must hold a callable, since an empty std::function
    // throws when called.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!check(i, numbers[i])) return Problem(key, requirement);
    }
    out = std::move(numbers);
}

void JsonFields::Read(const char* key, std::vector<glm::vec3>& out, std::size_t minCount, std::size_t maxCount,
                      const Limits& limits) {
    const json* value = Find(key);
    if (!value) return;
    const std::string expected =
        "expected an array of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " points [x, y, z]";
    if (!value->is_array() || value->size() < minCount || value->size() > maxCount) return Problem(key, expected);
    std::vector<glm::vec3> points(value->size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const json& element = (*value)[i];
        // The size must be known to be 3 before Numbers indexes the element.
        if (!element.is_array() || element.size() != 3) return Problem(key, expected);
        float xyz[3];
        // Numbers has already reported the problem, and `out` still holds its old points.
        if (!Numbers(key, element, xyz, limits)) return;
        points[i] = {xyz[0], xyz[1], xyz[2]};
    }
    out = std::move(points);
}

void JsonFields::Object(const char* key, const std::function<void(JsonFields&)>& read) {
    const json* value = Find(key);
    if (!value) return;
    if (!value->is_object()) return Problem(key, "expected an object");
    // Starting the search at this key keeps same-named fields earlier in the file from being taken
    // for the nested ones. The reader is local, so the callback must not keep a reference to it.
    JsonFields nested(*value, PathOf(key), problems_, OffsetOf(key));
    read(nested);
    nested.ReportUnknown();
}

namespace {

// Where each object of the array that opens at or after `from` begins in `text`, in order
// (strings and `//` comments skipped), so that a problem inside element i names its own line.
std::vector<std::size_t> ObjectStarts(std::string_view text, std::size_t from) {
    std::vector<std::size_t> starts;
    // If there is no bracket, `i` is npos, the loop does not run and the list stays empty.
    std::size_t i = text.find('[', from);
    int depth = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside strings must not count. A backslash skips the character after it, so an
        // escaped quote does not end the string.
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            // Without this break, the loop's increment would wrap npos to 0 and scan the text
            // again.
            if (i == std::string_view::npos) break;
        } else if (c == '[' || c == '{') {
            // Depth is 1 directly inside the array, so deeper objects are passed over:
            // [{"a":[1]},{}] gives 1 and 11.
            if (depth == 1 && c == '{') starts.push_back(i);
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth == 0) break;
        }
    }
    return starts;
}

}  // namespace

bool JsonFields::Objects(const char* key, std::size_t maxCount, const std::function<void(JsonFields&)>& read) {
    const json* value = Find(key);
    if (!value) return false;
    if (!value->is_array() || value->size() > maxCount) {
        Problem(key, "expected an array of at most " + std::to_string(maxCount) + " objects");
        return false;
    }
    const std::size_t offset = OffsetOf(key);
    const std::vector<std::size_t> starts = ObjectStarts(problems_.Text(), offset);
    // `i` counts the elements and `object` counts those that are objects, as `starts` does. In [1,
    // {}] the object is element 1 in its path but entry 0 in `starts`.
    for (std::size_t i = 0, object = 0; i < value->size(); ++i) {
        const std::string path = PathOf(key) + "[" + std::to_string(i) + "]";
        if (!(*value)[i].is_object()) {
            // `starts` has no entry for this element, so the line of the array's key is used.
            // Later elements are still read.
            problems_.Add(offset, path + ": expected an object");
            continue;
        }
        const std::size_t start = object < starts.size() ? starts[object] : offset;
        ++object;
        JsonFields element((*value)[i], path, problems_, start);
        read(element);
        element.ReportUnknown();
    }
    return true;
}

void JsonFields::ReportUnknown() {
    if (!object_.is_object()) return;
    // nlohmann::json keeps its keys sorted, so unknown fields are reported by name and not in file
    // order.
    for (const auto& [key, value] : object_.items()) {
        if (problems_.Full()) return;
        if (!seen_.contains(key)) Problem(key, "unknown field");
    }
}

}  // namespace gf
