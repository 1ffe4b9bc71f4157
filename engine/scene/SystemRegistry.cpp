/*
 * Frees systems singly from the back, because a vector's own clear promises no order, and reports
 * a failed lookup.
 */
#include "engine/scene/SystemRegistry.h"

#include <stdexcept>
#include <string>

namespace Snow
{

SystemRegistry::~SystemRegistry() { Clear(); }

void SystemRegistry::Clear()
{
    while (!m_systems.empty())
        m_systems.pop_back();
}

void SystemRegistry::Missing(const char* type)
{
    throw std::logic_error(std::string("the scene has no system ") + type);
}

}  // namespace Snow
