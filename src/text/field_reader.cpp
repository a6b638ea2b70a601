#include "text/field_reader.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "model/run_stop.h"
#include "text/number_text.h"

namespace orvek {

namespace {

std::string columnsText(std::size_t first, std::size_t width) {
  return "columns " + std::to_string(first) + "-" + std::to_string(first + width - 1);
}

// The w columns from `column` (1-based); columns past the end are blanks.
std::string fieldText(const std::string& line, std::size_t column, std::size_t width) {
  std::string field;
  if (column - 1 < line.size()) field = line.substr(column - 1, width);
  field.resize(width, ' ');
  return field;
}

// Shows a field in a report without control characters.
std::string printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A character that belongs to a number typed next to a field.
bool isNumberCharacter(char c) { return isDigit(c) || c == '+' || c == '-' || c == '.'; }

// Column `column` (from 1) of a line; a blank beyond its end.
char columnOf(const std::string& line, std::size_t column) {
  return column >= 1 && column <= line.size() ? line[column - 1] : ' ';
}

// The field without its blanks, between quotation marks, as a warning
// shows it.
std::string shownField(const std::string& field) {
  std::string text(1, '"');
  for (const char c : field) {
    if (c != ' ') text += c;
  }
  text += '"';
  return printable(text);
}

class RecordReader {
 public:
  RecordReader(InputTextFile& file, EndOfFileAdvice advice) : file_(file), advice_(advice) {}

  void nextLine() {
    lastFieldEnd_ = 0;
    if (!file_.nextLine(line_)) {
      const int last = file_.lineNumber();
      const std::string where =
          last == 0 ? "row " + std::to_string(last + 1) + " is missing: the file is empty"
                    : "row " + std::to_string(last + 1) +
                          " is missing: the file ends after row " + std::to_string(last);
      throw FileError("end-of-file during read", file_.fullPath(), where,
                      advice_ ? advice_(file_) : std::string());
    }
    column_ = 1;
  }

  void tab(int column) { column_ = static_cast<std::size_t>(column); }

  float real(int width, int decimals) {
    file_.checkRowNumber();
    const std::string field = fieldText(line_, column_, static_cast<std::size_t>(width));
    const std::optional<float> value = parseRealField(field, decimals);
    if (!value) {
      throw FileError("input conversion error", file_.fullPath(),
                      "row " + std::to_string(file_.lineNumber()) + ", " +
                          columnsText(column_, static_cast<std::size_t>(width)) + ": \"" +
                          printable(field) + "\" is not a number (or is too large)");
    }
    noteLikelyMisreads(field, *value, static_cast<std::size_t>(width), decimals);
    lastFieldEnd_ = column_ + static_cast<std::size_t>(width) - 1;
    column_ += static_cast<std::size_t>(width);
    return *value;
  }

  std::string text(int width) {
    std::string field = fieldText(line_, column_, static_cast<std::size_t>(width));
    column_ += static_cast<std::size_t>(width);
    return field;
  }

 private:
  // A value typed without a decimal point takes implied decimals; a number
  // that runs on beyond the field's edge is read in part.
  void noteLikelyMisreads(const std::string& field, float value, std::size_t width,
                          int decimals) {
    const bool hasDigit = field.find_first_of("0123456789") != std::string::npos;
    if (decimals > 0 && hasDigit && field.find('.') == std::string::npos) {
      file_.addWarning(file_.lineNumber(), column_, width,
                       shownField(field) + " has no decimal point and reads as " +
                           decimalText(double{value}, decimals) + " (the last " +
                           std::to_string(decimals) + " digits taken as decimals)");
    }
    const std::size_t last = column_ + width - 1;
    // A boundary shared with the field read just before is reported once.
    const bool leftRunsIn = column_ - 1 != lastFieldEnd_ &&
                            isNumberCharacter(columnOf(line_, column_ - 1)) &&
                            columnOf(line_, column_) != ' ';
    const bool rightRunsOut =
        isNumberCharacter(columnOf(line_, last + 1)) && columnOf(line_, last) != ' ';
    if (leftRunsIn || rightRunsOut) {
      file_.addWarning(file_.lineNumber(), column_, width,
                       std::string("a number runs across the ") +
                           (leftRunsIn ? "left" : "right") + " edge of the field; only " +
                           shownField(field) + " is read, as " +
                           decimalText(double{value}, decimals));
    }
  }

  InputTextFile& file_;
  EndOfFileAdvice advice_;
  std::string line_;
  std::size_t column_ = 1;
  std::size_t lastFieldEnd_ = 0;  // the last column of the field read before, or 0
};

}  // namespace

void readLines(InputTextFile& file, const FieldList& list,
               std::initializer_list<FieldTarget> targets, EndOfFileAdvice advice) {
  RecordReader reader(file, advice);
  reader.nextLine();
  auto next = targets.begin();
  for (const FieldItem& item : list.items()) {
    if (item.takesValue() && next == targets.end()) break;  // values all read
    switch (item.kind) {
      case FieldItem::Kind::Real: {
        float* const* target = std::get_if<float*>(&*next++);
        if (!target) throw std::invalid_argument("F needs a float target");
        **target = reader.real(item.width, item.decimals);
        break;
      }
      case FieldItem::Kind::TextIn: {
        std::string* const* target = std::get_if<std::string*>(&*next++);
        if (!target) throw std::invalid_argument("Aw needs a text target");
        **target = reader.text(item.width);
        break;
      }
      case FieldItem::Kind::Integer:
      case FieldItem::Kind::Text:
        throw std::invalid_argument("I and A are output items");
      case FieldItem::Kind::Tab:
        reader.tab(item.width);
        break;
      case FieldItem::Kind::Slash:
        reader.nextLine();
        break;
      case FieldItem::Kind::Skip:
      case FieldItem::Kind::Literal:
        break;
    }
  }
  if (next != targets.end()) throw std::invalid_argument("too many targets for the field list");
}

}  // namespace orvek
