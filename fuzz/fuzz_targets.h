#pragma once
// The readers of outside input, each behind one entry point that takes the
// raw bytes of a file or text. The libFuzzer harnesses (make fuzz) call
// them with generated input; the test suite replays the inputs kept under
// tests/fuzz/corpus through the same entry points, so a finding, once
// mended, stays mended without a fuzzer.
//
// An entry point returns normally for every input a reader may refuse in
// its documented way (no result, or OverflowError / SettingsTextError,
// which the program reports in a message box). Anything else escapes as an
// exception: an IndexError, any other error, or a FuzzFinding when a
// round trip or a bound of the reader does not hold.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvex::fuzz {

class FuzzFinding : public std::logic_error {
 public:
  explicit FuzzFinding(const std::string& what) : std::logic_error(what) {}
};

struct FuzzTarget {
  using Run = void(std::string_view bytes);
  const char* name;
  Run* run;
};

// Every target, by the name of its harness and corpus folder.
const std::vector<FuzzTarget>& FuzzTargets();

// Project file (".igm") with all its blocks, and the column data file.
void ProjectFile(std::string_view bytes);
void ColumnData(std::string_view bytes);
// Read, save, read: the second save writes the same text as the first.
void ProjectRoundTrip(std::string_view bytes);
// Inversion configuration (".cfg"), read and written back.
void InvCfg(std::string_view bytes);
// Axis and series settings texts, applied and written back.
void SettingsText(std::string_view bytes);
// The initialisation file with the stored chart looks.
void IniLooks(std::string_view bytes);
// The settings store read at start (an INI file here) with its looks.
void StoredSettings(std::string_view bytes);
// The model view's settings line.
void SettingsLine(std::string_view bytes);
// Number texts: the toolkit's reader, the line parsers and both writers.
void NumberText(std::string_view bytes);
// Selection files and one-dimensional logs: pasted and averaged values.
void SelectionLog(std::string_view bytes);
// Foreign model and curve files, the layout chosen by the first byte.
void ImportModel(std::string_view bytes);
// Borehole log lists (".crt").
void Carotage(std::string_view bytes);
// Section files (".sec").
void SectionFile(std::string_view bytes);

// The paths that draw: a picture or a saved piece larger than its view, or
// an allocation beyond the fuzzer's limit, is a finding.
// An imported model in its preview, then cursor moves over a main section
// whose cell size the input chooses.
void ImportPreview(std::string_view bytes);
// A borehole-log list ("list@@log") drawn on a section, zoomed and resized.
void CarotageDraw(std::string_view bytes);
// A selection and a 1-D log pasted into a model, saved and loaded back.
void SelectionPaste(std::string_view bytes);
// A ".cfg" beside a project, opened in the window, then the set-up dialog
// and a forward run.
void CfgProject(std::string_view bytes);

}  // namespace halvex::fuzz
