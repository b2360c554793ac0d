/*
 * Binds the columns of a semen row to its members by name, covering identity, stock, parentage and
 * an inactive flag.
 */
#include "database/SemenRS.h"

void CSemenRS::DoFieldExchange(CVTDBFieldExchange::Fields& fields) {
    CVTDBFieldExchange::BindLong(fields, "[SemenID]", &m_SemenID);
    CVTDBFieldExchange::BindText(fields, "[BarnName]", &m_BarnName);
    CVTDBFieldExchange::BindText(fields, "[RegisteredName]", &m_RegisteredName);
    CVTDBFieldExchange::BindText(fields, "[RegistrationNumber]", &m_RegistrationNumber);
    CVTDBFieldExchange::BindText(fields, "[OtherID]", &m_OtherID);
    CVTDBFieldExchange::BindText(fields, "[Notes]", &m_Notes);
    CVTDBFieldExchange::BindLong(fields, "[BreedID]", &m_BreedID);
    CVTDBFieldExchange::BindText(fields, "[StudNumber]", &m_StudNumber);
    CVTDBFieldExchange::BindLong(fields, "[StrawsAvailable]", &m_StrawsAvailable);
    // Cost is a double here, unlike the charge in CPeriodicChargeRS, which uses the currency type.
    CVTDBFieldExchange::BindDouble(fields, "[CostPerStraw]", &m_CostPerStraw);
    CVTDBFieldExchange::BindDate(fields, "[InventoryDate]", &m_InventoryDate);
    CVTDBFieldExchange::BindText(fields, "[NAABCode]", &m_NAABCode);
    // Dam and sire each have a whole-number ID and a separate text ID, so DamID and OtherDamID
    // need different bindings.
    CVTDBFieldExchange::BindLong(fields, "[DamID]", &m_DamID);
    CVTDBFieldExchange::BindText(fields, "[OtherDamID]", &m_OtherDamID);
    CVTDBFieldExchange::BindText(fields, "[OtherSireID]", &m_OtherSireID);
    CVTDBFieldExchange::BindLong(fields, "[SireID]", &m_SireID);
    CVTDBFieldExchange::BindBool(fields, "[Inactive]", &m_Inactive);
}
