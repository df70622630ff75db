// Every text-file reader fed mutated copies of a small valid file: none may
// crash, trip a sanitizer or raise anything but the program's own error, and
// none may let a count in the file size its tables beyond what the file
// holds. The test run takes a short fixed slice; a developer runs more with
//
//   KELVO_FUZZ_INPUTS=200000 KELVO_FUZZ_SEED=7 build-test/tests/test_fuzz --gtest_filter='*LCF*'
//
// (the seed picks another slice of mutations). Each reader prints the
// inputs tried and the peak resident memory of the process after them (under
// AddressSanitizer this includes its quarantine of freed memory).
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "sim/AnnualMultFile.h"
#include "formats/AttributeFiles.h"
#include "formats/DefinitionFiles.h"
#include "formats/InitialConditions.h"
#include "formats/LFMFile.h"
#include "formats/LocationFile.h"
#include "formats/MultiplierFile.h"
#include "formats/ProjectFile.h"
#include "formats/ScenarioFile.h"
#include "formats/pathway_fixture.h"
#include "multipliers/annual/TemporalMults.h"
#include "multipliers/annual/YearSequenceGroups.h"
#include "multipliers/landscape/LCFFile.h"
#include "multipliers/landscape/LandChgEditor.h"
#include "multipliers/landscape/TrendFile.h"
#include "multipliers/landscape/VariationMenu.h"
#include "multipliers/landscape_fixture.h"
#include "platform/rng.h"
#include "platform/textio.h"
#include "seqforge/seqforge_files.h"
#include "store/CProject.h"

namespace {

// Reads a base-10 whole number from the environment and falls back only when the variable is unset
// or empty; strtol yields 0 for text with no leading digits, so KELVO_FUZZ_INPUTS=abc runs no
// inputs instead of the default 40.
long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// A high-water mark for the whole process, not per reader, so each printed figure also covers
// every reader fuzzed before it; Fuzz divides by 1024 to turn kibibytes into MiB.
long MaxRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Mutations that reach the readers' weak spots: numbers swapped for
// extreme ones (counts above all), cut, doubled and shuffled pieces, stray
// bytes, a byte-order mark and other line ends.
class Mutator {
public:
    // The seed alone fixes the sequence of draws, so rerunning with the same seed reproduces the
    // same mutated input at the same index.
    explicit Mutator(uint64_t seed) : seed_(seed) {}

    // Takes the string by value and applies one to three steps to that copy; Below(3) gives 0, 1
    // or 2.
    std::string Mutate(std::string s) {
        const int steps = 1 + static_cast<int>(Below(3));
        for (int k = 0; k < steps; ++k) Step(s);
        return s;
    }

private:
    // Draws are indexed by a counter that is bumped before use, so the first draw is at position 1
    // and draw k depends only on the seed and k.
    uint64_t Next() { return Rng::RawAt(seed_, ++n_); }
    // Maps a draw into [0, n); n of 0 returns 0 instead of taking a remainder by zero.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }

    void Step(std::string& s) {
        // Limits of 16- and 32-bit integers, values beyond double range, a NaN and a non-number,
        // meant to land where a reader expects a count or a size.
        static const char* const kNumbers[] = {"32767", "-32768", "2147483647", "-1",  "0",     "65536",
                                               "1e309", "-1e309", "1E+38",      "NaN", "99999", "x"};
        // Ranges over 0..size inclusive, so an insertion can land at the very end and resize(at)
        // can keep the whole string.
        const std::size_t at = Below(s.size() + 1);
        // Cases 0 and 1 share one branch and the default takes 9, so replacing a number is twice
        // as likely as any other single step.
        switch (Below(10)) {
        case 0:
        case 1: {  // a number replaced
            // Skips forward from at to the next digit; if none follows, b and e reach the end and
            // the number is appended. A run like 12.5 is replaced whole but a sign before it
            // stays, so with "x" the text " 40 " becomes " x ".
            std::size_t b = at;
            while (b < s.size() && !std::isdigit(static_cast<unsigned char>(s[b]))) ++b;
            std::size_t e = b;
            while (e < s.size() && (std::isdigit(static_cast<unsigned char>(s[e])) || s[e] == '.')) ++e;
            s.replace(b, e - b, kNumbers[Below(std::size(kNumbers))]);
            break;
        }
        case 2:
            // One byte overwritten in place; skipped on an empty string, where there is no byte to
            // pick.
            if (!s.empty()) s[Below(s.size())] = static_cast<char>(Next());
            break;
        // Inserts one to four copies of a single random byte.
        case 3: s.insert(at, 1 + Below(4), static_cast<char>(Next())); break;
        // Removes up to 15 bytes; std::string clips the count at the end of the string.
        case 4: s.erase(at, Below(16)); break;
        case 5: {  // a piece doubled
            // The length is capped both by the bytes left after at and by 200, so substr never
            // reaches past the end; with at equal to the size the length is 0 and nothing changes.
            const std::size_t len = Below(std::min<std::size_t>(s.size() - std::min(at, s.size()), 200) + 1);
            s.insert(at, s.substr(at, len));
            break;
        }
        // Cuts the file short at at.
        case 6: s.resize(at); break;
        case 7: s.insert(0, "\xEF\xBB\xBF"); break;
        case 8: {  // other line ends
            // The valid samples use CRLF, so this turns every pair into a lone LF or a lone CR;
            // each replacement shortens the string by one byte, so the loop ends.
            const char* to = Below(2) ? "\n" : "\r";
            for (std::size_t p = 0; (p = s.find("\r\n", p)) != std::string::npos;) s.replace(p, 2, to);
            break;
        }
        default: {  // random bytes
            // One to 64 arbitrary bytes, NUL included.
            std::string junk(1 + Below(64), '\0');
            for (char& ch : junk) ch = static_cast<char>(Next());
            s.insert(at, junk);
            break;
        }
        }
    }

