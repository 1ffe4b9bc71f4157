#pragma once

#include <string>
#include <typeinfo>

namespace Quarn
{

/// The short name of a type, without namespaces or template arguments ("EventManager").
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string ShortTypeName()
{
    return ShortTypeName(typeid(T));
}

}  // namespace Quarn
