-- Kelvo project database, schema version 22.
--
-- This file is the whole layout of a current project database: the build
-- makes Kelvo_Blank.mdb and Kelvo.mdb from it, and the upgrade steps bring an
-- older database to exactly these tables and columns.
--
-- Conventions
-- * Types are TEXT, INTEGER or REAL only, so no column turns a text into a
--   number. Yes/no columns are INTEGER: 0 is false, any other value true.
--   Dates and times are TEXT in the form 'YYYY-MM-DD HH:MM:SS' (local time),
--   which sorts in time order.
-- * Numbered keys are INTEGER PRIMARY KEY AUTOINCREMENT: a key is never given
--   out twice, so every save hands its rows new keys.
-- * Column order matters: rows are inserted by column position. New columns
--   of a table go at its end.
-- * Every table that belongs to a project or to a pathway set reaches
--   Project or PVT through foreign keys with ON DELETE CASCADE, so deleting a
--   project (and its pathway set) leaves no orphans, and a save that deletes
--   and re-inserts a project's definitions takes the rows that hang from
--   them along. Every foreign-key column has an index named
--   <table>_<column>, which keeps the cascades and the per-project queries
--   fast.
-- * Length limits and value rules are CHECK constraints whose name is the
--   message the user sees when a value breaks them.
-- * Names that the program looks up or sorts in SQL compare without regard
--   to case (COLLATE NOCASE).
-- * The database must be used with PRAGMA foreign_keys = ON.

-- Schema version: one row per version reached; the highest DBVersion is the
-- version of the database. Rows are only ever added.
CREATE TABLE tblDBVersion (
    DateUpdated TEXT NOT NULL,
    DBVersion INTEGER NOT NULL,
    Notes TEXT CONSTRAINT "Notes may hold at most 255 characters" CHECK (length(Notes) <= 255)
);

-- Settings of the whole database; exactly one row.
CREATE TABLE GlobalSettings (
    HideVariationMenu INTEGER DEFAULT 1,
    MaxGrp INTEGER DEFAULT 30 CONSTRAINT "MaxGrp must be greater than 0 and less than or equal to 255" CHECK (MaxGrp > 0 AND MaxGrp <= 255)
);

INSERT INTO GlobalSettings (HideVariationMenu, MaxGrp) VALUES (1, 30);

-- One row per project: identity, run, multiplier, graph and detailed-output
-- settings. The first four columns are filled by position when a project is
-- first saved. PVTID names the project's pathway set; RegionID its current
-- region (-1 when none, so it is no foreign key). TSD is no longer used.
CREATE TABLE Project (
    ProjectID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE CONSTRAINT "Project name may hold at most 50 characters" CHECK (length(Name) <= 50),
    Description TEXT CONSTRAINT "Project description may hold at most 65535 characters" CHECK (length(Description) <= 65535),
    DateCreated TEXT,
    DateModified TEXT,
    PVTID INTEGER,
    RegionID INTEGER,
    NumberMC INTEGER,
    MCSequence INTEGER,
    PSize INTEGER,
    BatchSequence TEXT,
    RandomSeed REAL,
    Years INTEGER,
    TSD INTEGER,
    DisableProbabilisticTransitions TEXT CONSTRAINT "DisableProbabilisticTransitions may hold at most 255 characters" CHECK (length(DisableProbabilisticTransitions) <= 255),
    DoVariations INTEGER,
    DoLandscape INTEGER,
    DoLCF INTEGER,
    DoTrend INTEGER,
    UseMult INTEGER,
    MultiplierOptions TEXT,
    PTMultiplierFilename TEXT,
    TrendRuleFilename TEXT,
    TemporalPatternFilename TEXT,
    NSEMultiplierFilename TEXT,
    MCMultiplierFilename TEXT,
    LandscapeDefinitionFilename TEXT,
    LandscapeMultiplierFilename TEXT,
    AttributesFilename TEXT,
    YearSequenceFilename TEXT,
    YearMultiplierFilename TEXT,
    GOptions TEXT,
    GMeanTimeInt TEXT,
    IndivResFilename TEXT,
    AllResFilename TEXT,
    FinalStateFilename TEXT,
    GTimeInt TEXT,
    AgeAfterTransition INTEGER,
    GNumStd INTEGER,
    GPercCT REAL,
    DOPath TEXT CONSTRAINT "DOPath may hold at most 255 characters" CHECK (length(DOPath) <= 255),
    DOSummSCEna INTEGER,
    DOSummSCTS INTEGER,
    DOSummTransEna INTEGER,
    DOSummTransTS INTEGER,
    DODetSCEna INTEGER,
    DODetSCTS INTEGER,
    DODetSCMin INTEGER,
    DODetTransEna INTEGER,
    DODetTransTS INTEGER,
    DODetTransMin INTEGER,
    DODetTransDeterm INTEGER,
    DODBOutputEna INTEGER,
    UseTSD INTEGER,
    DOTransByClassSummEna INTEGER,
    DOTransByClassSummTS INTEGER DEFAULT 1 CONSTRAINT "Timestep Interval must be greater than 0 and less than or equal to 1000" CHECK (DOTransByClassSummTS > 0 AND DOTransByClassSummTS <= 1000)
);

