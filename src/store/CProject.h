#pragma once
// The open project: its key in the database, whether it has unsaved changes,
// its five attribute sets, its detailed-output settings and the log of the
// import of calculated attributes from an attribute file.
#include <cstdint>
#include <memory>
#include <string>

#include "attributes/CAttrs.h"
#include "core/model/MArray.h"
#include "core/model/Variant.h"
#include "sim/CLogFile.h"
#include "sim/run_input.h"

class CDetailedOutput;
class clsDBEngine;

class CProject {
public:
    CProject();
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // Changes among the four sets read from the attribute file.
    bool AttrModified() const;
    void AttrModified(bool v);

    void Modified(bool v) { modified_ = v; }
    // The stored flag, or a change among the calculated, numeric or
    // categorical attributes.
    bool Modified() const;

    // A new key marks the project changed; the same key changes nothing.
    void ID(int32_t v);
    int32_t ID() const { return id_; }

    const std::shared_ptr<CAttrs>& AttCalcs() const { return attCalcs_; }
    void AttCalcs(std::shared_ptr<CAttrs> v) { attCalcs_ = Required(std::move(v)); }
    const std::shared_ptr<CAttrs>& AttrNumerics() const { return attrNumerics_; }
    void AttrNumerics(std::shared_ptr<CAttrs> v) { attrNumerics_ = Required(std::move(v)); }
    const std::shared_ptr<CAttrs>& AttrCategoricals() const { return attrCategoricals_; }
    void AttrCategoricals(std::shared_ptr<CAttrs> v) { attrCategoricals_ = Required(std::move(v)); }
    const std::shared_ptr<CAttrs>& AttrPictures() const { return attrPictures_; }
    void AttrPictures(std::shared_ptr<CAttrs> v) { attrPictures_ = Required(std::move(v)); }
    const std::shared_ptr<CAttrs>& AttrText() const { return attrText_; }
    void AttrText(std::shared_ptr<CAttrs> v) { attrText_ = Required(std::move(v)); }

    // Replaces the calculated attributes with those of an attribute file,
    // logging each step in the import log. Negative on failure.
    int32_t LoadAttCalcs(const std::string& path);

    // The file attributes (categorical, numeric, text file, picture file,
    // in that order) as arrays by attribute index k: kinds 0..3, names,
    // units, classValues(class, k), categories(j, k) of categorical ones
    // and textFiles(class, 1, k). With no file attribute maxIndex is -1 and
    // the arrays keep what they held.
    void GetAttrArrays(int16_t& maxIndex, MArray<int32_t, 1>& kinds, MArray<std::string, 1>& names,
                       MArray<std::string, 1>& units, MArray<Variant, 2>& classValues,
                       MArray<std::string, 2>& categories, MArray<std::string, 3>& textFiles) const;

    // The calculated attributes to and from the database (-1 without one).
    int32_t Save(clsDBEngine* db);
    int32_t Load(clsDBEngine* db);

    const std::shared_ptr<CDetailedOutput>& detailedOutput() const { return detailedOutput_; }
    void detailedOutput(std::shared_ptr<CDetailedOutput> v) { detailedOutput_ = std::move(v); }

    CLogFile& log() { return log_; }

private:
    static std::shared_ptr<CAttrs> Required(std::shared_ptr<CAttrs> v);

    bool modified_ = true;
    int32_t id_ = 0;
    std::shared_ptr<CAttrs> attCalcs_ = std::make_shared<CAttrs>();
    std::shared_ptr<CAttrs> attrNumerics_ = std::make_shared<CAttrs>();
    std::shared_ptr<CAttrs> attrCategoricals_ = std::make_shared<CAttrs>();
    std::shared_ptr<CAttrs> attrPictures_ = std::make_shared<CAttrs>();
    std::shared_ptr<CAttrs> attrText_ = std::make_shared<CAttrs>();
    CLogFile log_;
    std::shared_ptr<CDetailedOutput> detailedOutput_;
};

// What a run takes of the project's attributes: the calculated set's
// arrays and the file attributes as GetAttrArrays lays them out.
sim::RunAttributeArrays GetRunAttributeArrays(const CProject& project);

// The open project; empty while none is open.
std::shared_ptr<CProject>& gProject();
