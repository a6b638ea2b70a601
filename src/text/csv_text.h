// Fields of the comma-separated files the program writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvek {

// One field as RFC 4180 writes it: as it is, or between quotation marks,
// with each quotation mark doubled, when it holds a comma, a quotation mark
// or a line break (a folder name may).
std::string csvField(std::string_view text);

// The fields joined with commas, each written by csvField.
std::string csvRow(const std::vector<std::string>& fields);

}  // namespace orvek
