#pragma once

#include "platform/store/EntityDescription.h"

#include <string>
#include <string_view>
#include <vector>

namespace store {

// The set of entities a store is opened with. Declaring an entity again under the
// same name replaces the earlier declaration.
class Model {
public:
    Model& add(EntityDescription entity);
    const EntityDescription* find(std::string_view name) const;
    const std::vector<EntityDescription>& entities() const { return m_entities; }

    // The app's own model: entity classes declare themselves here before the
    // default store is opened.
    static Model& shared();

private:
    std::vector<EntityDescription> m_entities;
};

} // namespace store
