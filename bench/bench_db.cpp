// Inserting and reading rows the way a project save and load do.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>

#include "core/clsDBEngine.h"

namespace {

// A new database in the temporary folder with one project row and an empty transition table,
// opened through the engine; each benchmark builds its own and removes the file when it ends.
struct BenchDb {
    std::filesystem::path path;
    clsDBEngine db;
    BenchDb() {
        path = std::filesystem::temp_directory_path() / "kelvo_bench_db.mdb";
        // Starting from no file makes the single project row get ProjectID 1, the value the
        // benchmarks pass as their parameter.
        std::filesystem::remove(path);
        sqlite3* raw = nullptr;
        sqlite3_open(path.c_str(), &raw);
        // The schema is written with SQLite directly and the connection closed before the engine
        // opens the same file.
        sqlite3_exec(raw,
                     "CREATE TABLE Project (ProjectID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT);"
                     "INSERT INTO Project (Name) VALUES ('p');"
                     "CREATE TABLE ProbabilisticTransition (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                     " ProjectID INTEGER REFERENCES Project(ProjectID) ON DELETE CASCADE,"
                     " FromClass INTEGER, ToClass INTEGER, MinAge INTEGER, MaxAge INTEGER,"
                     " Probability REAL, Proportion REAL, Note TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        db.OpenDB(path.string());
    }
    ~BenchDb() {
        db.CloseDB();
        std::filesystem::remove(path);
    }
};

// Each iteration deletes project 1's rows and then adds n rows in one transaction, so every
// iteration starts from an empty table and times the delete plus n inserts.
void BM_AddRecordInOneTransaction(benchmark::State& state) {
    BenchDb b;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        b.db.StartTrans();
        b.db.SQLString("DELETE FROM ProbabilisticTransition WHERE ProjectID = ?", {1});
        b.db.Execute();
        for (int i = 0; i < n; ++i)
            b.db.AddRecord("ProbabilisticTransition", {1, i, i + 1, 0, 9999, 0.01, 1.0, "note"}, true);
        b.db.CommtTrans();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AddRecordInOneTransaction)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same n rows as separate parameterized INSERT statements of four columns, the other columns
// left null, all inside one transaction.
void BM_ExecuteInsertWithParameters(benchmark::State& state) {
    BenchDb b;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        b.db.StartTrans();
        b.db.SQLString("DELETE FROM ProbabilisticTransition");
        b.db.Execute();
        for (int i = 0; i < n; ++i) {
            b.db.SQLString("INSERT INTO ProbabilisticTransition (ProjectID, FromClass, ToClass, Probability)"
                           " VALUES (?, ?, ?, ?)",
                           {1, i, i + 1, 0.5});
            b.db.Execute();
        }
        b.db.CommtTrans();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExecuteInsertWithParameters)->Arg(10000)->Unit(benchmark::kMillisecond);

// The rows are written once before the loop, so each iteration times only the query and reading
// three fields by column name per row.
void BM_RetreiveRecordsAndReadByName(benchmark::State& state) {
    BenchDb b;
    const int n = static_cast<int>(state.range(0));
    b.db.StartTrans();
    for (int i = 0; i < n; ++i)
        b.db.AddRecord("ProbabilisticTransition", {1, i, i + 1, 0, 9999, 0.01, 1.0, "note"}, true);
    b.db.CommtTrans();
    for (auto _ : state) {
        b.db.SQLString("SELECT * FROM ProbabilisticTransition WHERE ProjectID = ? ORDER BY ID", {1});
        Recordset rs = b.db.RetreiveRecords();
        double sum = 0;
        for (; !rs.Eof(); rs.MoveNext())
            sum += rs["Probability"].AsDouble() + rs["FromClass"].AsLong() + rs["MaxAge"].AsLong();
        // Passing the sum to DoNotOptimize keeps the field reads from being dropped.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RetreiveRecordsAndReadByName)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