-- A project's pathway set, one per project; it goes with its project.
CREATE TABLE PVT (
    PVTID INTEGER PRIMARY KEY AUTOINCREMENT,
    PVTNo INTEGER,
    Name TEXT COLLATE NOCASE CONSTRAINT "Pathway set name may hold at most 50 characters" CHECK (length(Name) <= 50),
    Description TEXT CONSTRAINT "Pathway set description may hold at most 65535 characters" CHECK (length(Description) <= 65535)
);

CREATE TRIGGER Project_DeletePVT AFTER DELETE ON Project
WHEN OLD.PVTID IS NOT NULL
BEGIN
    DELETE FROM PVT WHERE PVTID = OLD.PVTID
        AND NOT EXISTS (SELECT 1 FROM Project WHERE PVTID = OLD.PVTID);
END;

-- Management regions of a pathway set; transitions are matched to their
-- region by Name.
CREATE TABLE Region (
    RegionID INTEGER PRIMARY KEY AUTOINCREMENT,
    PVTID INTEGER REFERENCES PVT (PVTID) ON DELETE CASCADE,
    RegionNumber INTEGER,
    Name TEXT COLLATE NOCASE,
    Description TEXT
);

-- Transition groups of a project; ProbabilisticTransitionGroup is the group
-- code.
CREATE TABLE ProbabilisticTransitionGroup (
    ProbabilisticTransitionGroupID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    ProbabilisticTransitionGroup INTEGER,
    Name TEXT COLLATE NOCASE,
    Description TEXT
);

-- Probabilistic transition types of a project; ProbabilisticTransitionType is
-- the type code.
CREATE TABLE ProbabilisticTransitionType (
    ProbabilisticTransitionTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    ProbabilisticTransitionType TEXT,
    Name TEXT COLLATE NOCASE,
    Description TEXT
);

-- Membership of a transition type in a group (up to three groups a type).
CREATE TABLE ProbTransGroupProbTrans (
    probabilisticTransitionGroupID INTEGER REFERENCES ProbabilisticTransitionGroup (ProbabilisticTransitionGroupID) ON DELETE CASCADE,
    probabilisticTransitionTypeID INTEGER REFERENCES ProbabilisticTransitionType (ProbabilisticTransitionTypeID) ON DELETE CASCADE
);

-- Cover types of a project; CoverType is the code.
CREATE TABLE CoverType (
    CoverTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    CoverType TEXT,
    Name TEXT COLLATE NOCASE,
    Abbreviation TEXT,
    Description TEXT
);

-- Structural stages of a project; StructuralStage is the code, 1..99.
CREATE TABLE StructuralStage (
    StructuralStageID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    StructuralStage INTEGER,
    Name TEXT COLLATE NOCASE,
    Abbreviation TEXT,
    Description TEXT
);

-- State classes: a cover type paired with a structural stage. Inserted by
-- position after the key.
CREATE TABLE StateClass (
    StateClassID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    CoverTypeID INTEGER REFERENCES CoverType (CoverTypeID) ON DELETE CASCADE,
    StructuralStageID INTEGER REFERENCES StructuralStage (StructuralStageID) ON DELETE CASCADE
);

-- Diagram slot of each class of a pathway set. Inserted by position after
-- the key.
CREATE TABLE Location (
    LocationID INTEGER PRIMARY KEY AUTOINCREMENT,
    PVTID INTEGER REFERENCES PVT (PVTID) ON DELETE CASCADE,
    LocationIndex INTEGER,
    CoverTypeID INTEGER REFERENCES CoverType (CoverTypeID) ON DELETE CASCADE,
    StructuralStageID INTEGER REFERENCES StructuralStage (StructuralStageID) ON DELETE CASCADE
);

