#pragma once

#include <rapidjson/document.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// RapidJSON for texts that anybody may have written: nothing here recurses, however deep the nesting.

/// The document is null unless the text is exactly one JSON value.
rapidjson::Document parseJson(std::string_view text);
rapidjson::Document parseJson(std::FILE* file);

std::string toCompactJson(const rapidjson::Value& root);

/// The first member of that name; a null value when there is none or `object` is no object.
const rapidjson::Value& memberOf(const rapidjson::Value& object, const char* name);

/// All the bytes of a string, NULs included; nothing for another type.
std::optional<std::string> stringOf(const rapidjson::Value& value);

/// A string that owns a copy of the text.
rapidjson::Value jsonString(std::string_view text, rapidjson::Document& document);
