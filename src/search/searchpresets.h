#pragma once
// SEARCH.TXT: the preset search ranges of the program folder, a plain text file the user edits
// by hand. Lines 1 to 3 are free text; then up to 200 records of five comma-separated fields
// (start, end, mode, step, tag) in the quoted-list syntax: a quoted field may hold commas, and a
// record may be split over lines. The range editor's preset lists and the control panel's preset
// search list are filled from it.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace korvel {

struct AppPaths;

struct SearchPreset
{
    QString start; // four-and-four form, "0108.0000"
    QString end;
    QString mode;  // "FM", "NFM", "AM" or "WFM"
    QString step;  // "5", "25", "10", "12.5", "7.5", "100" or "50" (kHz)
    QString tag;   // as written in the file

    bool isEmpty() const; // the start reads as 0
};

constexpr int MaxSearchPresets = 200;

// The guesses the file's free-form mode and step fields go through.
QString presetModeFromField(const QString &field);
QString presetStepFromField(const QString &field);

// Records of the file's text (Latin-1), at most 200; reading stops quietly at the end.
QVector<SearchPreset> parseSearchPresets(const QByteArray &text);
// The program folder's SEARCH.TXT (also found as search.txt); empty when there is none.
QVector<SearchPreset> readSearchPresets(const AppPaths &paths);

// The preset list item of a preset: start + " - " + end + " - " + tag.
QString presetListText(const SearchPreset &preset);

} // namespace korvel