-- Deterministic transition (successor and age window) of each class.
-- Inserted by position after the key. ToStateClassID is a plain number.
CREATE TABLE DeterministicTransition (
    DeterministicTransitionID INTEGER PRIMARY KEY AUTOINCREMENT,
    PVTID INTEGER REFERENCES PVT (PVTID) ON DELETE CASCADE,
    StateClassID INTEGER REFERENCES StateClass (StateClassID) ON DELETE CASCADE,
    ToStateClassID INTEGER,
    StartAge INTEGER,
    EndAge INTEGER
);

-- Probabilistic transitions, one row per pathway of a class and region.
-- Inserted by position after the key. ToStateClassID is 0 when the
-- destination has no class, so it is a plain number.
CREATE TABLE ProbabilisticTransition (
    ProbabilisticTransitionID INTEGER PRIMARY KEY AUTOINCREMENT,
    PVTID INTEGER REFERENCES PVT (PVTID) ON DELETE CASCADE,
    RegionID INTEGER REFERENCES Region (RegionID) ON DELETE CASCADE,
    ProbabilisticTransitionTypeID INTEGER REFERENCES ProbabilisticTransitionType (ProbabilisticTransitionTypeID) ON DELETE CASCADE,
    StateClassID INTEGER REFERENCES StateClass (StateClassID) ON DELETE CASCADE,
    ToStateClassID INTEGER,
    MinAge INTEGER,
    MaxAge INTEGER,
    Probability REAL,
    TSD INTEGER,
    RelativeAge INTEGER,
    KeepRelAge INTEGER,
    Proportion REAL,
    TSDmax INTEGER,
    RelTSD INTEGER
);

-- Initial conditions of one region of a project: area and maximum TSD.
-- Inserted by position after the key; one row per project and region.
CREATE TABLE InitialConditions (
    InitialConditionsID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT,
    Description TEXT,
    Area REAL,
    MaxTSD INTEGER,
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    RegionID INTEGER REFERENCES Region (RegionID) ON DELETE CASCADE
);

CREATE UNIQUE INDEX IC_UK ON InitialConditions (ProjectID, RegionID);

-- The share of a region's landscape that starts in a class, with its ages and
-- TSD.
CREATE TABLE InitialConditionsDetails (
    InitialConditionsID INTEGER REFERENCES InitialConditions (InitialConditionsID) ON DELETE CASCADE,
    StateClassID INTEGER REFERENCES StateClass (StateClassID) ON DELETE CASCADE,
    MinAge INTEGER,
    MaxAge INTEGER,
    TSD INTEGER,
    Proportion REAL
);

-- The TSD group of a transition type; at most one per type. Inserted by
-- position from the first column.
CREATE TABLE TSDGroup (
    ProjectID INTEGER NOT NULL REFERENCES Project (ProjectID) ON DELETE CASCADE,
    ProbabilisticTransitionTypeID INTEGER NOT NULL REFERENCES ProbabilisticTransitionType (ProbabilisticTransitionTypeID) ON DELETE CASCADE,
    ProbabilisticTransitionGroupID INTEGER NOT NULL REFERENCES ProbabilisticTransitionGroup (ProbabilisticTransitionGroupID) ON DELETE CASCADE,
    CONSTRAINT PrimaryKey PRIMARY KEY (ProjectID, ProbabilisticTransitionTypeID)
);

-- Area limit of a transition type; -1 means no limit.
CREATE TABLE AreaLimitByType (
    AreaLimitByTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProbabilisticTransitionTypeID INTEGER REFERENCES ProbabilisticTransitionType (ProbabilisticTransitionTypeID) ON UPDATE CASCADE ON DELETE CASCADE,
    AreaMin REAL,
    AreaMax REAL
);

