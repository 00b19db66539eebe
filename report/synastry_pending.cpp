// Synastry families not written yet: their macros stay in the text.
#include "report/families.h"

void SynastryHouseVerdictFamily(TTemplateRun&) {}
void SynastryPlanetInHouseFamily(TTemplateRun&) {}
void SynastryPlanetDefFamily(TTemplateRun&) {}
void SynastryHarmonicBarFamily(TTemplateRun&) {}
void SynastryDensityBarFamily(TTemplateRun&) {}
void SynastryAspectsFamily(TTemplateRun&) {}
