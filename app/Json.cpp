#include "app/Json.h"

#include "engine/base/Text.h"

#include <rapidjson/filereadstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <vector>

using rapidjson::Document;
using rapidjson::SizeType;
using rapidjson::Value;

namespace {

/// Fills a document, and converts the numbers itself. RapidJSON's quick conversion changes the last
/// digits of long fractions, and its exact one has undefined behaviour on texts such as 0e100.
struct DocumentBuilder : rapidjson::BaseReaderHandler<> {
    explicit DocumentBuilder(Document& target) : document(target) {}

    bool Null() { return document.Null(); }
    bool Bool(bool value) { return document.Bool(value); }
    bool String(const char* text, SizeType size, bool copy) { return document.String(text, size, copy); }
    bool Key(const char* text, SizeType size, bool copy) { return document.Key(text, size, copy); }
    bool StartObject() { return document.StartObject(); }
    bool EndObject(SizeType count) { return document.EndObject(count); }
    bool StartArray() { return document.StartArray(); }
    bool EndArray(SizeType count) { return document.EndArray(count); }

    bool RawNumber(const char* text, SizeType size, bool)
    {
        if (const auto number = engine::parseInt<std::int64_t>({text, size}))
            return document.Int64(*number);
        if (const auto number = engine::parseInt<std::uint64_t>({text, size}))
            return document.Uint64(*number);
        const double number = std::strtod(std::string(text, size).c_str(), nullptr);
        return std::isfinite(number) && document.Double(number);
    }

    Document& document;
};

/// RapidJSON takes a NUL byte for the end of the text; `isAtEnd` tells whether it really was.
template <class Stream, class EndTest>
Document parseStream(Stream& stream, EndTest isAtEnd)
{
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    auto generate = [&](Document& target) {
        DocumentBuilder builder(target);
        return !rapidjson::Reader().Parse<flags>(stream, builder).IsError() && isAtEnd();
    };
    Document document;
    document.Populate(generate);
    return document;
}

} // namespace

Document parseJson(std::string_view text)
{
    rapidjson::MemoryStream stream(text.data(), text.size());
    return parseStream(stream, [&] { return stream.Tell() == text.size(); });
}

Document parseJson(std::FILE* file)
{
    char buffer[4096];
    rapidjson::FileReadStream stream(file, buffer, sizeof buffer);
    return parseStream(stream, [&] {
        const size_t position = stream.Tell();
        stream.Take(); // Stays in place only at the end of the file.
        return stream.Tell() == position;
    });
}

std::string toCompactJson(const Value& root)
{
    rapidjson::StringBuffer text;
    rapidjson::Writer writer(text);

    struct OpenContainer {
        const Value* value;
        SizeType written;
    };
    std::vector<OpenContainer> open;
    const auto begin = [&](const Value& value) {
        if (value.IsObject() || value.IsArray()) {
            value.IsObject() ? writer.StartObject() : writer.StartArray();
            open.push_back({&value, 0});
        } else {
            value.Accept(writer);
        }
    };

    begin(root);
    while (!open.empty()) {
        const Value& container = *open.back().value;
        const SizeType index = open.back().written++;
        if (container.IsArray() && index < container.Size()) {
            begin(container[index]);
        } else if (container.IsObject() && index < container.MemberCount()) {
            const auto member = container.MemberBegin() + index;
            member->name.Accept(writer);
            begin(member->value);
        } else {
            container.IsObject() ? writer.EndObject() : writer.EndArray();
            open.pop_back();
        }
    }
    return {text.GetString(), text.GetSize()};
}

const Value& memberOf(const Value& object, const char* name)
{
    static const Value absent;
    if (!object.IsObject())
        return absent;
    const auto member = object.FindMember(name);
    return member == object.MemberEnd() ? absent : member->value;
}

std::optional<std::string> stringOf(const Value& value)
{
    if (!value.IsString())
        return std::nullopt;
    return std::string(value.GetString(), value.GetStringLength());
}

Value jsonString(std::string_view text, Document& document)
{
    return Value(text.data(), static_cast<SizeType>(text.size()), document.GetAllocator());
}
