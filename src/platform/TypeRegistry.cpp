/*
 * Stores the type descriptions and finds them by name or C++ class. The name map owns each
 * TypeInfo and the class map points into it, so both give the same object and its address holds
 * while the registry lives.
 */
#include "platform/TypeRegistry.h"

#include <stdexcept>

#include "platform/Component.h"

namespace snow {

std::string_view argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
  }
  return "?";
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

void TypeRegistry::insert(std::unique_ptr<TypeInfo> info, std::type_index type) {
  // Copied before info is moved into the map, because the messages below still need the name.
  std::string name = info->name;
  auto [it, inserted] = types_.emplace(name, std::move(info));
  if (!inserted) throw std::logic_error("type registered twice: " + name);
  byType_[type] = it->second.get();
  // Operation names must be unique within a type: delayed calls and button
  // bindings find them by name.
  const TypeInfo& t = *it->second;
  for (size_t i = 0; i < t.ops.size(); ++i)
    for (size_t j = i + 1; j < t.ops.size(); ++j)
      if (t.ops[i].name == t.ops[j].name)
        throw std::logic_error("type " + name + ": operation registered twice: " + t.ops[i].name);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::findByType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, info] : types_) out.push_back(name);
  return out;
}

std::unique_ptr<Component> TypeRegistry::create(const TypeInfo& info) const {
  auto c = info.create();
  // Attaching with a null owner gives the component its type description before it belongs to an
  // object; SceneObject::addComponent() later passes that description on.
  c->attach(nullptr, &info);
  return c;
}

}  // namespace snow
