// The macro families of a pass, one function per family, in the order ProcessTemplate runs them.
//
// Each family acts only when its macro occurs in run.Line, runs for all of its arguments before the
// next family starts, and changes the line only through the run's operations (ReplaceMacroText,
// ClearLine, AppendToLine), which keep the run's account of the macros the line holds.
// Person names and other visitor-typed text go into a line only through VisitorText (template.h).
#pragma once

struct TTemplateRun;

// Natal interpretation.
void NatalPlanetFamilies(TTemplateRun& run);    // planet in sign / sign MATER / house / house MATER, per planet
void NatalCuspInSignFamily(TTemplateRun& run);  // [INTERP_NATAL_CUSP_IN_SIGN(n)]
void NatalCuspInSignMaterFamily(TTemplateRun& run);   // [INTERP_NATAL_CUSP_IN_SIGN_MATER(n)]
void NatalConjunctionFamilies(TTemplateRun& run);     // plain and MATER conjunctions, per object
void NatalRulerFamily(TTemplateRun& run);             // ruler of the cusp, [INSERT RULER OF ASCENDANT]
void NatalAnyPlanetInHouseFamily(TTemplateRun& run);  // [INTERP_NATAL_ANY_PLANET_IS_IN_HOUSE(Hn)]
void NatalMaterFirstFamily(TTemplateRun& run);        // ..._MATER_FIRST(Hn)
void NatalMaterLastFamily(TTemplateRun& run);         // ..._MATER_LAST

// Archetype bars: [CRD_SCALE] .. [NEE_SCALE].
void ArchetypeBarFamily(TTemplateRun& run);

// Synastry scales and aspects.
void SynastryHouseVerdictFamily(TTemplateRun& run);   // [SYNASTRY_SCALE(n)]
void SynastryPlanetInHouseFamily(TTemplateRun& run);  // [SYNASTRY_SCALE_PLANET_IN_HOUSE]
void SynastryPlanetDefFamily(TTemplateRun& run);      // [SYNASTRY_SCALE_PLANET_DEF_xxx]
void SynastryHarmonicBarFamily(TTemplateRun& run);    // [CALCULATE_SYNASTRY_HARMONIC_SCALE]
void SynastryDensityBarFamily(TTemplateRun& run);     // [CALCULATE_SYNASTRY_DENSITY_SCALE]
void SynastryAspectsFamily(TTemplateRun& run);        // {SYNASTRY_ASPECTS_INTERP(n)}, eight calls
