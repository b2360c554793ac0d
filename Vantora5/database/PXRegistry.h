#pragma once
// Single typed values under "company/product/section" of the user's or the machine's settings,
// for keys other than the program's own profile (the welcome page reads the recent herd files of
// the program's earlier generation through it). A value is either a whole number or a text; asking
// for the other kind gives the default, as it would for a missing value.
#include <string>
#include <string_view>

enum class RegistryRoot { CurrentUser, LocalMachine };

class CPXRegistry {
public:
    CPXRegistry(std::string company, std::string product, RegistryRoot root)
        : m_company(std::move(company)), m_product(std::move(product)), m_root(root) {}
    virtual ~CPXRegistry() = default;

    int GetInt(std::string_view section, std::string_view name, int defaultValue) const;
    std::string GetString(std::string_view section, std::string_view name, std::string_view defaultValue) const;
    bool SetInt(std::string_view section, std::string_view name, int value);
    bool SetString(std::string_view section, std::string_view name, std::string_view text);

private:
    std::string m_company;
    std::string m_product;
    RegistryRoot m_root;
};
