// A named object template from data/templates, resolved and checked when the data loads. Kept in a
// header of its own so that a component that only holds templates needs nothing else of the data.
#pragma once

#include <string>

namespace rw {

struct ObjectDef;

struct TemplateRef {
    std::string name;
    const ObjectDef* def = nullptr;
    explicit operator bool() const { return def != nullptr; }
};

}  // namespace rw
