#pragma once

#include <memory>

namespace kalvero {

class TDM;
class TUDMRelatorio;

// The report module of one command: made on the unit's connection when the
// command starts, gone when the command ends. The command passes module() to
// the screens and prints it runs.
class ReportModuleScope {
public:
    explicit ReportModuleScope(TDM &unit);
    ~ReportModuleScope();
    ReportModuleScope(const ReportModuleScope &) = delete;
    ReportModuleScope &operator=(const ReportModuleScope &) = delete;

    TUDMRelatorio &module() const { return *m_module; }

private:
    std::unique_ptr<TUDMRelatorio> m_module;
};

}  // namespace kalvero
