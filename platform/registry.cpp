/*
 * Keeps the program's one table from class name to component class record, and looks up fields and
 * operations by name within a record. Static initialisers fill the table through Register; Find
 * and All read it. A name not found gives nullptr or -1, while a faulty field registration aborts.
 */
#include "platform/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/object.h"

namespace pawlour {
namespace {

std::map<std::string, const ComponentClass*, std::less<>>& Table() {
    // Built on the first call, since static initialisers in different source files register
    // classes in no fixed order.
    static std::map<std::string, const ComponentClass*, std::less<>> table;
    return table;
}

}  // namespace

ComponentClass::ComponentClass(std::string name, std::function<std::unique_ptr<Component>()> make)
    : name_(std::move(name)), make_(std::move(make)) {}

std::unique_ptr<Component> ComponentClass::Make() const { return make_(); }

const Component& ComponentClass::Prototype() const {
    if (!prototype_) prototype_ = make_();
    return *prototype_;
}

int ComponentClass::FieldIndex(std::string_view name) const {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const FieldInfo& f) { return f.name == name; });
    return it == fields_.end() ? -1 : static_cast<int>(it - fields_.begin());
}

namespace detail {
// Registrations run before main: a mistake in one is a programming error, said and stopped.
void NoSuchField(const ComponentClass& c, std::string_view name) {
    std::fprintf(stderr, "%s: registration marks a field \"%.*s\" it does not have\n", c.Name().c_str(),
                 static_cast<int>(name.size()), name.data());
    std::abort();
}

void DuplicateField(const ComponentClass& c, std::string_view name) {
    std::fprintf(stderr, "%s: registration gives the field \"%.*s\" twice\n", c.Name().c_str(),
                 static_cast<int>(name.size()), name.data());
    std::abort();
}
}  // namespace detail

const FieldInfo* ComponentClass::FindField(std::string_view name) const {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const FieldInfo& f) { return f.name == name; });
    // Points into the vector, so a later AddField may leave it dangling.
    return it == fields_.end() ? nullptr : &*it;
}

const OpInfo* ComponentClass::FindOp(std::string_view name) const {
    // The map has no transparent hash, so the view must become a string first.
    auto it = ops_.find(std::string(name));
    return it == ops_.end() ? nullptr : &it->second;
}

void ComponentClass::AddOp(OpInfo op) {
    // Copied before op is moved from; a second operation of the same name replaces the first.
    std::string key = op.name;
    ops_[key] = std::move(op);
}

const ComponentClass* ComponentClass::Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

std::vector<const ComponentClass*> ComponentClass::All() {
    std::vector<const ComponentClass*> all;
    // The map is ordered, so classes come out sorted by name, not by registration.
    for (auto& [name, c] : Table()) all.push_back(c);
    return all;
}

// Only the address is stored, so the record must outlive every lookup.
void ComponentClass::Register(const ComponentClass& c) { Table()[c.Name()] = &c; }

}  // namespace pawlour
