#pragma once
// Free helpers that every part of the program uses: calendar arithmetic, units, corrected milk,
// SQL literals, XML and UTF-8 text, "|" lists, export breed codes, folders and session files.

#include "platform/core/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

using COleDateTime = platform::DateTime;

COleDateTime GetToday();
int DaysInMonth(const COleDateTime& date);
// unit: 'D' days, 'W' weeks, 'M' months, 'Q' quarters, 'Y' years; any other letter adds nothing.
COleDateTime AddDateInterval(const COleDateTime& date, int count, char unit, bool subtract);
int MonthsBetween(const COleDateTime& first, const COleDateTime& second);

double KilogramsToPounds(double kilograms);
double PoundsToKilograms(double pounds);
double InchesToCentimeters(double inches);
double CentimetersToInches(double centimetres);

double ComputeECMilk(double milk, double fat, double protein, bool metric);
double ComputeFCMilk(double milk, double fat, bool metric);
double ComputeMngtLevelMilk(double milk, double fat, double protein, int dim, bool metric);

std::string QuoteForSQL(std::string_view text, bool collateNoCase = false);
std::string EscapeXML(std::string_view text);
void SplitString(std::string_view text, std::vector<std::string>& out, bool lineEnds = false);
std::string JoinStrings(const std::vector<std::string>& items, bool lineEnds = false);
std::string WideToUTF8(std::u16string_view text);
std::string CodePointToUTF8(char32_t codePoint);
char BreedNameToCode(std::string_view breedName, int species);

bool CreateDirectoryPath(const std::string& path);
bool ListFilesInFolder(std::string folder, std::string_view extension, std::vector<std::string>& paths,
                       bool append);
bool LoadResourceData(int id, std::string_view type, std::vector<unsigned char>& data);
bool ParseAICFileName(const std::string& path, COleDateTime& start, int& digit);
bool GetAICSessionNumber(const std::string& path, int& session);
bool ParseRCTFileName(const std::string& path, std::string_view prefix, COleDateTime& start);
bool GetRCTSessionNumber(const std::string& path, std::string_view prefix, int& session);