-- Area limit of a transition group in one time interval (TimestepNum counts
-- the project's AreaLimitByGroupTimestep rows); -1 means no limit.
CREATE TABLE AreaLimitByGroup (
    AreaLimitByGroupID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProbabilisticTransitionGroupID INTEGER REFERENCES ProbabilisticTransitionGroup (ProbabilisticTransitionGroupID) ON UPDATE CASCADE ON DELETE CASCADE,
    TimestepNum INTEGER,
    AreaMin REAL,
    AreaMax REAL
);

-- The time intervals of a project's group area limits, by first timestep.
CREATE TABLE AreaLimitByGroupTimestep (
    AreaLimitByGroupTimestepID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProjectID INTEGER REFERENCES Project (ProjectID) ON UPDATE CASCADE ON DELETE CASCADE,
    StepStart INTEGER
);

-- Probability multiplier of a transition type in a region.
CREATE TABLE ProbabilisticTransitionMultipliers (
    ProbabilisticTransitionMultiplierID INTEGER PRIMARY KEY AUTOINCREMENT,
    RegionID INTEGER REFERENCES Region (RegionID) ON DELETE CASCADE,
    ProbabilisticTransitionTypeID INTEGER REFERENCES ProbabilisticTransitionType (ProbabilisticTransitionTypeID) ON DELETE CASCADE,
    Multiplier REAL
);

-- Multiplier of a transition type in one simulation and timestep; only
-- values other than 1 are stored.
CREATE TABLE TemporalMultiplier (
    TemporalMultiplierID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProbabilisticTransitionTypeID INTEGER REFERENCES ProbabilisticTransitionType (ProbabilisticTransitionTypeID) ON UPDATE CASCADE ON DELETE CASCADE,
    Simulation INTEGER,
    TimeStep INTEGER,
    Multiplier REAL
);

-- Calculated attributes of a project.
CREATE TABLE CalculatedAttribute (
    CalculatedAttributeID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    Name TEXT NOT NULL COLLATE NOCASE CONSTRAINT "Attribute name may hold at most 50 characters" CHECK (length(Name) <= 50),
    Units TEXT CONSTRAINT "Units may hold at most 50 characters" CHECK (length(Units) <= 50),
    Description TEXT
);

-- Quantity of a calculated attribute per unit area of a class or of a
-- transition type.
CREATE TABLE CalculatedAttributeValue (
    CalculatedAttributeValueID INTEGER PRIMARY KEY AUTOINCREMENT,
    CalculatedAttributeID INTEGER REFERENCES CalculatedAttribute (CalculatedAttributeID) ON UPDATE CASCADE ON DELETE CASCADE,
    StateClassID INTEGER REFERENCES StateClass (StateClassID) ON DELETE CASCADE,
    ProbabilisticTransitionTypeID INTEGER REFERENCES ProbabilisticTransitionType (ProbabilisticTransitionTypeID) ON DELETE CASCADE,
    Quantity REAL
);

-- Target range of a calculated attribute per timestep, over a span of
-- timesteps.
CREATE TABLE CalculatedAttributeLimit (
    CalculatedAttributeLimitID INTEGER PRIMARY KEY AUTOINCREMENT,
    CalculatedAttributeID INTEGER REFERENCES CalculatedAttribute (CalculatedAttributeID) ON UPDATE CASCADE ON DELETE CASCADE,
    StepStart INTEGER,
    StepEnd INTEGER,
    LimitMin REAL,
    LimitMax REAL
);

-- Stored output: each class's share at the last timestep (mean, minimum,
-- maximum, standard deviation). Inserted by position from the first column.
CREATE TABLE OutputEndingConditions (
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    StateClassID INTEGER REFERENCES StateClass (StateClassID) ON DELETE CASCADE,
    ECPercent REAL,
    ECmin REAL,
    ECmax REAL,
    ECSD REAL
);

-- Stored output: mean of a transition group over one mean interval.
-- Inserted by position from the first column.
CREATE TABLE OutputProbabilisticTransitionMean (
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    ProbabilisticTransitionGroupID INTEGER REFERENCES ProbabilisticTransitionGroup (ProbabilisticTransitionGroupID) ON DELETE CASCADE,
    IntervalStart INTEGER,
    IntervalEnd INTEGER,
    MeanPercent REAL
);

-- Stored output: when it was produced and from how many simulations; a row
-- here marks that the project has stored output. Inserted by position.
CREATE TABLE OutputTime (
    ProjectID INTEGER REFERENCES Project (ProjectID) ON DELETE CASCADE,
    OutputTime TEXT,
    NumberMC INTEGER
);

