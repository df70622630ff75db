#pragma once
// Exports of the model in memory that nothing in the program reads back:
// the comma-delimited pathway and scenario tables (.PDX, .PSC), the
// probabilities report (.PRB) and the Dovra files (.TX1, .TX2, .TX3).
namespace textio {
class TextWriter;
}

// The stored age after and relative age of every pathway of the current
// pathway set, from its destination's start age and the current relative
// ages (the derived tables of CheckClasses).
void UpdateCurrentSetPathwayAges();

// File > Export > "&Comma-delimited ...".
void MenuFileExportComma_Click();
void WritePDXLines(textio::TextWriter& out);
void WritePSCLines(textio::TextWriter& out);

// File > Export > "P&robabilities...".
void MenuFileExportProb_Click();
// The report; its first line is the status strip's scenario label.
void WriteProbabilityLines(textio::TextWriter& out);

// File > Export > "&Dovra...".
void MenuFileExportDovra_Click();
void WriteDovraLines(textio::TextWriter& tx1, textio::TextWriter& tx2, textio::TextWriter& tx3);
