// The animal's protocol enrolments.
#include "model/Animal.h"

// The -1 given here is what the next method reads as no open enrolment; any other number, 0
// included, would count as enrolled.
int CAnimal::GetOpenProtocolID(const CProtocolType*) { return -1; }
bool CAnimal::IsEnrolledInProtocol(const CProtocolType* protocol) { return GetOpenProtocolID(protocol) != -1; }
bool CAnimal::IsProtocolComplete(const CProtocolType*) { return false; }
int CAnimal::EnrollInProtocol(const CProtocolType*, const platform::DateTime&) { return 0; }
void CAnimal::GetEnrolledProtocolsWithEvent(int, std::vector<CProtocolType*>&) {}
void CAnimal::GetProtocolsStartingWithEvent(int, std::vector<CProtocolType*>&) {}
