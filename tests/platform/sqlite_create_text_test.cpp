/*
 * CreateTableText edits single column or table definitions inside a CREATE TABLE statement while
 * keeping the rest of the text as written. kTable mixes the hard cases: inline references with
 * actions, a trailing comment holding commas and parentheses, a quoted constraint name with a
 * comma, a CHECK expression, a negative default and a named deferred reference.
 */
#include "platform/sqlite_create_text.h"

#include <gtest/gtest.h>

namespace {
const std::string kTable =
    "CREATE TABLE Region (\n"
    "    RegionID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "    PVTID INTEGER REFERENCES PVT (PVTID) ON DELETE CASCADE ON UPDATE NO ACTION, -- the set, (a, b)\n"
    "    Name TEXT(30) COLLATE NOCASE CONSTRAINT \"Name, at most 30\" CHECK (length(Name) <= 30),\n"
    "    Size REAL DEFAULT -1.5 NOT NULL,\n"
    "    Other INTEGER CONSTRAINT own REFERENCES Other(ID) DEFERRABLE INITIALLY DEFERRED,\n"
    "    CONSTRAINT pk2 FOREIGN KEY (Size) REFERENCES S (ID)\n"
    ")";
}

TEST(CreateTableText, UnchangedTextComesBackAsWritten) {
    EXPECT_EQ(CreateTableText(kTable).Sql(), kTable);
}

TEST(CreateTableText, EditsOneDefinitionAndKeepsTheRest) {
    CreateTableText t(kTable);
    // Column names match without regard to case: name edits Name.
    t.SetColumnType("name", "VARCHAR(255)");
    // An empty default removes DEFAULT -1.5 and leaves NOT NULL in place.
    t.SetColumnDefault("Size", "");
    // A new default goes at the end of the definition, before its comma and its comment.
    t.SetColumnDefault("PVTID", "7");
    t.AddColumnConstraint("RegionID", "NOT NULL");
    // A new table constraint needs a comma after the previous last definition.
    t.AddTableConstraint("UNIQUE (Name)");
    EXPECT_EQ(t.Sql(),
              "CREATE TABLE Region (\n"
              "    RegionID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\n"
              "    PVTID INTEGER REFERENCES PVT (PVTID) ON DELETE CASCADE ON UPDATE NO ACTION DEFAULT 7, -- the set, (a, b)\n"
              "    Name VARCHAR(255) COLLATE NOCASE CONSTRAINT \"Name, at most 30\" CHECK (length(Name) <= 30),\n"
              "    Size REAL NOT NULL,\n"
              "    Other INTEGER CONSTRAINT own REFERENCES Other(ID) DEFERRABLE INITIALLY DEFERRED,\n"
              "    CONSTRAINT pk2 FOREIGN KEY (Size) REFERENCES S (ID),\n"
              "    UNIQUE (Name)\n"
              ")");
    // PVT appears only as a referenced table, so HasColumn does not find it.
    EXPECT_FALSE(t.HasColumn("PVT"));
    EXPECT_TRUE(t.HasColumn("size"));
}

TEST(CreateTableText, RemovesForeignKeysInDeclarationOrder) {
    CreateTableText t(kTable);
    // Indexes follow the foreign keys still present, so after index 1 goes both later removals use
    // 0, and false means none is left.
    EXPECT_TRUE(t.RemoveForeignKey(1));  // Other's, with its name and deferral
    EXPECT_TRUE(t.RemoveForeignKey(0));  // PVTID's
    EXPECT_TRUE(t.RemoveForeignKey(0));  // the table constraint
    EXPECT_FALSE(t.RemoveForeignKey(0));
    // Removing the last table definition also drops the comma before it, so Other INTEGER ends the
    // list.
    EXPECT_EQ(t.Sql(),
              "CREATE TABLE Region (\n"
              "    RegionID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
              "    PVTID INTEGER, -- the set, (a, b)\n"
              "    Name TEXT(30) COLLATE NOCASE CONSTRAINT \"Name, at most 30\" CHECK (length(Name) <= 30),\n"
              "    Size REAL DEFAULT -1.5 NOT NULL,\n"
              "    Other INTEGER\n"
              ")");
}
