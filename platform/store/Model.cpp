/*
 * Keeps entity declarations in the order they were first added, replacing an earlier entry of the
 * same name in place. Looks entries up by name with a linear scan and holds one process-wide
 * instance.
 */
#include "platform/store/Model.h"

namespace store {

Model& Model::add(EntityDescription entity)
{
    for (auto& e : m_entities) {
        if (e.name() == entity.name()) {
            e = std::move(entity);
            return *this;
        }
    }
    m_entities.push_back(std::move(entity));
    return *this;
}

const EntityDescription* Model::find(std::string_view name) const
{
    for (const auto& e : m_entities)
        if (e.name() == name)
            return &e;
    return nullptr;
}

Model& Model::shared()
{
    static Model model;
    return model;
}

} // namespace store