    // Fixed at construction; only n_ advances.
    uint64_t seed_;
    // Number of draws so far.
    uint64_t n_ = 0;
};

// Feeds the reader the valid file and then mutated copies of it. `read`
// writes the bytes where its reader looks and reads them; `reset` puts back
// the model the reader starts from.
void Fuzz(const char* reader, const std::string& valid, const std::function<void()>& reset,
          const std::function<void(const std::string&)>& read) {
    // Forty inputs by default keep the regular test run short; the environment variables widen or
    // shift the slice.
    const long inputs = EnvNumber("KELVO_FUZZ_INPUTS", 40);
    Mutator mutator(static_cast<uint64_t>(EnvNumber("KELVO_FUZZ_SEED", 1)));
    for (long i = 0; i < inputs; ++i) {
        // Input 0 is the unmutated file, so the normal path runs once per reader; every later
        // input mutates the valid text afresh rather than building on the previous mutation.
        const std::string bytes = i == 0 ? valid : mutator.Mutate(valid);
        // Runs before every input so that state left by an earlier, possibly half-finished read
        // cannot shape the next one.
        reset();
        try {
            read(bytes);
        } catch (const KelvoError&) {
            // A refusal reported as the program's own error is an answer.
        } catch (const std::exception& e) {
            // Any other standard exception fails the test with the reader's name and the input
            // index, which together with the seed identify the bytes. Exceptions not derived from
            // std::exception are not caught here and end the test.
            ADD_FAILURE() << reader << " input " << i << " raised " << e.what();
        }
    }
    std::printf("%s: %ld inputs, peak resident memory %ld MiB\n", reader, inputs, MaxRssKiB() / 1024);
}

// ---- pathway-family files on the two-region model ------------------------------

const char* const kPVT =
    "Example\r\n"
    " 1 Northern 3 \r\n"
    "     1001  3 410 0  40  1002  0  2 \r\n"
    "         FIRE Fire           1003  0  0 False\r\n"
    "         GRAZ Grazing        1001  5  5 true\r\n"
    "     1002  1 420 41  80  1003  0  0 \r\n"
    "     1003  2 410 0  999  1003  0  1 \r\n"
    "         FIRE Fire           1001  0  0\r\n";

// The older pathway layout, fuzzed through the same ImportPVT call as kPVT.
const char* const kOldPVT =
    "Old\r\n"
    " 4 Set 2 \r\n"
    "1 1 Seed 1000 Pine 0 9 2 1000 1\r\n"
    "1001 Fire 2 0 1000 0\r\n"
    "2 2 Pole 1000 Pine 10 99 2 1000 0\r\n";

// Used both as the scenario sample and as the fixed scenario file beside each fuzzed pathway file.
const char* const kSCN =
    "Scen title\r\n"
    " 1 Scen 0  100  2 \r\n"
    "  1 Reg1       2 \r\n"
    "     1 Northern   1001 2 \r\n"
    "       FIRE Fire .05\r\n"
    "\r\n"
    "       GRAZ Grazing .1 0 999 0\r\n"
    "     1 Northern   1003 1 \r\n"
    "       FIRE Fire 5E-02 10 20 3\r\n"
    "  2 Reg2       0 \r\n";

// Builds the two-region model once and keeps a copy, so each input can start from the same state
// without rebuilding it.
class PathwayFuzz : public PathwayTest {
protected:
    PathwayFuzz() {
        TwoRegionModel();
        base_ = m;
    }
    // Restores the copy, drops messages shown by the previous input, and then sets gBulkLoad, so
    // every input starts with the flag on whatever the copy held.
    void Reset() {
        m = base_;
        shown().clear();
        m.gBulkLoad = true;
    }
    Model base_;
};

TEST_F(PathwayFuzz, PathwayFileBothLayouts) {
    for (const char* valid : {kPVT, kOldPVT}) {
        Fuzz("PVT", valid, [&] { Reset(); }, [&](const std::string& bytes) {
            // Slots 2 and 3 get fixed valid scenario and location files on each input, so only the
            // pathway bytes vary.
            m.ScenarioHeader.FileNames[1] = Write("f.PVT", bytes);
            m.ScenarioHeader.FileNames[2] = Write("f.SCN", kSCN);
            m.ScenarioHeader.FileNames[3] = Write("f.LOC", " 1  3  410  3\r\n");
            long result = 0;
            // The result is not checked; the test only requires that the import neither crashes
            // nor throws a foreign exception.
            ImportPVT(result);
        });
    }
}

TEST_F(PathwayFuzz, ScenarioFile) {
    Fuzz("SCN", kSCN, [&] { Reset(); }, [&](const std::string& bytes) {
        m.ScenarioHeader.FileNames[2] = Write("f.SCN", bytes);
        ReadScenarioFile();
    });
}

TEST_F(PathwayFuzz, LocationFile) {
    Fuzz("LOC", " 1  3  410  3\r\n 1  1  410  5\r\n 1  2  420  7\r\n", [&] { Reset(); },
         [&](const std::string& bytes) {
             m.ScenarioHeader.FileNames[3] = Write("f.LOC", bytes);
             ReadLocationFile();
         });
}

TEST_F(PathwayFuzz, InitialConditionsFile) {
    Fuzz("IC", "1 410 .25 0 9 0\r\n2 410 .5 10 39 0\r\n3 410 .25 40 999 2\r\n-999 100\r\n-9999 5\r\n",
         [&] { Reset(); },
         [&](const std::string& bytes) {
             textFiles().gICFileName = Write("f.ic", bytes);
             InitialConditionsRead ic;
             // Applies only what the reader accepted, so the apply step is fuzzed with every input
             // the reader lets through.
             if (ReadInitialConditions(ic)) ApplyInitialConditions(ic);
         });
}

TEST_F(PathwayFuzz, AttributeFileWithDescriptorsAndCalculatedSection) {
    // The descriptor file that the attribute lines name by full path; it is written once and never
    // mutated.
    Write("notes.DES", " 1, 1001 1 \r\n\"Young stand\"\r\n 1, 1002\r\n\"Older\"\r\n");
    const std::string att = " 1, 3,\"A\", \"B\", \"Notes\"\r\n"
                            " 1, 3,\"Level\", \"Numerical\", \"Text filename\"\r\n"
                            " 1, 3,\"\", \"ha\", \"\"\r\n"
                            " 1, 1001,\"x\", 1, \"" + Path("notes.DES") + "\"\r\n"
                            " 1, 1002,\"y\", 2.5, \"" + Path("notes.DES") + "\"\r\n"
                            " 1, -9999, 1, 1, 10\r\n";
    Fuzz("ATT", att, [&] {
        Reset();
        // A fresh project for each input, so one read cannot leave project contents behind for the
        // next.
        gProject() = std::make_shared<CProject>();
    }, [&](const std::string& bytes) {
        m.gAttFileName = Write("f.ATT", bytes);
        ReadAttributeFile();
    });
    // Released so later tests do not see the project.
    gProject().reset();
}

TEST_F(PathwayFuzz, ProjectFileSettings) {
    const std::string prj = "Dists: d.txt\r\nPVT: a.PVT\r\nAtts: \r\nPFormatOut: a.csv,b.csv\r\n"
                            "GOptions: FTFFFTFFF,2\r\nDoLCF: true\r\nRegion:2\r\n"
                            "Times: 100, 1, 100, -1, -1, -1, -1\r\nSize: 500, 20\r\nMC: 2\r\n"
                            "Batch:  1 , 1, 100\r\nMCSeq: 2\r\n";
    Fuzz("PRJ", prj, [&] { Reset(); }, [&](const std::string& bytes) {
        textio::TextReader in(bytes);
        ParseProjectFile(in, 100);
    });
}

TEST_F(PathwayFuzz, DefinitionFiles) {
    // Shared by all five runs and never checked.
    bool notRead = false;
    // The paired definition files are fuzzed one side at a time while the other side is rewritten
    // valid on each input.
    Fuzz("DISTCODE", "A 2.9 31 0 Alpha\r\nB 40 0 0 Beta\r\n", [&] { Reset(); }, [&](const std::string& bytes) {
        ReadDistcode(Write("d.txt", bytes), Write("g.txt", " 2.5  Two\r\n 3.5  Four\r\n 1  One\r\n"), notRead);
    });
    Fuzz("DISTGRP", " 2.5  Two\r\n 3.5  Four\r\n 1  One\r\n", [&] { Reset(); }, [&](const std::string& bytes) {
        ReadDistcode(Write("d.txt", "A 2.9 31 0 Alpha\r\nB 40 0 0 Beta\r\n"), Write("g.txt", bytes), notRead);
    });
    Fuzz("COVER", "410 Forest\r\n420 Grass\r\n430 Shrub\r\n", [&] { Reset(); }, [&](const std::string& bytes) {
        ReadCoverTypeFiles(Write("c.txt", bytes), Write("cc.txt", "410 FOR\r\n"), notRead);
    });
    Fuzz("COVERCODE", "410 FOR\r\n420 GRS\r\n", [&] { Reset(); }, [&](const std::string& bytes) {
        ReadCoverTypeFiles(Write("c.txt", "410 Forest\r\n420 Grass\r\n"), Write("cc.txt", bytes), notRead);
    });
    Fuzz("STAGE", "2.7 Pole Pole_timber\r\n120 Big Big\r\n0 Zero Bare\r\n", [&] { Reset(); },
         [&](const std::string& bytes) { ReadStageFile(Write("s.txt", bytes), notRead); });
}

// ---- multiplier files on the three-type landscape model -----------------------------

class MultiplierFuzz : public LandscapeTest {
protected:
    // Keeps a copy of the landscape model as the fixture built it.
    MultiplierFuzz() { base_ = m; }
    void Reset() {
        m = base_;
        shown().clear();
        m.gBulkLoad = true;
    }
    Model base_;
};

TEST_F(MultiplierFuzz, TransitionMultiplierFile) {
    Fuzz("MLT", "-999\r\n 1 10\r\n 1  5  10  2  3\r\n-9999\r\n 1000  1.5  2  10  20\r\n 2000  1  1\r\n",
         [&] { Reset(); }, [&](const std::string& bytes) {
             m.gMultFileName = Write("f.mlt", bytes);
             bool ok = false;
             // The success flag is ignored; only crashes and foreign exceptions count.
             ReadMultiplierFile(m.gProbMult, m.gGroupAreaLimits, ok);
         });
}

TEST_F(MultiplierFuzz, LandscapeFeedbackFiles) {
    Fuzz("LCF", " 2 \r\n\"A\",\"Cover\",0.5,10,20,0,0,2\r\n1000\r\n2000\r\n\"B\",\"Cover\",1,5,0,0,0,1\r\n3000\r\n",
         [&] { Reset(); }, [&](const std::string& bytes) {
             m.gProjectFiles(9) = Write("f.LCF", bytes);
             // Slot 10 is cleared so the LCF open cannot pick up the LFM file that the next run
             // writes there.
             m.gProjectFiles(10).clear();
             landscape::MenuVarLCFOpen_Click();
         });
    Fuzz("LFM", "1000 1 2 3 4 5 6\r\n2000 .5 1 1 1 1 2\r\n", [&] { Reset(); }, [&](const std::string& bytes) {
        m.gProjectFiles(10) = Write("f.LFM", bytes);
        // Three rows of six cells for the reader to fill; the sample rows carry six numbers after
        // the first.
        MArray<Variant, 2> table(3, 6);
        bool ok = false;
        ReadLFMFile(table, ok);
    });
}

TEST_F(MultiplierFuzz, VariationFiles) {
    const std::string ysg = " 2 \r\n\"Dry\"  10  20  40  20  10  2 \r\n1000\r\n3000\r\n\"Wet\" 0 0 100 0 0 1\r\n2000\r\n";
    const std::string ytm = "1000 0.5 1 1 1.5 2\r\n2000 1 1 1 1 1\r\n";
    const std::string mse = " 2 \r\n 1 \"Dry\" 1\r\n 0 1000\r\n 1 .5\r\n 2 \"Dry\" 1\r\n 0 1000\r\n 1 .25\r\n";
    // Besides the usual restore, sizes gAnnualMults to MaxTimesteps by 3 and empties slots 1, 2, 4
    // and 5, so each open sees only the files this input writes.
    const auto reset = [&] {
        Reset();
        m.gAnnualMults.Redim(MaxTimesteps, 3);
        for (int slot : {1, 2, 4, 5}) m.gProjectFiles(slot).clear();
    };
    Fuzz("YSG", ysg, reset, [&](const std::string& bytes) {
        m.gProjectFiles(1) = Write("f.YSG", bytes);
        landscape::MenuVarOpen_Click();
    });
    Fuzz("YTM", ytm, reset, [&](const std::string& bytes) {
        // The YTM bytes are fuzzed while slot 1 holds the valid YSG beside them.
        m.gProjectFiles(1) = Write("f.YSG", ysg);
        m.gProjectFiles(2) = Write("f.YTM", bytes);
        landscape::MenuVarOpen_Click();
    });
    Fuzz("MSE", mse, reset, [&](const std::string& bytes) {
        m.gProjectFiles(4) = Write("f.MSE", bytes);
        landscape::MenuVarOpen_Click();
    });
    Fuzz("YSG editor", ysg, reset, [&](const std::string& bytes) {
        annual::YsgEditor editor;
        // UnknownYsgCode is caught here so that Fuzz does not count it as a failure.
        try {
            editor.LoadFrom(Write("e.YSG", bytes));
        } catch (const annual::UnknownYsgCode&) {
            // The window's load reports it.
        }
    });
}

TEST_F(MultiplierFuzz, TrendAndLandscapeConditionFiles) {
    Fuzz("TRD", "1000 100 0.5 0 1 50 2\r\n2000 10 1 20 2\r\n", [&] { Reset(); }, [&](const std::string& bytes) {
        m.gProjectFiles(8) = Write("f.TRD", bytes);
        landscape::MenuVarTrendOpen_Click();
    });
    Fuzz("LCM", "1000  1  -1  3 -1 -1 -1 2\r\n2000 -1\r\n", [&] { Reset(); }, [&](const std::string& bytes) {
        m.gProjectFiles(6) = Write("f.LCM", bytes);
        lcm::OpenLandscapeMultiplierFile();
    });
}

TEST_F(MultiplierFuzz, TemporalMultiplierCsv) {
    const std::string csv = "Transition Type,Simulation,Timestep,Multiplier\r\nFire,1,1,0.5\r\nInsects,1,2,2\r\n";
    Fuzz("Temporal CSV", csv, [&] { Reset(); }, [&](const std::string& bytes) {
        textio::TextReader in(bytes);
        CheckTempMultCSVHeader(in);
        // The callback discards each parsed row; only the parsing is under test.
        ReadTempMultCSVLines(in, 10, 100, [](int16_t, int16_t, int16_t, double) {});
    });
}

// ---- Seqforge's input files ----------------------------------------------------------

TEST(SeqforgeFuzz, GroupYearTypeAndParameterFiles) {
    // The Seqforge readers take their input from memory, so there is no model to restore between
    // inputs.
    const auto none = [] {};
    Fuzz("Seqforge YSG", " 2 \r\n\"Fire\" 10 20 40 20 10 2\r\n1001\r\n1002\r\n\"Wind\" 0 0 100 0 0 1\r\n1003\r\n", none,
         [](const std::string& bytes) {
             textio::TextReader in(bytes);
             seqforge::ReadYsgFile(in);
         });
    Fuzz("Seqforge YTM", "1001 .5 1 1 1.5 2\r\n1002 1 1 1 1 1\r\n", none, [](const std::string& bytes) {
        textio::TextReader in(bytes);
        seqforge::ReadYtmFile(in);
    });
    Fuzz("Seqforge PAR", " 2 \r\n\"Fire\",\"Wind\"\r\n\"Y\",\"N\"\r\n1,2\r\n3,4\r\n5,6\r\n7,8\r\n9,10\r\n", none,
         [](const std::string& bytes) {
             textio::TextReader in(bytes);
             seqforge::ReadParFile(in);
         });
}

}  // namespace