-- Indexes of the foreign-key columns.
CREATE INDEX Region_PVTID ON Region (PVTID);
CREATE INDEX ProbabilisticTransitionGroup_ProjectID ON ProbabilisticTransitionGroup (ProjectID);
CREATE INDEX ProbabilisticTransitionType_ProjectID ON ProbabilisticTransitionType (ProjectID);
CREATE INDEX ProbTransGroupProbTrans_probabilisticTransitionGroupID ON ProbTransGroupProbTrans (probabilisticTransitionGroupID);
CREATE INDEX ProbTransGroupProbTrans_probabilisticTransitionTypeID ON ProbTransGroupProbTrans (probabilisticTransitionTypeID);
CREATE INDEX CoverType_ProjectID ON CoverType (ProjectID);
CREATE INDEX StructuralStage_ProjectID ON StructuralStage (ProjectID);
CREATE INDEX StateClass_ProjectID ON StateClass (ProjectID);
CREATE INDEX StateClass_CoverTypeID ON StateClass (CoverTypeID);
CREATE INDEX StateClass_StructuralStageID ON StateClass (StructuralStageID);
CREATE INDEX Location_PVTID ON Location (PVTID);
CREATE INDEX Location_CoverTypeID ON Location (CoverTypeID);
CREATE INDEX Location_StructuralStageID ON Location (StructuralStageID);
CREATE INDEX DeterministicTransition_PVTID ON DeterministicTransition (PVTID);
CREATE INDEX DeterministicTransition_StateClassID ON DeterministicTransition (StateClassID);
CREATE INDEX ProbabilisticTransition_PVTID ON ProbabilisticTransition (PVTID);
CREATE INDEX ProbabilisticTransition_RegionID ON ProbabilisticTransition (RegionID);
CREATE INDEX ProbabilisticTransition_ProbabilisticTransitionTypeID ON ProbabilisticTransition (ProbabilisticTransitionTypeID);
CREATE INDEX ProbabilisticTransition_StateClassID ON ProbabilisticTransition (StateClassID);
CREATE INDEX InitialConditions_ProjectID ON InitialConditions (ProjectID);
CREATE INDEX InitialConditions_RegionID ON InitialConditions (RegionID);
CREATE INDEX InitialConditionsDetails_InitialConditionsID ON InitialConditionsDetails (InitialConditionsID);
CREATE INDEX InitialConditionsDetails_StateClassID ON InitialConditionsDetails (StateClassID);
CREATE INDEX TSDGroup_ProjectID ON TSDGroup (ProjectID);
CREATE INDEX TSDGroup_ProbabilisticTransitionTypeID ON TSDGroup (ProbabilisticTransitionTypeID);
CREATE INDEX TSDGroup_ProbabilisticTransitionGroupID ON TSDGroup (ProbabilisticTransitionGroupID);
CREATE INDEX AreaLimitByType_ProbabilisticTransitionTypeID ON AreaLimitByType (ProbabilisticTransitionTypeID);
CREATE INDEX AreaLimitByGroup_ProbabilisticTransitionGroupID ON AreaLimitByGroup (ProbabilisticTransitionGroupID);
CREATE INDEX AreaLimitByGroupTimestep_ProjectID ON AreaLimitByGroupTimestep (ProjectID);
CREATE INDEX ProbabilisticTransitionMultipliers_RegionID ON ProbabilisticTransitionMultipliers (RegionID);
CREATE INDEX ProbabilisticTransitionMultipliers_ProbabilisticTransitionTypeID ON ProbabilisticTransitionMultipliers (ProbabilisticTransitionTypeID);
CREATE INDEX TemporalMultiplier_ProbabilisticTransitionTypeID ON TemporalMultiplier (ProbabilisticTransitionTypeID);
CREATE INDEX CalculatedAttribute_ProjectID ON CalculatedAttribute (ProjectID);
CREATE INDEX CalculatedAttributeValue_CalculatedAttributeID ON CalculatedAttributeValue (CalculatedAttributeID);
CREATE INDEX CalculatedAttributeValue_StateClassID ON CalculatedAttributeValue (StateClassID);
CREATE INDEX CalculatedAttributeValue_ProbabilisticTransitionTypeID ON CalculatedAttributeValue (ProbabilisticTransitionTypeID);
CREATE INDEX CalculatedAttributeLimit_CalculatedAttributeID ON CalculatedAttributeLimit (CalculatedAttributeID);
CREATE INDEX OutputEndingConditions_ProjectID ON OutputEndingConditions (ProjectID);
CREATE INDEX OutputEndingConditions_StateClassID ON OutputEndingConditions (StateClassID);
CREATE INDEX OutputProbabilisticTransitionMean_ProjectID ON OutputProbabilisticTransitionMean (ProjectID);
CREATE INDEX OutputProbabilisticTransitionMean_ProbabilisticTransitionGroupID ON OutputProbabilisticTransitionMean (ProbabilisticTransitionGroupID);
CREATE INDEX OutputTime_ProjectID ON OutputTime (ProjectID);
