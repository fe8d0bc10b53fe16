#include "lua/api_reference.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace lua {
namespace {

std::vector<const ClassInfo*> Sorted(const ClassRegistry& registry) {
  std::vector<const ClassInfo*> out;
  for (const auto& c : registry.All()) out.push_back(c.get());
  std::sort(out.begin(), out.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->FullName() < b->FullName(); });
  return out;
}

std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

// A code span in a table cell; a '|' of a union type must not end the cell.
std::string Code(const std::string& s) {
  if (s.empty()) return "";
  std::string out = "`";
  for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out + "`";
}

// "GameObject (global)" and what its instances are.
std::string KindText(const ClassInfo& c) {
  switch (c.kind) {
    case ClassInfo::Kind::Object:
      return "engine object; a script holds a weak handle that reads as destroyed once the object "
             "is gone";
    case ClassInfo::Kind::Shared:
      return "value record, shared between the host and the script";
    case ClassInfo::Kind::Static:
      break;
  }
  return "class table only (no instances)";
}

// Text in a table cell: one line, and a '|' must not end the cell.
std::string Cell(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '|')
      out += "\\|";
    else if (c == '<')
      out += "&lt;";  // not taken for the start of an HTML tag
    else
      out += c == '\n' ? ' ' : c;
  }
  return out;
}

std::string OneLine(const std::string& s) {
  std::string out = s;
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

// "--- text" lines for the editor.
std::string DocLines(const std::string& doc) {
  if (doc.empty()) return "";
  std::string out = "--- ";
  for (char c : doc) out += c == '\n' ? std::string("\n--- ") : std::string(1, c);
  return out + "\n";
}

// The stub name of parameter i: its registered name, else a1, a2, ...
std::string ParamName(const Callable& f, const std::vector<std::string>& types, size_t i) {
  if (types[i] == "...") return "...";
  return i < f.paramNames.size() ? f.paramNames[i] : "a" + std::to_string(i + 1);
}

// The type of parameter i as the registration refines it. A generic capture (`T`) reads as
// the plain text it takes in the reference.
std::string ParamTypeOf(const Callable& f, const std::vector<std::string>& types, size_t i,
                        bool stub) {
  if (types[i] == "...") return stub ? "any" : "...";
  auto it = f.paramTypes.find(ParamName(f, types, i));
  if (it == f.paramTypes.end()) return types[i];
  if (!stub && it->second.find('`') != std::string::npos) return types[i];
  return it->second;
}

std::string ResultOf(const Callable& f, bool stub) {
  std::string r = f.ResultType();
  if (!f.resultType.empty() && (stub || f.generic.empty())) r = f.resultType;
  return r == "nil" ? "" : r;
}

std::string ResultText(const Callable& f) {
  return ResultOf(f, false);
}

// "to: Vector3, duration: number" when the registration names the parameters, else the types.
std::string ArgsText(const Callable& f) {
  std::vector<std::string> types = f.ParamTypes(), parts;
  for (size_t i = 0; i < types.size(); ++i) {
    std::string type = ParamTypeOf(f, types, i, false);
    parts.push_back(i < f.paramNames.size() && types[i] != "..." ? f.paramNames[i] + ": " + type
                                                                 : type);
  }
  return Join(parts, ", ");
}

std::string PropertyType(const Member& m) {
  if (!m.type.empty()) return m.type;
  return m.get ? m.get->ResultType() : "any";
}

// Whole numbers as integer, for the constants of enumerations.
bool Whole(double v) {
  return v == static_cast<double>(static_cast<long long>(v));
}

// A class of constants only: an enumeration for the editor.
bool IsEnum(const ClassInfo& c) {
  return c.kind == ClassInfo::Kind::Static && c.members.empty() && c.statics.empty() &&
         !c.constants.empty();
}

void MemberRows(std::ostringstream& out, const Member& m) {
  switch (m.kind) {
    case Member::Kind::Method:
    case Member::Kind::Static:
      for (const auto& f : m.overloads)
        out << "| " << Code(m.name) << " | "
            << (m.kind == Member::Kind::Method ? "method" : "static") << " | " << Code(ArgsText(*f))
            << " | " << Code(ResultText(*f)) << " | | " << Cell(f->doc) << " |\n";
      break;
    case Member::Kind::Property:
    case Member::Kind::StaticProperty:
      out << "| " << Code(m.name) << " | "
          << (m.kind == Member::Kind::Property ? "property" : "static property") << " | | "
          << Code(PropertyType(m)) << " | " << (m.set ? "read-write" : "read-only") << " | "
          << Cell(m.doc) << " |\n";
      break;
  }
}

void ClassSection(std::ostringstream& out, const ClassInfo& c) {
  out << "## " << c.FullName() << "\n\n";
  out << (c.module.empty() ? "Global" : "In the module table `" + c.module + "`") << "; "
      << KindText(c) << ".";
  if (c.base) out << " Base: `" << c.base->FullName() << "`.";
  out << "\n\n";
  if (!c.doc.empty()) out << Cell(c.doc) << "\n\n";
  if (c.members.empty() && c.statics.empty() && c.constants.empty()) {
    out << "No members of its own.\n\n";
    return;
  }
  out << "| member | kind | arguments | result | access | behaviour |\n"
         "| --- | --- | --- | --- | --- | --- |\n";
  for (const auto& [name, m] : c.statics) MemberRows(out, *m);
  for (const auto& [name, m] : c.members) MemberRows(out, *m);
  for (const auto& [name, value] : c.constants) {
    std::ostringstream v;
    v << value;
    auto doc = c.constantDocs.find(name);
    out << "| " << Code(name) << " | constant | | " << Code(v.str()) << " | read-only | "
        << (doc == c.constantDocs.end() ? "" : Cell(doc->second)) << " |\n";
  }
  out << "\n";
}

// Lua language server annotations.
std::string StubParams(const Callable& f, std::string* annotations) {
  std::vector<std::string> types = f.ParamTypes(), names;
  for (size_t i = 0; i < types.size(); ++i) {
    std::string name = ParamName(f, types, i);
    *annotations += "---@param " + name + " " + ParamTypeOf(f, types, i, true) + "\n";
    names.push_back(name);
  }
  return Join(names, ", ");
}

std::string FunType(const Callable& f, const std::string& self) {
  std::vector<std::string> params;
  if (!self.empty()) params.push_back("self: " + self);
  auto types = f.ParamTypes();
  for (size_t i = 0; i < types.size(); ++i)
    params.push_back(ParamName(f, types, i) + ": " + ParamTypeOf(f, types, i, true));
  std::string r = ResultOf(f, true);
  return "fun(" + Join(params, ", ") + ")" + (r.empty() ? "" : ": " + r);
}

// The first form is the function; the others are overloads.
void StubFunction(std::ostringstream& out, const ClassInfo& c, const Member& m) {
  if (m.overloads.empty()) return;
  bool method = m.kind == Member::Kind::Method;
  const Callable& first = *m.overloads.front();
  std::string doc;
  for (const auto& f : m.overloads)
    if (!f->doc.empty()) doc += (doc.empty() ? "" : "\n") + f->doc;
  out << DocLines(doc);
  if (!first.generic.empty()) out << "---@generic " << first.generic << "\n";
  std::string annotations;
  std::string params = StubParams(first, &annotations);
  out << annotations;
  std::string r = ResultOf(first, true);
  if (!r.empty()) out << "---@return " << r << "\n";
  for (size_t i = 1; i < m.overloads.size(); ++i)
    out << "---@overload " << FunType(*m.overloads[i], method ? c.FullName() : "") << "\n";
  out << "function " << c.FullName() << (method ? ":" : ".") << m.name << "(" << params
      << ") end\n\n";
}

std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

void EnumStub(std::ostringstream& out, const ClassInfo& c) {
  out << DocLines(c.doc) << "---@enum " << c.FullName() << "\n";
  if (!c.module.empty()) out << c.module << " = " << c.module << " or {}\n";
  out << c.FullName() << " = {\n";
  for (const auto& [name, value] : c.constants) {
    auto doc = c.constantDocs.find(name);
    if (doc != c.constantDocs.end()) out << "  " << DocLines(doc->second);
    out << "  " << name << " = " << Number(value) << ",\n";
  }
  out << "}\n";
}

std::string StubOf(const ClassInfo& c) {
  std::ostringstream out;
  out << "---@meta\n-- Generated by vuzozez-apidoc from the class registrations; do not edit.\n\n";
  if (IsEnum(c)) {
    EnumStub(out, c);
    return out.str();
  }
  out << DocLines(c.doc) << "---@class " << c.FullName();
  if (c.base) out << " : " << c.base->FullName();
  out << "\n";
  for (const auto* side : {&c.members, &c.statics})
    for (const auto& [name, m] : *side)
      if (m->kind == Member::Kind::Property || m->kind == Member::Kind::StaticProperty) {
        std::string note = m->doc + (m->set ? "" : m->doc.empty() ? "read-only" : " (read-only)");
        out << "---@field " << name << " " << PropertyType(*m)
            << (note.empty() ? "" : " # " + OneLine(note)) << "\n";
      }
  for (const auto& [name, value] : c.constants) {
    auto doc = c.constantDocs.find(name);
    out << "---@field " << name << " " << (Whole(value) ? "integer" : "number") << " # "
        << (doc == c.constantDocs.end() ? "" : OneLine(doc->second) + " ") << "(" << Number(value)
        << ")\n";
  }
  if (!c.module.empty()) out << c.module << " = " << c.module << " or {}\n";
  out << c.FullName() << " = {}\n\n";
  for (const auto& [name, m] : c.statics) StubFunction(out, c, *m);
  for (const auto& [name, m] : c.members) StubFunction(out, c, *m);
  return out.str();
}

}  // namespace

