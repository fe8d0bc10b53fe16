/*
 * Splices one markdown section per registered component class into a hand-written text at its
 * marker. ContentFormatMarkdown copies what stands before the marker, has ClassSection append a
 * section for each class the component registry lists, then copies the rest. Default values are
 * read off a freshly created component, so they need no second list that could drift from the
 * code.
 */
#include "content_format.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "lua/class_info.h"

namespace apidoc {
namespace {

constexpr const char* kMarker = "<!-- component classes -->";

// A referenced class as a file names it: its component class, else its script class.
std::string ClassName(std::type_index type) {
  if (auto* c = engine::ComponentRegistry::Instance().FindByType(type)) return c->Name();
  if (auto* c = lua::ClassRegistry::Instance().Find(type)) return c->FullName();
  return "component";
}

// A bare pipe would end the table cell, so a|b comes out as a\|b.
std::string Cell(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

void ClassSection(std::ostringstream& out, const engine::ComponentClass& cls) {
  out << "### " << cls.Name() << "\n\n";
  const engine::ComponentClass* base = cls.Base();
  // The probe supplies the default column. It is null for a class that cannot be created, whose
  // default cells then stay empty.
  std::unique_ptr<engine::Component> probe = cls.Create();
  out << (base ? "Base: `" + base->Name() + "`." : "The base of every component.");
  if (!probe) out << " Cannot be created (a base class).";
  if (cls.IsA("Transform"))
    out << " Given by an object's `transform` or `rect`, never listed as a component.";
  out << "\n\n";
  if (cls.OwnFields().empty()) {
    out << "No fields of its own.\n\n";
    return;
  }
  out << "| field | form | default |\n| --- | --- | --- |\n";
  for (const engine::FieldInfo& f : cls.OwnFields())
    out << "| `" << f.name << "` | " << Cell(f.describe(&ClassName)) << " | "
        << (probe ? "`" + Cell(f.write(*probe).dump()) + "`" : "") << " |\n";
  out << "\n";
}

}  // namespace

std::string ContentFormatMarkdown(const std::string& intro) {
  size_t at = intro.find(kMarker);
  if (at == std::string::npos)
    throw std::runtime_error(std::string("the content format introduction lacks ") + kMarker);
  std::ostringstream out;
  out << intro.substr(0, at);
  for (const engine::ComponentClass* cls : engine::ComponentRegistry::Instance().All())
    ClassSection(out, *cls);
  // The marker must be followed by a newline: the extra 1 skips that one character, whatever it
  // is.
  out << intro.substr(at + std::string(kMarker).size() + 1);
  return out.str();
}

}  // namespace apidoc
