// Natal families not written yet: their macros stay in the text.
#include "report/families.h"

void NatalPlanetFamilies(TTemplateRun&) {}
void NatalCuspInSignFamily(TTemplateRun&) {}
void NatalCuspInSignMaterFamily(TTemplateRun&) {}
void NatalConjunctionFamilies(TTemplateRun&) {}
void NatalRulerFamily(TTemplateRun&) {}
void NatalAnyPlanetInHouseFamily(TTemplateRun&) {}
void NatalMaterFirstFamily(TTemplateRun&) {}
void NatalMaterLastFamily(TTemplateRun&) {}
