/*
 * Records an entity's declaration piece by piece, for later reading through the accessors. Each
 * builder call appends or sets one part and returns the same description, so the calls chain.
 * Nothing is checked here: names, destinations and inverses are stored as given, and duplicates
 * are kept.
 */
#include "platform/store/EntityDescription.h"

namespace store {

EntityDescription::EntityDescription(std::string name)
    : m_name(std::move(name))
{
}

EntityDescription& EntityDescription::attribute(std::string name, AttributeType type, AttributeOptions options)
{
    m_attributes.push_back({std::move(name), type, std::move(options)});
    return *this;
}

EntityDescription& EntityDescription::toOne(std::string name, std::string destination, std::string inverse,
                                            RelationOptions options)
{
    // The false flag marks a to-one relation; toMany passes true.
    m_relations.push_back({std::move(name), std::move(destination), std::move(inverse), false, std::move(options)});
    return *this;
}

EntityDescription& EntityDescription::toMany(std::string name, std::string destination, std::string inverse,
                                             RelationOptions options)
{
    m_relations.push_back({std::move(name), std::move(destination), std::move(inverse), true, std::move(options)});
    return *this;
}

EntityDescription& EntityDescription::identifier(std::string attributeName)
{
    // A later call replaces the earlier identifier.
    m_identifier = std::move(attributeName);
    return *this;
}

EntityDescription& EntityDescription::index(std::vector<std::string> attributes)
{
    // Each call adds a separate index, with its attributes kept in the order given.
    m_indexes.push_back(std::move(attributes));
    return *this;
}

EntityDescription& EntityDescription::factory(Factory f)
{
    m_factory = std::move(f);
    return *this;
}

} // namespace store