std::string ApiReferenceMarkdown(const ClassRegistry& registry) {
  auto classes = Sorted(registry);
  std::ostringstream out;
  out << "# Script API reference\n\n"
         "Generated by `vuzozez-apidoc` from the class registrations of the host; do not edit by "
         "hand (`make api-docs` writes it again, and a test fails when it differs from the "
         "code).\n\n"
         "Methods are called with `:` (`obj:Method(...)`), statics and constants are read from "
         "the class table with `.`. A type ending in `?` may be nil; `[]` is a Lua array; a 64-bit "
         "game number is taken as `integer|string` (a whole number or its decimal text) and given "
         "as `string` (its decimal text); `fun(a: T)` is a callback the host calls with those "
         "arguments; `...` takes any arguments; `name: type` gives a parameter's name where the "
         "registration has one. "
         "Object results read nil when there is no such object. Every member checks its arguments "
         "and raises a Lua error naming the "
         "class, the member and the expected type.\n\n";
  out << "Classes: ";
  std::vector<std::string> names;
  for (const ClassInfo* c : classes) names.push_back("`" + c->FullName() + "`");
  out << Join(names, ", ") << ".\n\n";
  for (const ClassInfo* c : classes) ClassSection(out, *c);
  return out.str();
}

std::map<std::string, std::string> ApiLuaStubs(const ClassRegistry& registry) {
  std::map<std::string, std::string> out;
  for (const ClassInfo* c : Sorted(registry)) out[c->FullName() + ".lua"] = StubOf(*c);
  return out;
}

}  // namespace lua
