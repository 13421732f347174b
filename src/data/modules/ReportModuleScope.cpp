/*
 * Owns one report module built on the unit's connection and frees it with the scope.
 */
#include "ReportModuleScope.h"

#include "TUDMRelatorio.h"

namespace kalvero {

ReportModuleScope::ReportModuleScope(TDM &unit) : m_module(std::make_unique<TUDMRelatorio>(unit)) {}

// Defined here, where TUDMRelatorio is complete, as the unique_ptr deleter requires.
ReportModuleScope::~ReportModuleScope() = default;

}  // namespace kalvero
