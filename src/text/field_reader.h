// The read operation of a field list.
#pragma once

#include <initializer_list>
#include <string>
#include <variant>

#include "text/fixed_fields.h"
#include "text/input_file.h"

namespace orvek {

// Where a read operation puts a value: a float for Fw.d, a text for Aw.
using FieldTarget = std::variant<float*, std::string*>;

// Advice added to an end-of-file report, for instance how to make the file.
using EndOfFileAdvice = std::string (*)(const InputTextFile& file);

// One read operation: begins on the next unread line, fills the targets in
// order, carries out the Tc and / items that follow the last value, and
// leaves the rest of its last line unread.  Throws FileError with the cause
// "end-of-file during read" or "input conversion error".
void readLines(InputTextFile& file, const FieldList& list,
               std::initializer_list<FieldTarget> targets,
               EndOfFileAdvice advice = nullptr);

}  // namespace orvek
