/*
 * Builds the landscape test model that the LCF and trend editor tests share: three transition
 * types with codes and names, two group names, two regions and one pathway set with two classes.
 * It then sizes the trend, feedback and LCF arrays for three types. Each type gets a code number
 * from AddTransTypeCode and a 1-based index, and both look-up directions are filled so tests can
 * convert either way. The status strip is set to unmodified last, so a test sees only the changes
 * it makes itself.
 */
#pragma once
#include <string>

#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/RedimModelArrays.h"
#include "formats/formats_fixture.h"

// Types 1 "1000" Fire (group Disturb), 2 "2000" Insects (Disturb and Bugs),
// 3 "3000" Wind (no group, used by no pathway). Regions North and South.
// Pathway set 1: class 1 has Insects then Fire, class 2 Fire.
class LandscapeTest : public FormatsTest {
protected:
    LandscapeTest() {
        const char* codes[] = {"1000", "2000", "3000"};
        const char* names[] = {"Fire", "Insects", "Wind"};
        m.gTypeCodeByIndex.Redim(3);
        m.gTransTypeNames.Redim(3);
        m.gTransTypeGroups.Redim(3, 3);
        for (int i = 0; i < 3; ++i) {
            // gTypeCodeByIndex maps index to code number and gTransTypeIndex maps back, so both
            // must be written for each type; "2000" gets index 2, for example.
            const int16_t number = AddTransTypeCode(codes[i]);
            const int t = ++m.gNumTransTypes;
            m.gTypeCodeByIndex(t) = number;
            m.gTransTypeIndex(number) = static_cast<int16_t>(t);
            m.gTransTypeNames(t) = names[i];
        }
        m.gTransGroupNames(1) = "Disturb";
        m.gTransGroupNames(2) = "Bugs";
        m.gTransTypeGroups(1, 1) = 1;
        m.gTransTypeGroups(1, 2) = 2;
        m.gTransTypeGroups(2, 2) = 1;
        m.gTransTypeInUse.Redim(TransTypeInUseBound);
        // Only Fire and Insects are marked in use, and Wind stays 0.
        m.gTransTypeInUse(1) = m.gTransTypeInUse(2) = 1;
        m.gNumRegions = 2;
        RedimModelArrays(3);
        m.gRegionNames.Redim(2);
        m.gRegionNames(1) = "North";
        m.gRegionNames(2) = "South";
        m.gNumClasses = 2;
        m.gClassPathCount(1, 1) = 2;
        m.gClassPathCount(1, 2) = 1;
        // Path entries hold code numbers, not indices, hence Number(); class 1 lists Insects
        // (index 2) before Fire.
        m.gPathType(1, 1, 1) = Number(2);
        m.gPathType(1, 1, 2) = Number(1);
        m.gPathType(1, 2, 1) = Number(1);
        m.gTrendValues.Redim(3, 100);
        m.gTrendSteps.Redim(3, 100);
        m.gLandscapeMults.Redim(3, 7);
        m.gLFMults.Redim(3, 6);
        m.gTypeLCF.Redim(3);
        statusStrip().SetModified(false);
    }
    // Turns a type index into its code number, for filling pathways and writing expectations.
    int16_t Number(int t) const { return m.gTypeCodeByIndex(t); }
};
