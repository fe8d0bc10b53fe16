/*
 * Works in two passes: the first reads the stub line by line into sections and rows, the second
 * writes each section as a heading, its text and a table. Annotations collect in doc, params and
 * result until a function line turns them into a row and clears them, so they must come before
 * their function.
 */
#include "lua/support_reference.h"

#include <sstream>
#include <vector>

namespace lua {
namespace {

struct Row {
  std::string name, kind, args, result, doc;
};

struct Section {
  std::string title, text;
  std::vector<Row> rows;
};

bool Starts(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

// Strips spaces only, not tabs; a text of nothing but spaces gives an empty string.
std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string_view::npos ? "" : std::string(s.substr(a, b - a + 1));
}

// "name type # doc" as its three parts.
void Split(std::string_view s, std::string* name, std::string* type, std::string* doc) {
  // "x number # left edge" gives "x", "number" and "left edge". Only the first space splits the
  // head, so a type may contain spaces itself.
  size_t hash = s.find(" # ");
  *doc = hash == std::string_view::npos ? "" : Trim(s.substr(hash + 3));
  std::string_view head = s.substr(0, hash);
  size_t space = head.find(' ');
  *name = Trim(head.substr(0, space));
  *type = space == std::string_view::npos ? "" : Trim(head.substr(space + 1));
}

// A bare pipe would end the table cell even inside a code span, so number|nil is written as
// number\|nil. Empty input gives no backticks, which leaves the cell blank.
std::string Code(const std::string& s) {
  if (s.empty()) return "";
  std::string out = "`";
  for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out + "`";
}

// Escapes "<" as well, since text outside a code span could be read as an HTML tag.
std::string Cell(const std::string& s) {
  std::string out;
  for (char c : s)
    out += c == '|' ? std::string("\\|") : c == '<' ? std::string("&lt;") : std::string(1, c);
  return out;
}

}  // namespace

std::string SupportReferenceMarkdown(std::string_view stub) {
  std::vector<Section> sections;
  std::string doc, result;
  std::vector<std::string> params;
  bool inText = false;
  std::istringstream lines{std::string(stub)};
  for (std::string line; std::getline(lines, line);) {
    std::string_view l = line;
    if (Starts(l, "-- ## ")) {
      sections.push_back({Trim(l.substr(6)), "", {}});
      inText = true;
      continue;
    }
    if (inText && Starts(l, "-- ")) {
      std::string& t = sections.back().text;
      t += (t.empty() ? "" : " ") + Trim(l.substr(3));
      continue;
    }
    // The first line that does not start with "-- " ends the section's text; later "-- " lines are
    // ordinary comments and are skipped.
    inText = false;
    if (sections.empty()) continue;
    std::string name, type, note;
    if (Starts(l, "---@param ")) {
      Split(l.substr(10), &name, &type, &note);
      params.push_back(name == "..." ? "..." : name + ": " + type);
    } else if (Starts(l, "---@return ")) {
      result = Trim(l.substr(11));
    } else if (Starts(l, "---@field ")) {
      Split(l.substr(10), &name, &type, &note);
      sections.back().rows.push_back({name, "field", "", type, note});
    } else if (Starts(l, "--- ")) {
      doc += (doc.empty() ? "" : " ") + Trim(l.substr(4));
    } else if (Starts(l, "function ")) {
      std::string_view f = l.substr(9);
      // "function Foo:Bar(a)" gives the name "Foo:Bar", and the colon makes it a method. The
      // arguments shown come from the "---@param" lines, not from the parentheses.
      std::string fname(f.substr(0, f.find('(')));
      bool method = fname.find(':') != std::string::npos;
      std::string args;
      for (size_t i = 0; i < params.size(); ++i) args += (i ? ", " : "") + params[i];
      sections.back().rows.push_back({fname, method ? "method" : "function", args, result, doc});
      doc.clear();
      result.clear();
      params.clear();
    }
  }
  std::ostringstream out;
  out << "# Support scripts\n\n"
         "Lua scripts that every game state runs before the game's own: the value types the host "
         "converts to and from, the frame events and the routine helpers. Their editor stub is "
         "`lua-stubs/Support.lua`.\n\n";
  for (const Section& s : sections) {
    out << "## " << s.title << "\n\n" << s.text << "\n\n";
    // A section without rows ends after its text, so no table header stands alone.
    if (s.rows.empty()) continue;
    out << "| member | kind | arguments | result | behaviour |\n"
           "| --- | --- | --- | --- | --- |\n";
    for (const Row& r : s.rows)
      out << "| " << Code(r.name) << " | " << r.kind << " | " << Code(r.args) << " | "
          << Code(r.result) << " | " << Cell(r.doc) << " |\n";
    out << "\n";
  }
  return out.str();
}

}  // namespace lua
