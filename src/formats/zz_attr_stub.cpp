// Stands in for the attribute files until the attribute collections land.
#include "formats/AttributeFiles.h"
bool SaveAttributeFile(bool&, std::string&) { return true; }
bool ReadAttributeFile() { return true; }
void MenuFileExportAttrs_Click() {}
void MenuFileImportAttrs_Click() {}
void EnsureProject() {}
